/*
 * Turns log calls into LogLine entries put on a queue.
 */
#include "base/job_result.h"

namespace km {

LogFn queue_log_fn(LogQueue& queue)
{
    return [&queue](const QString& text, LogTag tag) { queue.put(LogLine{text, tag}); };
}

}  // namespace km
