#pragma once

#include "base/job_result.h"
#include "names/name_dispatch.h"
#include "nml/history_tracks.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

namespace km::jobs {

/// Runs a job's work with a log function that feeds `log_q`, and puts exactly one result on
/// `done_q` after every line the work logged: the work's own result, or none after an
/// "Error: " line (tag warn) when the work throws anything at all, or none after "stopped."
/// when it throws JobStopped.
void run_guarded(LogQueue& log_q, DoneQueue& done_q,
                 const std::function<JobResult(const LogFn& log)>& work);

/// Why a mockup ("mockup_…") is refused where a history is asked for.
inline const QString MOCKUP_AS_HISTORY =
    QStringLiteral("this is a mockup; choose the history it was made from");

/// Reads a history playlist file for a job and refuses one that is not a whole single
/// history (a mockup, cut short, a whole collection, entries without a track file) before anything
/// is made from it; its text stays as the file's UTF-8 bytes, and the track keys read on the way
/// are given to `keys` when asked for. Throws km::Error naming the file and saying what is
/// wrong.
QByteArray read_whole_history(const QString& nml_path, QList<nml::KeySpan>* keys = nullptr);

/// Refuses a track count below 1 or above nml::MAX_TRACKS. Throws km::Error.
void check_track_count(int n_tracks);

/// The AI services as published (the OpenAI-compatible one at its set address), with
/// requests aborted when `stop` asks to stop, asking `model` when it is not empty, and
/// sharing `picks` for a retired default's stand-in.
names::AiServices ai_services_for(const std::stop_token& stop, const QString& model = {},
                                  const std::shared_ptr<names::ModelPicks>& picks = {},
                                  bool no_fallback = false);

}  // namespace km::jobs
