/*
 * Checks that each set() of an IntVar signals its watchers, even when 35 replaces 35, and that
 * they already read the new value.
 */
#include "ui/var.h"

#include <gtest/gtest.h>

namespace km::ui {
namespace {

TEST(Var, every_write_reaches_the_watchers_also_an_equal_value)
{
    IntVar track_count(35);
    int writes = 0;
    int seen = 0;
    QObject::connect(&track_count, &VarSignals::written, [&] {
        ++writes;
        seen = track_count.get();
    });
    track_count.set(35);
    EXPECT_EQ(writes, 1);
    track_count.set(36);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(seen, 36);
}

}  // namespace
}  // namespace km::ui
