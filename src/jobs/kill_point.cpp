#include "jobs/kill_point.h"

#include <QByteArray>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace km::jobs {

void kill_point()
{
    static const int kill_at = qEnvironmentVariableIntValue("KESTRINE_MOCKUP_TEST_KILL_AT_STEP");
    if (kill_at <= 0) {
        return;
    }
    // The one count a process keeps of its steps; only the tests ever read it.
    static std::atomic<int> steps = 0;
    if (++steps == kill_at) {
        std::raise(SIGKILL);
    }
}

}  // namespace km::jobs
