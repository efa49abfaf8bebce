/*
 * Runs one generate job from its arguments to the path of the mockup written. The history is read
 * and nudged, its tracks are chosen or repeated to the wanted count, each gets a fake name, and
 * only then is the folder locked and the mockup written. Track keys are offsets into `content`, so
 * they are found again whenever that text changes. Whatever can refuse the job is checked as early
 * as possible, since nothing is on disk until write_mockup.
 */
#include "jobs/generate_job.h"

#include "base/counts.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "base/safe_text.h"
#include "jobs/folder_lock.h"
#include "jobs/job_guard.h"
#include "jobs/mockup_writer.h"
#include "names/name_dispatch.h"
#include "names/track_name_cleaning.h"
#include "nml/collection_rebuild.h"
#include "nml/history_tracks.h"
#include "nml/nml.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// More names than this are never asked of a method; the rest repeat in turn.
constexpr int MAX_NAMES_ASKED = 35;

// Repeats the first `period` items until there are `count`: a, b, c with period 2 and count 5
// gives a, b, a, b, a. `period` must be at least 1 and at most the number of items, or the index
// is invalid.
template <class T>
QList<T> cycled(const QList<T>& items, qsizetype period, qsizetype count)
{
    QList<T> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        result.append(items[i % period]);
    }
    return result;
}

// The DJ's own names, made safe; one that is no name at all is refused in words rather than
// dropped, which would pair every later name with the wrong track.
QStringList usable_editor_names(const QStringList& given)
{
    QStringList names;
    names.reserve(given.size());
    for (qsizetype i = 0; i < given.size(); ++i) {
        QString name = safe_name_text(given[i]);
        // The test is made on the cleaned text, because that is what would be written: a line that
        // cleaning leaves without a usable name is refused as well.
        if (!is_usable_name(name)) {
            throw Error(QCoreApplication::translate(
                            "km::jobs",
                            "name %1 of %2, “%3”, is not a name: write a name there, or "
                            "delete the line.")
                            .arg(i + 1)
                            .arg(given.size())
                            .arg(name));
        }
        names.append(std::move(name));
    }
    return names;
}

