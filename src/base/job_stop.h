#pragma once

#include <stop_token>

namespace km {

/// Thrown on a job's thread once the user has asked the job to stop. It is deliberately not
/// a std::exception, so that no handler of ordinary failures (the AI fallback, say) takes a
/// stop for a failure and carries on.
struct JobStopped {};

/// Throws JobStopped when a stop has been requested through `stop`. A default token never
/// asks to stop.
inline void throw_if_stopped(const std::stop_token& stop)
{
    if (stop.stop_requested()) {
        throw JobStopped{};
    }
}

}  // namespace km
