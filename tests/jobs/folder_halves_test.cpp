/*
 * Runs run_by_folder_halves with small callbacks and checks what reaches them. The function takes
 * a count, a callback that names each track's folder, one that does a track's step and is told its
 * half, 0 or 1, one that takes the outcomes in track order, and a stop token. Steps run on two
 * threads, so the tests guard what the steps share with a mutex or an atomic. The later tests end
 * a run early, by an error or a stop, and check how far it got.
 */
#include "jobs/folder_halves.h"

#include "base/error.h"
#include "base/job_stop.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

// Tracks spread over many folders, each folder's name in two letter cases.
QString folder_of_track(qsizetype i)
{
    // 40 and 3 have no common factor, so every folder turns up in both spellings: track 40 gives
    // “/Volumes/Music SSD/Crate 0” and track 120 gives “/VOLUMES/MUSIC SSD/CRATE 0”.
    const QString folder = u"/Volumes/Music SSD/Crate %1"_s.arg(i % 40);
    return i % 3 == 0 ? folder.toUpper() : folder;
}

TEST(FolderHalves, each_folder_keeps_to_one_thread_in_order_and_outcomes_come_in_order)
{
    constexpr qsizetype count = 2000;
    std::mutex mutex;
    QHash<QString, std::thread::id> thread_of_folder;
    QHash<QString, qsizetype> last_of_folder;
    // -1 marks a track whose step has not run; the outcome callback checks that the mark is gone.
    std::vector<int> halves(count, -1);
    QList<qsizetype> used;
    bool one_folder_one_thread = true;
    bool in_order_within_folder = true;

    // The caller gives each folder one name, however its tracks spell it.
    run_by_folder_halves(
        count, [](qsizetype i) { return folder_of_track(i).toLower(); },
        [&](qsizetype i, int half) {
            const QString folder = folder_of_track(i).toLower();
            // Both threads come through here, and neither the hashes nor the flags could bear
            // being changed by two at once.
            const std::lock_guard lock(mutex);
            halves[i] = half;
            const auto thread = thread_of_folder.constFind(folder);
            // A folder's first track has nothing to compare with and just records its thread; each
            // later one must find the same thread there.
            if (thread != thread_of_folder.cend() && *thread != std::this_thread::get_id()) {
                one_folder_one_thread = false;
            }
            thread_of_folder.insert(folder, std::this_thread::get_id());
            // The default of -1 lets a folder's first track pass, even track 0, since -1 >= 0 is
            // false.
            if (last_of_folder.value(folder, -1) >= i) {
                in_order_within_folder = false;
            }
            last_of_folder.insert(folder, i);
        },
        [&](qsizetype i) {
            // A track's outcome is there when it is taken.
            const std::lock_guard lock(mutex);
            EXPECT_GE(halves[i], 0) << "track " << i;
            used.append(i);
        },
        std::stop_token());

    EXPECT_TRUE(one_folder_one_thread);
    EXPECT_TRUE(in_order_within_folder);
    // Fatal, because the loop below indexes used up to count. The size and the order together
    // prove that each track was taken exactly once.
    ASSERT_EQ(used.size(), count);
    for (qsizetype i = 0; i < count; ++i) {
        ASSERT_EQ(used[i], i);
    }
    // Forty folders do not all fall to one half.
    EXPECT_NE(std::count(halves.begin(), halves.end(), 0), 0);
    EXPECT_NE(std::count(halves.begin(), halves.end(), 1), 0);
}

TEST(FolderHalves, an_error_on_either_thread_ends_the_run_and_reaches_the_caller)
{
    for (const int failing_half : {0, 1}) {
        SCOPED_TRACE(failing_half);
        QList<qsizetype> used;
        qsizetype failed_at = -1;
        std::mutex mutex;
        EXPECT_THROW(run_by_folder_halves(
                         500, [](qsizetype i) { return folder_of_track(i); },
                         [&](qsizetype i, int half) {
                             const std::lock_guard lock(mutex);
                             // Waiting for track 100 leaves earlier outcomes to be taken, and the
                             // test on failed_at keeps it to one throw per run.
                             if (half == failing_half && i >= 100 && failed_at < 0) {
                                 failed_at = i;
                                 throw Error(u"the link could not be made."_s);
                             }
                         },
                         [&](qsizetype i) { used.append(i); }, std::stop_token()),
                     Error);
        // A value of -1 here would mean that the chosen half had no track from 100 on.
        ASSERT_GE(failed_at, 100);
        // Nothing at or after the failed track was taken.
        EXPECT_EQ(used.size(), failed_at);
    }
}

TEST(FolderHalves, an_error_on_the_callers_thread_stops_the_other_at_its_next_step)
{
    // The second thread waits until the caller's thread has failed, taking the first track,
    // and then takes its time over each step: were it left to go on, it would make every link
    // of its folders.
    std::mutex mutex;
    std::condition_variable failed_now;
    bool failed = false;
    std::atomic<int> steps_after = 0;
    EXPECT_THROW(run_by_folder_halves(
                     2000, [](qsizetype i) { return folder_of_track(i).toLower(); },
                     [&](qsizetype i, int half) {
                         // Track 0 must get through whichever half it falls to. Its outcome is
                         // what makes the caller's thread fail, so holding it back would leave
                         // both threads waiting for good.
                         if (half == 0 || i == 0) {
                             return;
                         }
                         std::unique_lock lock(mutex);
                         // The predicate also covers a failure that came before this wait began:
                         // the thread then goes on at once.
                         failed_now.wait(lock, [&] { return failed; });
                         lock.unlock();
                         // Counts the steps the second thread still does after the failure; atomic
                         // because the lock is already released.
                         ++steps_after;
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     },
                     [&](qsizetype) {
                         {
                             // Setting the flag under the mutex keeps the waiting thread from
                             // missing the notice between its look at the flag and its sleep.
                             const std::lock_guard lock(mutex);
                             failed = true;
                         }
                         failed_now.notify_all();
                         throw Error(u"the link could not be made."_s);
                     },
                     std::stop_token()),
                 Error);
    // The bound leaves room for a few steps before the stop is noticed, yet lies far below the
    // thousand or so of a whole half.
    EXPECT_LT(steps_after.load(), 64) << "of about a thousand";
}

TEST(FolderHalves, a_stop_asked_midway_ends_the_run_as_stopped)
{
    std::stop_source stop;
    qsizetype used = 0;
    EXPECT_THROW(run_by_folder_halves(
                     500, [](qsizetype i) { return folder_of_track(i); },
                     [](qsizetype, int) {},
                     [&](qsizetype i) {
                         ++used;
                         // The stop is asked while track 200 is being taken. That track still
                         // counts, and track 201 must not be taken, so 201 outcomes are expected,
                         // 0 to 200.
                         if (i == 200) {
                             stop.request_stop();
                         }
                     },
                     stop.get_token()),
                 JobStopped);
    EXPECT_EQ(used, 201);
}

TEST(FolderHalves, a_stop_while_preparing_leaves_the_second_thread_waiting_for_nothing)
{
    std::stop_source stop;
    EXPECT_THROW(run_by_folder_halves(
                     500,
                     [&](qsizetype i) {
                         // The stop falls while the folders are still being named, at track 300 of
                         // 500. If the second thread were left waiting for work, the call would
                         // not return and the test would hang.
                         if (i == 300) {
                             stop.request_stop();
                         }
                         return folder_of_track(i);
                     },
                     [](qsizetype, int) {}, [](qsizetype) {}, stop.get_token()),
                 JobStopped);
}

}  // namespace
}  // namespace km::jobs
