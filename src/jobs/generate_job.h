#pragma once

#include "base/job_result.h"
#include "jobs/job_report.h"
#include "nml/history_tracks.h"
#include "services/ai_settings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>

namespace km::jobs {

/// What the window hands the generate job: plain values copied on the window's thread.
struct GenerateArgs {
    QString nml_path, method, custom_txt;
    int n_tracks = nml::DEFAULT_TRACKS;
    bool post_cross = false, post_scramble = false;
    std::optional<QStringList> editor_names;
    std::optional<QString> fake_prefix;
    int start_nudge_secs = 0, end_nudge_secs = 0;
    /// Asks the running job to stop: it then ends with "stopped." and none, having removed
    /// the links it made and written no file. A default token never asks.
    std::stop_token stop;
    /// The model an AI method asks for above every setting (the terminal's --model); empty:
    /// the setting.
    QString model;
    /// The models picked in place of a retired default, kept by the front end for its run
    /// and shared by its jobs; none: each job looks again.
    std::shared_ptr<names::ModelPicks> model_picks;
    /// Kept for the front ends that still set it: a run now takes over or removes every
    /// earlier mockup of its history itself, and says so of any link it cannot.
    QString cleanup_advice;
    /// A chosen AI method that fails ends the job with its reason, nothing written, instead
    /// of falling back to auto.
    bool no_fallback = false;
    /// Every track's link goes to the tool's folder of links on the computer's drive, not
    /// beside its audio, so that the mockup shows no folder of the music.
    bool links_in_one_folder = false;
    /// Where the job tells how far it has come and what it made; none: nowhere.
    std::shared_ptr<JobReport> report;
    /// Only says what the run would make, and gives the mockup's path: no link, file, record,
    /// ledger line or lock is made, and nothing is removed.
    bool dry_run = false;
};

/// What a front end says when a stop came once the mockup was in place: the run then ends
/// as done, since a stop undoes nothing any more.
inline const QString STOP_TOO_LATE =
    QStringLiteral("the stop came too late: the mockup was already in place.");

/// Makes one mockup from a history playlist and the user's choices: nudges, the end time in
/// the fake prefix, tracks cut or repeated to `n_tracks`, names from the editor or the chosen
/// method (at most 35 asked for, repeated in turn), then the links and files. Sends log lines
/// on `log_q`, then exactly one result on `done_q`: the mockup's path, or none when the file
/// holds no track, a list file is missing or anything failed ("Error: " and why, tag warn).
/// Runs on a worker thread of its own; touches nothing of the window.
void do_generate(const GenerateArgs& args, LogQueue& log_q, DoneQueue& done_q);

}  // namespace km::jobs
