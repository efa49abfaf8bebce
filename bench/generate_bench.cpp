// Speed and memory of a whole generate job with the swap rules on generated histories of 40,
// 1,000 and 9,999 entries, with every audio file present, so that each run makes every link.
// Run `make bench`; the peak_MB counter is the process's peak resident memory so far.

#include "history_generator.h"
#include "jobs/generate_job.h"
#include "jobs/preview_job.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One volume for all sizes, each size with its own playlist in a History folder.
QTemporaryDir& volume_root()
{
    static QTemporaryDir root = [] {
        QTemporaryDir made;
        qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(made.path()));
        // The ledger lists every link a run makes: never in the user's own.
        qputenv("HOME", QFile::encodeName(made.filePath(u"home"_s)));
        qunsetenv("XDG_STATE_HOME");
        return made;
    }();
    return root;
}

const QString& history_of(int entries)
{
    static QHash<int, QString> paths;
    if (!paths.contains(entries)) {
        const km::bench::GeneratedHistory history = km::bench::generate_history(
            {.entries = entries, .folders = std::max(1, entries / 50),
             .volume = u"Volume %1"_s.arg(entries)});
        for (const QString& relative : history.audio_paths) {
            const QString path = volume_root().filePath(relative);
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
        const QString folder = volume_root().filePath(u"History %1"_s.arg(entries));
        QDir().mkpath(folder);
        const QString path = folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(history.content.toUtf8());
        paths.insert(entries, path);
    }
    return paths[entries];
}

double peak_megabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void do_generate_auto(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const km::jobs::GenerateArgs args{.nml_path = history_of(entries), .method = u"auto"_s,
                                      .n_tracks = entries,
                                      .fake_prefix = u"history_2024y06m01d_01h02m03s"_s};
    for (auto _ : state) {
        km::LogQueue log_q;
        km::DoneQueue done_q;
        km::jobs::do_generate(args, log_q, done_q);
        if (!std::holds_alternative<QString>(*done_q.try_get())) {
            state.SkipWithError("the job failed");
        }
    }
    state.SetComplexityN(entries);
    state.counters["peak_MB"] = peak_megabytes();
}

BENCHMARK(do_generate_auto)
    ->Arg(40)
    ->Arg(1000)
    ->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Iterations(3);

// Names for every track of a 9,999-entry history, for each method that needs no network (the
// AI ones, without a key, fall back to the swap rules).
void do_preview_9999(benchmark::State& state)
{
    static const QString methods[] = {u"auto"_s,     u"shuffle_mix"_s, u"word_scramble"_s,
                                      u"txt_default"_s, u"claude"_s,   u"gemini"_s};
    const QString& method = methods[state.range(0)];
    state.SetLabel(method.toStdString());
    const km::jobs::PreviewArgs args{.nml_path = history_of(9999), .method = method,
                                     .n_tracks = 9999};
    for (auto _ : state) {
        km::LogQueue log_q;
        km::DoneQueue done_q;
        km::jobs::do_preview(args, log_q, done_q);
        if (!std::holds_alternative<QStringList>(*done_q.try_get())) {
            state.SkipWithError("the job failed");
        }
    }
}

BENCHMARK(do_preview_9999)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
