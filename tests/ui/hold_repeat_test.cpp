/*
 * Drives HoldRepeat by a hand-fired timer and a counted clock, so the tests can state the
 * millisecond of each step without waiting. Holding moves now_ms on by the delay the timer asks
 * for and then fires it; the step callback records that time. The last test runs the Qt timer
 * through the real event loop.
 */
#include "ui/hold_repeat.h"

#include "manual_timer.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace km::ui {
namespace {

class Holding : public ::testing::Test {
protected:
    // Declared before repeat, whose initialiser sets it; declared after, its own null initialiser
    // would wipe the pointer.
    test::ManualTimer* clock = nullptr;
    HoldRepeat repeat{[this] {
        auto timer = std::make_unique<test::ManualTimer>();
        clock = timer.get();
        return timer;
    }()};
    int now_ms = 0;
    std::vector<int> steps_at;

    void press()
    {
        repeat.press([this] { steps_at.push_back(now_ms); });
    }
    // Lets time pass until `until_ms`, firing each repeat when it is due.
    void hold_until(int until_ms)
    {
        // A repeat due exactly at until_ms still fires, as the one at 2600 does.
        while (clock->pending() && now_ms + clock->delay() <= until_ms) {
            now_ms += clock->delay();
            clock->fire();
        }
        now_ms = until_ms;
    }
};

TEST_F(Holding, steps_faster_and_faster)
{
    press();
    hold_until(2600);
    // After the first 400 ms the gaps are 200 up to 1400, 100 up to 2400, then 50.
    EXPECT_THAT(steps_at, ::testing::ElementsAre(0, 400, 600, 800, 1000, 1200, 1400,  //
                                                 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200,
                                                 2300, 2400,  //
                                                 2450, 2500, 2550, 2600));
}

TEST_F(Holding, release_stops_the_repeats_and_the_next_press_starts_slow_again)
{
    press();
    hold_until(2000);
    repeat.release();
    EXPECT_FALSE(clock->pending());
    const auto steps_while_held = steps_at.size();
    hold_until(5000);
    EXPECT_EQ(steps_at.size(), steps_while_held);

    steps_at.clear();
    press();
    hold_until(5500);
    // The idle hold left now_ms at 5000; a third step would fall at 5600.
    EXPECT_THAT(steps_at, ::testing::ElementsAre(5000, 5400));
}

TEST(QtOneShotTimer, fires_once_unless_cancelled)
{
    QtOneShotTimer timer;
    int fired = 0;
    timer.start(0, [&] { ++fired; });
    timer.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);

    timer.start(0, [&] { ++fired; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace km::ui
