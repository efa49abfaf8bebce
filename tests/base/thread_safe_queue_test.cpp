/*
 * Drives a queue that one side fills and the other empties in the same order without waiting.
 * try_get gives an empty optional when nothing is there, so a reader polls it, while a worker
 * writes through the log function that queue_log_fn ties to the queue.
 */
#include "base/job_result.h"

#include <gtest/gtest.h>

#include <thread>

namespace km {
namespace {

TEST(ThreadSafeQueue, empty_queue_gives_nothing_at_once)
{
    ThreadSafeQueue<int> queue;
    EXPECT_FALSE(queue.try_get().has_value());
}

TEST(ThreadSafeQueue, lines_from_a_worker_arrive_complete_and_in_order)
{
    LogQueue queue;
    const LogFn log = queue_log_fn(queue);
    constexpr int count = 20000;
    std::thread worker([&log] {
        for (int i = 0; i < count; ++i) {
            log(QString::number(i), i % 2 ? LogTag::ok : LogTag::warn);
        }
    });
    int expected = 0;
    // The worker may still be writing, so an empty answer only means not yet and the loop asks
    // again.
    while (expected < count) {
        if (const std::optional<LogLine> line = queue.try_get()) {
            ASSERT_EQ(line->text, QString::number(expected));
            ASSERT_EQ(line->tag, expected % 2 ? LogTag::ok : LogTag::warn);
            ++expected;
        }
    }
    worker.join();
    // After the join nothing more can arrive, so a line left here would be one too many.
    EXPECT_FALSE(queue.try_get().has_value());
}

TEST(ThreadSafeQueue, job_results_keep_their_kind)
{
    DoneQueue queue;
    queue.put(JobResult{});
    queue.put(JobResult{QStringList{QStringLiteral("A - B")}});
    queue.put(JobResult{QStringLiteral("/tmp/mockup_x.nml")});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*queue.try_get()));
    EXPECT_EQ(std::get<QStringList>(*queue.try_get()), QStringList{QStringLiteral("A - B")});
    EXPECT_EQ(std::get<QString>(*queue.try_get()), QStringLiteral("/tmp/mockup_x.nml"));
}

}  // namespace
}  // namespace km
