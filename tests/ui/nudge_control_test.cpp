/*
 * Drives a NudgeControl over a StringVar with simulated clicks, holds, keys and screen-reader
 * presses, and checks the text that ends up in the variable. The tests build a Nudge, which joins
 * the variable, a count of its writes and the control. The control is handed a timer that runs
 * only when the test fires it, so a hold can repeat without real delays. Input enters through the
 * arrows or the control itself, and results are read back from the variable, the value label and
 * the timer.
 */
#include "ui/nudge_control.h"

#include "manual_timer.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "ui/arrow_label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

struct Nudge {
    explicit Nudge(const QString& initial) : minutes(initial)
    {
        // Connected once the members exist, so a write during construction would not count. The
        // lambda keeps this, so a Nudge must stay where it was built.
        QObject::connect(&minutes, &VarSignals::written, [this] { ++writes; });
    }
    StringVar minutes;
    int writes = 0;
    // Must stand before control: the lambda below sets it while control is initialised, and a
    // later member would be reset to null afterwards.
    test::ManualTimer* clock = nullptr;
    NudgeControl control{nullptr, minutes, BG, [this] {
                             auto timer = std::make_unique<test::ManualTimer>();
                             clock = timer.get();
                             return timer;
                         }()};
};

TEST(NudgeControl, arrows_step_a_whole_number_without_bounds)
{
    // Empty text counts as 0 and surrounding spaces are dropped, so " 4 " steps up to "5".
    const struct {
        QString before;
        bool up;
        QString after;
    } cases[] = {
        {u"0"_s, false, u"-1"_s}, {u""_s, false, u"-1"_s},      {u""_s, true, u"1"_s},
        {u"-1"_s, true, u"0"_s},  {u"-99"_s, false, u"-100"_s}, {u"999"_s, true, u"1000"_s},
        {u" 4 "_s, true, u"5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        Nudge nudge(c.before);
        test::click(c.up ? nudge.control.next_arrow() : nudge.control.prev_arrow());
        EXPECT_EQ(nudge.minutes.get(), c.after);
        EXPECT_EQ(nudge.control.value_label()->text(), c.after);
        // The press makes the step; the release must not write again.
        EXPECT_EQ(nudge.writes, 1);
    }
}

TEST(NudgeControl, text_that_is_no_number_stays_as_it_is)
{
    // A lone space is left alone, unlike the empty text above, which steps as 0.
    for (const QString& text : {u"abc"_s, u"1.5"_s, u" "_s}) {
        Nudge nudge(text);
        test::click(nudge.control.next_arrow());
        EXPECT_EQ(nudge.minutes.get(), text);
        EXPECT_EQ(nudge.writes, 0);
    }
}

TEST(NudgeControl, holding_repeats_off_the_arrow_until_release)
{
    Nudge nudge(u"0"_s);
    ArrowLabel* const up = nudge.control.next_arrow();
    test::enter(up);
    EXPECT_TRUE(up->is_hot());
    test::press(up);
    EXPECT_EQ(nudge.minutes.get(), u"1"_s);
    EXPECT_EQ(nudge.clock->delay(), 400);
    // Each call empties the ManualTimer before running, so the second works only because the first
    // repeat armed it again: 1, 2, 3.
    nudge.clock->fire();
    nudge.clock->fire();
    EXPECT_EQ(nudge.minutes.get(), u"3"_s);

    // Leaving the arrow ends its highlight but not the hold, so the next repeat still takes 3 to
    // 4.
    test::drag_to(up, test::outside(up));
    EXPECT_FALSE(up->is_hot());
    nudge.clock->fire();
    EXPECT_EQ(nudge.minutes.get(), u"4"_s);

    test::release(up, test::outside(up));
    EXPECT_FALSE(nudge.clock->pending());
    EXPECT_EQ(nudge.minutes.get(), u"4"_s);
}

// A screen reader's press is a short hold: one step, and no repeat left behind.
TEST(NudgeControl, a_screen_reader_presses_the_named_arrows_once)
{
    Nudge nudge(u"0"_s);
    const struct {
        ArrowLabel* arrow;
        QString name;
        QString after;
    } cases[] = {{nudge.control.next_arrow(), u"one more"_s, u"1"_s},
                 {nudge.control.prev_arrow(), u"one less"_s, u"0"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* const reader = QAccessible::queryAccessibleInterface(c.arrow);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), QAccessible::Button);
        EXPECT_EQ(reader->text(QAccessible::Name), c.name);
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The arrow comes up again only after the action, so wait for that before checking the
        // timer. Both cases share one Nudge: 0 to 1, then back to 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.arrow->isDown(); }));
        EXPECT_EQ(nudge.minutes.get(), c.after);
        EXPECT_FALSE(nudge.clock->pending());
    }
    EXPECT_EQ(nudge.control.next_arrow()->focusPolicy(), Qt::NoFocus);
}

TEST(NudgeControl, value_shows_live_and_wide_enough_for_its_sign)
{
    Nudge nudge(u"0"_s);
    nudge.minutes.set(u"-12"_s);
    nudge.control.adjustSize();
    QLabel* const value = nudge.control.value_label();
    EXPECT_EQ(value->text(), u"-12"_s);
    EXPECT_GE(value->width(), QFontMetrics(value->font()).horizontalAdvance(u"-12"_s));
}

TEST(NudgeControl, arrow_keys_step_it_once_it_has_the_focus)
{
    Nudge nudge(u"0"_s);
    EXPECT_EQ(nudge.control.focusPolicy(), Qt::TabFocus);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Plus}) {
        QTest::keyClick(&nudge.control, key);
    }
    EXPECT_EQ(nudge.minutes.get(), u"3"_s);
    // Four steps down from 3 pass zero and end at -1.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Minus, Qt::Key_Down}) {
        QTest::keyClick(&nudge.control, key);
    }
    EXPECT_EQ(nudge.minutes.get(), u"-1"_s);
}

}  // namespace
}  // namespace km::ui
