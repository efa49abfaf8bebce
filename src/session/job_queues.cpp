/*
 * Empties a job's log queue and picks up its result, looking at the lines a second time once a
 * result is there.
 */
#include "session/job_queues.h"

namespace km::session {

JobOutput take_job_output(LogQueue& log_q, DoneQueue& done_q)
{
    JobOutput output;
    const auto take_lines = [&log_q, &output] {
        while (std::optional<LogLine> line = log_q.try_get()) {
            output.lines.append(std::move(*line));
        }
    };
    take_lines();
    output.result = done_q.try_get();
    // The job may log its last line and put its result between the first emptying and try_get;
    // without this second pass that line would be lost.
    if (output.result) {
        take_lines();
    }
    return output;
}

}  // namespace km::session
