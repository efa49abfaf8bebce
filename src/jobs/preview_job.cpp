/*
 * Turns the first tracks of a history into a list of fake names and returns it as the job's
 * result. The work runs inside run_guarded, which supplies the log function; each early return
 * there yields an empty result. Tracks are read before any name is made, because the generator
 * takes both their raw and their cleaned names.
 */
#include "jobs/preview_job.h"

#include "base/counts.h"
#include "base/job_stop.h"
#include "jobs/job_guard.h"
#include "names/name_dispatch.h"
#include "names/track_name_cleaning.h"
#include "nml/nml.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

void do_preview(const PreviewArgs& args, LogQueue& log_q, DoneQueue& done_q)
{
    run_guarded(log_q, done_q, [&args](const LogFn& log) -> JobResult {
        check_track_count(args.n_tracks);
        const QByteArray content = read_whole_history(args.nml_path);
        const QList<nml::TrackRecord> tracks =
            nml::get_history_tracks(QByteArrayView(content), args.n_tracks);
        if (tracks.isEmpty()) {
            log(QCoreApplication::translate("km::jobs", "no tracks found in NML file."),
                LogTag::warn);
            return {};
        }
        QStringList raw_names;
        QStringList real_names;
        // Both lists get one entry per track, so an index means the same track in each.
        for (const nml::TrackRecord& track : tracks) {
            raw_names.append(track.track_name);
            real_names.append(names::sanitize_track_name(track.track_name));
        }
        const std::optional<QStringList> names =
            names::_generate_names(args.method, args.custom_txt, raw_names, real_names,
                                   args.post_cross, args.post_scramble, log,
                                   ai_services_for(args.stop, args.model, args.model_picks,
                                                   args.no_fallback, args.report));
        // Checked before the missing names, so a stopped job ends as stopped even when no names
        // came back.
        throw_if_stopped(args.stop);
        if (!names) {
            return {};
        }
        // Keeps first(n) within the list: 3 names for 5 tracks give 3, 8 names give 5.
        const qsizetype n = std::min(names->size(), tracks.size());
        const QString advice =
            args.names_advice.isEmpty() ? QString() : u" — "_s + args.names_advice;
        log(u"\n"_s +
                QCoreApplication::translate("km::jobs", "%Ln name(s) generated", nullptr, int(n)) +
                advice,
            LogTag::ok);
        return names->first(n);
    });
}

}  // namespace km::jobs
