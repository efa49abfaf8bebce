#pragma once

#include "base/job_result.h"
#include "jobs/job_report.h"
#include "names/name_dispatch.h"
#include "nml/history_tracks.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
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

/// Why a mockup is refused where a history is asked for, when its name does not say it is
/// one but the mark in its text does (a mockup copied or renamed).
QString marked_mockup_as_history(const QString& path);

/// Why the file at `path` cannot be taken as a history because it is a mockup, by its name
/// (MOCKUP_AS_HISTORY) or by the mark in its text; nothing when it is not one, or cannot be
/// read (reading it later says why). Reads only the file's start. Any thread.
std::optional<QString> mockup_refusal(const QString& path);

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

/// The same, telling `report` which method made the names, when there is a report.
names::AiServices ai_services_for(const std::stop_token& stop, const QString& model,
                                  const std::shared_ptr<names::ModelPicks>& picks, bool no_fallback,
                                  const std::shared_ptr<JobReport>& report);

}  // namespace km::jobs
