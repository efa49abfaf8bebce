// Speed of the history playlist text functions on realistic files of 40, 1,000 and 9,999
// entries. Each must grow linearly with the file; run `make bench` to see the figures.

#include "history_generator.h"
#include "nml/nml.h"

#include <benchmark/benchmark.h>

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// Generates the history for a size on first use and hands out the cached one afterwards. The
// reference points into the hash, and inserting another size may move its entries, so don't hold
// one across a call with a new size.
const km::bench::GeneratedHistory& history_of(int entries)
{
    static QHash<int, km::bench::GeneratedHistory> cache;
    auto it = cache.find(entries);
    if (it == cache.end()) {
        // The division rounds down, so 40 entries would give 0 folders without the lower bound of
        // 1; 1,000 give 20 and 9,999 give 199.
        it = cache.insert(entries, km::bench::generate_history(
                                       {.entries = entries, .folders = std::max(1, entries / 50)}));
    }
    return *it;
}

// Called after the timed loop with the size just used, so the lookup hits the cache and the
// caller's reference stays valid.
void set_counters(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    // QString holds UTF-16, hence two bytes per code unit: 500,000 units count as 1 MB.
    state.counters["MB"] = double(history_of(int(state.range(0))).content.size() * 2) / 1e6;
}

void get_history_tracks(benchmark::State& state)
{
    const QString& content = history_of(int(state.range(0))).content;
    for (auto _ : state) {
        benchmark::DoNotOptimize(km::nml::get_history_tracks(content, 9999));
    }
    set_counters(state);
}

void set_playlist_entries_cut(benchmark::State& state)
{
    const QString& content = history_of(int(state.range(0))).content;
    for (auto _ : state) {
        // 35 stays below the smallest size, 40.
        benchmark::DoNotOptimize(km::nml::_set_playlist_entries(content, 35, {}));
    }
    set_counters(state);
}

void set_playlist_entries_extend(benchmark::State& state)
{
    const QString& content = history_of(int(state.range(0))).content;
    const QList<km::nml::TrackRecord> tracks = km::nml::get_history_tracks(content, 9999);
    // As many made-up entries as the file holds, the most a mockup would add.
    QList<km::nml::ExtraEntry> extras;
    for (const km::nml::TrackRecord& track : tracks) {
        extras.append({track.key, std::nullopt});
    }
    // Twice the tracks read, so 40 tracks ask for 80 entries.
    const int n = int(tracks.size() + extras.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(km::nml::_set_playlist_entries(content, n, extras));
    }
    set_counters(state);
}

void apply_nudges(benchmark::State& state)
{
    const QString& content = history_of(int(state.range(0))).content;
    // Discards the messages, so the timing holds no output cost.
    const km::LogFn quiet = [](const QString&, km::LogTag) {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(km::nml::apply_nudges(content, 300, -120, quiet));
    }
    set_counters(state);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    // Complexity fits the times to a line over the N given to SetComplexityN; it reports the fit's
    // error but fails nothing.
    benchmark->Arg(40)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond)->Complexity(
        benchmark::oN);
}

BENCHMARK(get_history_tracks)->Apply(sizes);
BENCHMARK(set_playlist_entries_cut)->Apply(sizes);
BENCHMARK(set_playlist_entries_extend)->Apply(sizes);
BENCHMARK(apply_nudges)->Apply(sizes);

}  // namespace
