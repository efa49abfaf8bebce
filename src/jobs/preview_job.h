#pragma once

#include "base/job_result.h"
#include "jobs/job_report.h"
#include "nml/history_tracks.h"
#include "services/ai_settings.h"

#include <QString>

#include <memory>
#include <stop_token>

namespace km::jobs {

/// What the window hands the preview job: plain values copied on the window's thread.
struct PreviewArgs {
    QString nml_path, method, custom_txt;
    int n_tracks = nml::DEFAULT_TRACKS;
    bool post_cross = false, post_scramble = false;
    /// Asks the running job to stop: it then ends with "stopped." and none. A default token
    /// never asks.
    std::stop_token stop;
    /// The model an AI method asks for above every setting (the terminal's --model); empty:
    /// the setting.
    QString model;
    /// The models picked in place of a retired default, kept by the front end for its run
    /// and shared by its jobs; none: each job looks again.
    std::shared_ptr<names::ModelPicks> model_picks;
    /// What the front end tells a DJ to do with the names, in its own words ("edit below then
    /// hit generate mockup"); empty: nothing.
    QString names_advice;
    /// A chosen AI method that fails ends the job with its reason instead of falling back.
    bool no_fallback = false;
    /// Where the job tells which method made the names; none: nowhere.
    std::shared_ptr<JobReport> report;
};

/// Shows which fake names a run would use: reads the first `n_tracks` tracks (never repeated)
/// and asks the chosen method. Writes nothing to disk. Sends log lines on `log_q`, then exactly
/// one result on `done_q`: the names, at most one per track (possibly none), or none when the
/// file holds no track, a list file is missing or anything failed ("Error: " and why).
/// Runs on a worker thread of its own; touches nothing of the window.
void do_preview(const PreviewArgs& args, LogQueue& log_q, DoneQueue& done_q);

}  // namespace km::jobs
