#pragma once

#include "base/job_result.h"

#include <QList>

#include <optional>

namespace km::session {

/// What a job has put in its queues since the last look: its lines, in order, and its
/// result once it has one.
struct JobOutput {
    QList<LogLine> lines;
    std::optional<JobResult> result;
};

/// Takes what waits in a job's queues. A job puts all of its lines before its result, so
/// the lines that come in while the result is taken are taken too: with a result, `lines`
/// holds every line the job logged that was not taken before. Never blocks; the thread
/// that reads the job's queues.
JobOutput take_job_output(LogQueue& log_q, DoneQueue& done_q);

}  // namespace km::session
