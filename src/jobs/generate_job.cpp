#include "jobs/generate_job.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "jobs/job_guard.h"
#include "jobs/mockup_writer.h"
#include "names/name_dispatch.h"
#include "names/track_name_cleaning.h"
#include "nml/nml.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// More names than this are never asked of a method; the rest repeat in turn.
constexpr int MAX_NAMES_ASKED = 35;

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

std::optional<QString> generate(const GenerateArgs& args, const LogFn& log)
{
    check_track_count(args.n_tracks);
    const QString sidecar = nml::sidecar_path(nml::mockup_path_for(args.nml_path));
    if (QFileInfo::exists(sidecar)) {
        log(u"⚠  Found leftover symlinks from a previous run — run Cleanup first if needed."_s,
            LogTag::warn);
    }

    QString content = read_whole_history(args.nml_path);
    const int shutdown_offset = nml::get_shutdown_offset(QFileInfo(args.nml_path).fileName(), content);
    if (args.start_nudge_secs != 0 || args.end_nudge_secs != 0) {
        content = nml::apply_nudges(content, args.start_nudge_secs, args.end_nudge_secs, log);
    }

    const QList<nml::TrackRecord> found = nml::get_history_tracks(content, 9999);
    if (found.isEmpty()) {
        log(u"no tracks found in NML file."_s, LogTag::warn);
        return std::nullopt;
    }
    const int actual_count = int(found.size());

    std::optional<QString> fake_prefix = args.fake_prefix;
    if (fake_prefix && !fake_prefix->isEmpty()) {
        fake_prefix = nml::stamp_end_time(*fake_prefix, content, args.n_tracks, actual_count,
                                          shutdown_offset, log);
    }

    QList<nml::TrackRecord> tracks;
    if (args.n_tracks > actual_count) {
        log(u"found %1 tracks — cycling to fill %2."_s.arg(actual_count).arg(args.n_tracks),
            LogTag::ok);
        tracks = cycled(found, actual_count, args.n_tracks);
    } else {
        tracks = found.first(std::max(args.n_tracks, 0));
        log(u"found %1 tracks."_s.arg(actual_count), LogTag::ok);
    }

    QStringList raw_names;
    QStringList real_names;
    for (const nml::TrackRecord& track : tracks) {
        raw_names.append(track.track_name);
        real_names.append(names::sanitize_track_name(track.track_name));
    }

    QStringList fake_names;
    if (args.editor_names && !args.editor_names->isEmpty()) {
        log(u"using edited names from preview."_s, LogTag::ok);
        fake_names = *args.editor_names;
        if (args.n_tracks > fake_names.size()) {
            fake_names = cycled(fake_names, fake_names.size(), args.n_tracks);
        }
    } else {
        const int ai_count = std::min({args.n_tracks, actual_count, MAX_NAMES_ASKED});
        const std::optional<QStringList> generated =
            names::_generate_names(args.method, args.custom_txt, raw_names.first(ai_count),
                                   real_names.first(ai_count), args.post_cross,
                                   args.post_scramble, log, ai_services_for(args.stop));
        if (!generated) {
            return std::nullopt;
        }
        fake_names = *generated;
        const qsizetype period = std::min<qsizetype>(ai_count, fake_names.size());
        if (args.n_tracks > ai_count && period > 0) {
            fake_names = cycled(fake_names, period, args.n_tracks);
        }
    }

    throw_if_stopped(args.stop);
    return write_mockup(args.nml_path, content, tracks, fake_names, actual_count, fake_prefix, log,
                        args.stop);
}

}  // namespace

void do_generate(const GenerateArgs& args, LogQueue& log_q, DoneQueue& done_q)
{
    run_guarded(log_q, done_q, [&args](const LogFn& log) -> JobResult {
        const std::optional<QString> mockup = generate(args, log);
        return mockup ? JobResult{*mockup} : JobResult{};
    });
}

}  // namespace km::jobs
