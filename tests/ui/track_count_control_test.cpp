/*
 * Drives the track count's entry, arrows and keys as a user would and checks the number they leave
 * in the shared variable. Typed text stays in the entry until Return, a loss of focus or get()
 * commits it, and text that is no number gives way to the last committed value. The tests also
 * count the writes, because a commit is announced even when the value stays the same.
 */
#include "ui/track_count_control.h"

#include "manual_timer.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "ui/arrow_label.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

class TrackCount : public ::testing::Test {
protected:
    // Connected after the control is built, so only writes from the test itself are counted.
    void SetUp() override
    {
        QObject::connect(&count, &VarSignals::written, [this] { ++writes; });
    }

    void type(const QString& text) { control.entry()->setText(text); }
    void press_return() { QTest::keyClick(control.entry(), Qt::Key_Return); }
    // The event is sent directly and handled before sendEvent returns, so no window needs the
    // focus and the event can live on the stack.
    void leave_entry(Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent event(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(control.entry(), &event);
    }
    QString shown() const { return control.entry()->text(); }

    IntVar count{35};
    int writes = 0;
    test::ManualTimer* clock = nullptr;
    // Declared last on purpose: it takes count, and its initialiser sets clock. If clock were
    // declared after it, the nullptr there would overwrite the pointer. The control owns the
    // timer; clock only looks at it.
    TrackCountControl control{nullptr, count, BG, [this] {
                                  auto timer = std::make_unique<test::ManualTimer>();
                                  clock = timer.get();
                                  return timer;
                              }()};
};

TEST_F(TrackCount, entry_starts_with_the_value_and_now_starts_empty)
{
    EXPECT_EQ(shown(), u"35"_s);
    EXPECT_EQ(control.current_label()->text(), QString());
    control.set_current(40);
    EXPECT_EQ(control.current_label()->text(), u"40"_s);
}

TEST_F(TrackCount, return_commits_typed_numbers_of_at_least_one)
{
    // Blanks around a number are ignored and anything below 1 becomes 1. Text that is no number,
    // or one too large for an int such as 99999999999, brings back 35.
    const struct {
        QString typed;
        int committed;
    } cases[] = {
        {u"12"_s, 12}, {u"0"_s, 1},    {u"-5"_s, 1}, {u"  -5  "_s, 1}, {u" 0 "_s, 1},
        {u"+7"_s, 7},  {u"abc"_s, 35}, {u""_s, 35},  {u"4x"_s, 35},    {u"99999999999"_s, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        count.set(35);
        // Setting the count back to 35 is itself a write, so the counter is cleared after it.
        writes = 0;
        type(c.typed);
        press_return();
        EXPECT_EQ(count.get(), c.committed);
        EXPECT_EQ(shown(), QString::number(c.committed));
        EXPECT_EQ(writes, 1);
    }
}

TEST_F(TrackCount, leaving_the_entry_commits_or_restores)
{
    type(u"20"_s);
    leave_entry();
    EXPECT_EQ(count.get(), 20);

    type(u"lots"_s);
    leave_entry();
    EXPECT_EQ(count.get(), 20);
    EXPECT_EQ(shown(), u"20"_s);
}

TEST_F(TrackCount, a_context_menu_does_not_end_the_typing)
{
    type(u"1"_s);
    // An opening menu takes the focus too, but the half-typed "1" must stay uncommitted.
    leave_entry(Qt::PopupFocusReason);
    EXPECT_EQ(shown(), u"1"_s);
    EXPECT_EQ(writes, 0);
}

TEST_F(TrackCount, every_commit_writes_also_an_unchanged_value)
{
    press_return();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(control.get(), 35);
    EXPECT_EQ(writes, 2);
}

TEST_F(TrackCount, get_takes_the_typed_number)
{
    type(u"12"_s);
    EXPECT_EQ(control.get(), 12);
    EXPECT_EQ(count.get(), 12);
}

TEST_F(TrackCount, arrows_step_from_the_committed_value_and_discard_the_typing)
{
    type(u"12"_s);
    test::click(control.next_arrow());
    // One step from the committed 35, not from the typed 12, which would give 13.
    EXPECT_EQ(count.get(), 36);
    EXPECT_EQ(shown(), u"36"_s);

    type(u"12"_s);
    test::click(control.prev_arrow());
    EXPECT_EQ(count.get(), 35);
    EXPECT_EQ(shown(), u"35"_s);
}

TEST_F(TrackCount, up_and_down_keys_step_as_the_arrows_do)
{
    type(u"12"_s);
    QTest::keyClick(control.entry(), Qt::Key_Up);
    EXPECT_EQ(count.get(), 36);
    EXPECT_EQ(shown(), u"36"_s);
    count.set(2);
    QTest::keyClick(control.entry(), Qt::Key_Down);
    QTest::keyClick(control.entry(), Qt::Key_Down);
    // From 2 the first key press gives 1 and the second stays there.
    EXPECT_EQ(count.get(), 1);
}

TEST_F(TrackCount, down_arrow_stops_at_one_and_still_writes)
{
    count.set(2);
    writes = 0;
    test::click(control.prev_arrow());
    test::click(control.prev_arrow());
    EXPECT_EQ(count.get(), 1);
    EXPECT_EQ(shown(), u"1"_s);
    EXPECT_EQ(writes, 2);
}

TEST_F(TrackCount, holding_an_arrow_repeats_until_release)
{
    test::press(control.next_arrow());
    EXPECT_EQ(clock->delay(), 400);
    for (int i = 0; i < 20; ++i) {
        clock->fire();
    }
    // The press steps once at once and each of the 20 timer shots once more: 35 + 21 = 56.
    EXPECT_EQ(count.get(), 35 + 21);
    EXPECT_EQ(clock->delay(), 50);
    // The pointer has left the arrow by now; letting go there must stop the repeat as well.
    test::release(control.next_arrow(), test::outside(control.next_arrow()));
    EXPECT_FALSE(clock->pending());
    EXPECT_EQ(shown(), u"56"_s);
}

TEST_F(TrackCount, writes_from_elsewhere_show_in_the_entry)
{
    count.set(7);
    EXPECT_EQ(shown(), u"7"_s);
}

}  // namespace
}  // namespace km::ui