// Returns nothing when the history has no tracks or no names were generated, both before the lock
// is taken. Other failures leave as exceptions.
std::optional<QString> generate(const GenerateArgs& args, const LogFn& log)
{
    check_track_count(args.n_tracks);

    // Keys only: a history of thousands of entries needs no record of texts per track.
    QList<nml::KeySpan> found;
    QByteArray content = read_whole_history(args.nml_path, &found);
    std::optional<nml::SectionTimes> times(std::in_place, content);
    // Worked out before the nudges, from the times as the file holds them; the stamp further down
    // uses this offset together with the nudged times.
    const int shutdown_offset =
        nml::get_shutdown_offset(QFileInfo(args.nml_path).fileName(), *times);
    if (args.start_nudge_secs != 0 || args.end_nudge_secs != 0) {
        // The end nudge moves the last track the mockup keeps, also when it is cut short.
        content = nml::apply_nudges(QByteArrayView(content), args.start_nudge_secs,
                                    args.end_nudge_secs, log, qsizetype(args.n_tracks) - 1);
        // The nudged text is a new one, so the old key spans and section times no longer belong to
        // it and both are made again.
        found = nml::track_key_spans(content, nml::MAX_TRACKS);
        times.emplace(content);
    }
    found = found.first(std::min<qsizetype>(found.size(), nml::MAX_TRACKS));
    if (found.isEmpty()) {
        log(QCoreApplication::translate("km::jobs", "no tracks found in NML file."), LogTag::warn);
        return std::nullopt;
    }
    const int actual_count = int(found.size());

    std::optional<QString> fake_prefix = args.fake_prefix;
    if (fake_prefix && !fake_prefix->isEmpty()) {
        // The nudges are added as qint64, since the sum of two large int values could overflow. A
        // prefix that is absent or empty is left as given.
        fake_prefix =
            nml::stamp_end_time(*fake_prefix, *times, args.n_tracks, actual_count, shutdown_offset,
                                log, qint64(args.start_nudge_secs) + args.end_nudge_secs);
    }

    // Refused before any link is made, not once they are all in place.
    if (args.n_tracks > actual_count) {
        if (const std::optional<QString> why = nml::extension_problem(content)) {
            throw Error(QCoreApplication::translate(
                            "km::jobs",
                            "this playlist cannot be made longer than its %Ln track(s): %1 Ask for "
                            "%Ln track(s) or fewer.",
                            nullptr, actual_count)
                            .arg(*why));
        }
    }

    QList<nml::KeySpan> tracks;
    if (args.n_tracks > actual_count) {
        log(QCoreApplication::translate("km::jobs", "found %Ln track(s) — cycling to fill %1.",
                                        nullptr, actual_count)
                .arg(count_text(args.n_tracks)),
            LogTag::ok);
        // With 3 tracks and 7 wanted, the spans run 1, 2, 3, 1, 2, 3, 1. A repeated track is the
        // same span again, so later steps meet the same key several times.
        tracks = cycled(found, actual_count, args.n_tracks);
    } else {
        tracks = found.first(args.n_tracks);
        log(QCoreApplication::translate("km::jobs", "found %Ln track(s).", nullptr, actual_count),
            LogTag::ok);
    }

    // What stays real, said before anything is made; links in one folder show no folder.
    qsizetype distinct = 0;
    // With links in one folder the count is skipped and `named` is 0, so neither the warning nor
    // `distinct` comes into play.
    if (const qsizetype named =
            args.links_in_one_folder ? 0 : nml::tracks_in_named_folders(content, tracks, &distinct);
        named > 0) {
        log(QCoreApplication::translate(
                "km::jobs",
                "⚠ %1 of %2 tracks sit in folders named after their artist or "
                "album; the mockup's file paths show those folders.")
                .arg(named)
                .arg(distinct),
            LogTag::warn);
    }

    QStringList fake_names;
    if (args.editor_names && !args.editor_names->isEmpty()) {
        log(QCoreApplication::translate("km::jobs", "using edited names from preview."),
            LogTag::ok);
        fake_names = usable_editor_names(*args.editor_names);
        if (args.report) {
            args.report->update([](RunFacts& facts) { facts.names = {u"names"_s, {}, {}}; });
        }
        // Ten names for 25 tracks start again at the 11th track. The list cannot be empty here: it
        // was not empty when given, and a bad line throws rather than being dropped.
        if (args.n_tracks > fake_names.size()) {
            fake_names = cycled(fake_names, fake_names.size(), args.n_tracks);
        }
    } else {
        // Only the names the method is asked about are read and cleaned.
        const int ai_count = std::min({args.n_tracks, actual_count, MAX_NAMES_ASKED});
        QStringList raw_names;
        QStringList real_names;
        for (qsizetype i = 0; i < ai_count; ++i) {
            const QString track_name = nml::track_record(content, tracks[i]).track_name;
            raw_names.append(track_name);
            real_names.append(names::sanitize_track_name(track_name));
        }
        const std::optional<QStringList> generated =
            names::_generate_names(args.method, args.custom_txt, raw_names, real_names,
                                   args.post_cross, args.post_scramble, log,
                                   ai_services_for(args.stop, args.model, args.model_picks,
                                                   args.no_fallback, args.report));
        if (!generated) {
            return std::nullopt;
        }
        fake_names = *generated;
        // A method may give fewer names than asked: with 30 back for 35, the names repeat every
        // 30. Surplus names are not used for repeating, and the test for a period above 0 keeps an
        // empty list from causing a division by zero.
        const qsizetype period = std::min<qsizetype>(ai_count, fake_names.size());
        if (args.n_tracks > ai_count && period > 0) {
            fake_names = cycled(fake_names, period, args.n_tracks);
        }
    }

    // Needed although FolderLock takes the stop token as well: it looks at the token only while it
    // has to wait, so a free folder would be locked despite a stop.
    throw_if_stopped(args.stop);
    // A dry run changes nothing, not even the lock's file; what it reads may change meanwhile.
    std::optional<FolderLock> lock;
    // Held until this function returns, so it covers the whole of write_mockup. Taking it only now
    // keeps other runs from waiting while names are being generated.
    if (!args.dry_run) {
        lock.emplace(QFileInfo(args.nml_path).path(), args.stop, log);
    }
    QString mockup = write_mockup({args.nml_path, content, content, tracks, actual_count, found},
                                  fake_names, fake_prefix, log, args.stop,
                                  {args.report.get(), args.dry_run, args.links_in_one_folder});
    if (args.report) {
        args.report->update([&mockup](RunFacts& facts) { facts.mockup_path = mockup; });
    }
    return mockup;
}

}  // namespace

void do_generate(const GenerateArgs& args, LogQueue& log_q, DoneQueue& done_q)
{
    // A run that ends without a mockup gives an empty JobResult, which is how it differs from one
    // that gives a path; exceptions from generate() pass to run_guarded.
    run_guarded(log_q, done_q, [&args](const LogFn& log) -> JobResult {
        const std::optional<QString> mockup = generate(args, log);
        return mockup ? JobResult{*mockup} : JobResult{};
    });
}

}  // namespace km::jobs
