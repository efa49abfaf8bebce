/*
 * Runs a generate job on the calling thread with queues of its own, then moves what it left into
 * plain lists for a test to inspect.
 */
#include "job_test_support.h"

namespace km::test {

QStringList JobOutput::texts() const
{
    QStringList all;
    for (const LogLine& line : lines) {
        all.append(line.text);
    }
    return all;
}

JobOutput drain(LogQueue& log_q, DoneQueue& done_q)
{
    JobOutput output;
    // The first empty optional ends the loop; lines keep their queue order.
    while (const std::optional<LogLine> line = log_q.try_get()) {
        output.lines.append(*line);
    }
    while (const std::optional<JobResult> result = done_q.try_get()) {
        output.results.append(*result);
    }
    return output;
}

JobOutput generated(const jobs::GenerateArgs& args)
{
    LogQueue log_q;
    DoneQueue done_q;
    jobs::do_generate(args, log_q, done_q);
    return drain(log_q, done_q);
}

}  // namespace km::test
