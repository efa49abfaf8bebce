#include "session/job_queues.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::session {
namespace {

TEST(JobQueues, lines_come_in_order_and_the_result_with_every_line_before_it)
{
    LogQueue log_q;
    DoneQueue done_q;
    EXPECT_TRUE(take_job_output(log_q, done_q).lines.isEmpty());

    log_q.put({u"one"_s});
    const JobOutput running = take_job_output(log_q, done_q);
    ASSERT_EQ(running.lines.size(), 1);
    EXPECT_EQ(running.lines[0].text, u"one"_s);
    EXPECT_FALSE(running.result);

    log_q.put({u"two"_s, LogTag::warn});
    log_q.put({u"three"_s});
    done_q.put(u"/History/mockup.nml"_s);
    const JobOutput ended = take_job_output(log_q, done_q);
    ASSERT_EQ(ended.lines.size(), 2);
    EXPECT_EQ(ended.lines[0].tag, LogTag::warn);
    EXPECT_EQ(ended.lines[1].text, u"three"_s);
    ASSERT_TRUE(ended.result);
    EXPECT_EQ(std::get<QString>(*ended.result), u"/History/mockup.nml"_s);
    EXPECT_FALSE(take_job_output(log_q, done_q).result);
}

}  // namespace
}  // namespace km::session
