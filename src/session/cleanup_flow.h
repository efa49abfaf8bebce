#pragma once

#include "base/job_result.h"
#include "base/log.h"
#include "jobs/cleanup.h"
#include "jobs/generate_job.h"
#include "jobs/link_ledger.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace km::session {

// The cleanup as both front ends run it: what it finds, in the order a DJ is asked about it,
// the words for its counts and outcome, and "clean up first, then generate" as one job.

/// What a cleanup after a playlist found: the playlist's own mockups, the folder's others,
/// and the links of mockups deleted by hand, to be asked about in this order.
struct CleanupFindings {
    std::optional<jobs::CleanupTargets> own;
    std::optional<jobs::CleanupTargets> others;
    QList<jobs::LedgerEntry> lost;
    bool stopped = false;  ///< while it waited for another run on the folder

    /// Whether there is nothing to remove at all.
    bool empty() const;
};

/// Looks, holding the folder's lock, for what a cleanup after `nml_path` could remove, and
/// reads the ledger for lost links. Says what went wrong, and "stopped." when `stop` ended
/// its wait for another run, through `log`. Never throws. A worker thread.
CleanupFindings find_cleanup(const QString& nml_path, const std::stop_token& stop,
                             const LogFn& log);

/// "found: 3 symlinks in music folders, 2 mockup files in the History folder", without a
/// full stop; nothing when there are neither.
std::optional<QString> found_text(qsizetype links, qsizetype mockup_files);

/// "✓ removed 3 symlinks."
QString removed_text(int links);

/// "✓ deleted x.nml", for a file deleted: its name only.
QString deleted_text(const QString& path);

/// "could not delete x.nml", for a file that stays.
QString not_deleted_text(const QString& path);

/// Says each problem a cleanup met in `log`, as a warning.
void log_problems(const QStringList& problems, const LogFn& log);

/// For a removal that a stop cut short: "3 links were left, listed in the record of a.nml".
QString links_left_text(const jobs::CleanupOutcome& outcome);

/// Runs the generate job `generate` on `args`, after removing the playlist's earlier
/// mockups and their links as a cleanup does (under the folder's lock). A stop while it
/// waits for the folder, or a failure of the clean-up, ends the job there: "stopped." or the
/// error in the log, and an empty result. The job's worker thread.
using GenerateJob = std::function<void(const jobs::GenerateArgs&, LogQueue&, DoneQueue&)>;
void clean_then_generate(const jobs::GenerateArgs& args, LogQueue& log_q, DoneQueue& done_q,
                         const GenerateJob& generate = jobs::do_generate);

/// The clean-up of clean_then_generate alone: finds and removes what a cleanup after
/// `nml_path` removes (that playlist's mockups), holding the folder's lock, and says so
/// through `log`. Throws JobStopped when `stop` ends its wait for another run, km::Error when
/// the folder cannot be locked.
void clean_before(const QString& nml_path, const LogFn& log, const std::stop_token& stop = {});

}  // namespace km::session
