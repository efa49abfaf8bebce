#pragma once

#include "base/log.h"
#include "base/thread_safe_queue.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace km {

/// What a job hands back, exactly once per run: nothing (it failed, found no track or
/// missed a list file), the preview's names, or the path of the mockup it wrote.
using JobResult = std::variant<std::monostate, QStringList, QString>;

using LogQueue = ThreadSafeQueue<LogLine>;
using DoneQueue = ThreadSafeQueue<JobResult>;

/// A log function that puts each line on the given queue, in the order logged.
/// The queue must outlive the function.
LogFn queue_log_fn(LogQueue& queue);

}  // namespace km
