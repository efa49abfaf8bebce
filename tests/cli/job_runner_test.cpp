#include "cli/job_runner.h"

#include "support/qt_printers.h"

#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using testing::Contains;

namespace km::cli {
namespace {

// Holds the job's thread until it is asked to stop, for ten seconds at the most.
bool wait_for_stop(const std::stop_token& stop)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    return woken.wait_for(lock, stop, 10s, [] { return false; }) || stop.stop_requested();
}

TEST(JobRunner, a_signal_asks_the_job_to_stop_and_is_reported)
{
    // Sent to the runner's thread itself. Sent to the process, it reached the job's thread
    // under ThreadSanitizer (whose threads do not keep their creator's blocked signals),
    // which kept it queued while that thread slept.
    const pthread_t runner = ::pthread_self();
    QStringList shown;
    const JobOutcome outcome = run_job(
        [runner](const std::stop_token& stop, LogQueue& log_q, DoneQueue& done_q) {
            // Caught by the runner's handler, which asks the job to stop: no thread ends.
            ::pthread_kill(runner, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
            log_q.put({wait_for_stop(stop) ? u"stopped."_s : u"never asked"_s, LogTag::warn});
            done_q.put({});
        },
        [&shown](const LogLine& line) { shown.append(line.text); });

    EXPECT_EQ(outcome.signal, SIGTERM);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.result));
    EXPECT_THAT(shown, Contains(u"stopping… (Ctrl+C again quits at once)"_s));
    EXPECT_EQ(shown.last(), u"stopped."_s);
}

TEST(JobRunner, returns_as_soon_as_the_job_ends_with_every_line_before)
{
    // The queues are looked at once an hour: a runner that waited for a look would run into
    // ctest's time limit. No clock is read.
    QStringList shown;
    const JobOutcome outcome = run_job(
        [](const std::stop_token&, LogQueue& log_q, DoneQueue& done_q) {
            log_q.put({u"one"_s});
            log_q.put({u"two"_s});
            done_q.put({u"/m.nml"_s});
        },
        [&shown](const LogLine& line) { shown.append(line.text); }, {}, {}, 1h);
    EXPECT_EQ(shown, (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(std::get<QString>(outcome.result), u"/m.nml"_s);
}

TEST(JobRunnerDeathTest, a_second_signal_ends_the_process_at_once)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto deaf_job = [](const std::stop_token&, LogQueue&, DoneQueue& done_q) {
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(10s);  // takes no notice of the stop
        done_q.put({});
    };
    const auto press_again = [](const LogLine& line) {
        if (line.text.startsWith(u"stopping"_s)) {
            ::kill(::getpid(), SIGINT);
        }
    };
    EXPECT_EXIT(
        {
            run_job(deaf_job, press_again);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace km::cli
