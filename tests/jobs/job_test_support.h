#pragma once

#include "base/job_result.h"
#include "jobs/generate_job.h"
#include "volume_fixture.h"

#include <QList>

namespace km::test {

/// What a job left in its two queues, taken once it returned.
struct JobOutput {
    QList<LogLine> lines;
    QList<JobResult> results;

    QStringList texts() const;
    /// The one result, which the test expects to be there.
    const JobResult& result() const { return results.at(0); }
};

/// Everything waiting in the queues.
JobOutput drain(LogQueue& log_q, DoneQueue& done_q);

/// A generate run here and now, and what it left in its queues.
JobOutput generated(const jobs::GenerateArgs& args);

}  // namespace km::test
