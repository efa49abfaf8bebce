#pragma once

#include "base/job_result.h"

#include <chrono>
#include <functional>
#include <stop_token>

namespace km::cli {

/// A job as the command line runs it: the token asks it to stop; it sends its lines on the
/// log queue and then exactly one result on the done queue, as every job does.
using Job = std::function<void(std::stop_token stop, LogQueue& log_q, DoneQueue& done_q)>;

/// How often the queues are looked at while a job runs: often enough that lines appear as they
/// are logged, seldom enough to cost nothing.
inline constexpr std::chrono::milliseconds JOB_POLL_EVERY{25};

/// How a job ended: its result, and the signal that asked it to stop (0 when none did).
struct JobOutcome {
    JobResult result;
    int signal = 0;
};

/// Runs `job` on a thread of its own while this thread runs an event loop that hands each
/// log line to `show` as it comes, in order, every line before the result. The first SIGINT,
/// SIGTERM or SIGHUP asks the job to stop, shows a line saying so and lets the job finish its
/// clean-up; a second ends the process at once, after `last_words` on standard error (what
/// the cut-short clean-up left, and how to finish it). Returns once the job has put its result and
/// its thread has ended; from then on those signals are ignored, since nothing is left to stop.
/// Under a SignalWatch that lives already (several jobs in a row), the signals are left to
/// it: the job is not asked to stop, and `last_words` are not used.
/// Needs the QCoreApplication; main thread.
/// `poll`, when given, is called after each look at the queues while the job runs, every
/// `poll_every`: for a progress line, say. The end of the job does not wait for a look.
JobOutcome run_job(const Job& job, const std::function<void(const LogLine&)>& show,
                   const QString& last_words = {}, const std::function<void()>& poll = {},
                   std::chrono::milliseconds poll_every = JOB_POLL_EVERY);

}  // namespace km::cli
