/*
 * Checks how a RoundedButton sizes, colours and paints itself, and which input runs its command.
 * The pointer tests send enter, press, drag, release and leave straight to the button, then read
 * its state from pixels of a grabbed image and from a click counter. Other tests cover the
 * keyboard, the focus and its ring, and what a screen reader gets. Most need no window on screen,
 * but those on focus show one and wait until it is active, because focus depends on that.
 */
#include "ui/rounded_button.h"

#include "pointer.h"
#include "support/qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPalette>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

using test::drag_to;
using test::enter;
using test::leave;
using test::outside;
using test::press;
using test::release;

// Fills of a button with default colours. The pressed one is the base mixed a quarter of the way
// to black: 0x33 is 51, 51 * 0.75 = 38.25, cut to 38, which is 0x26.
constexpr auto HOVER = u"#4a4a4a";
constexpr auto PRESSED = u"#262626";

// The colour the button shows at a point of its body away from the caption.
QString fill_of(RoundedButton& button)
{
    // Three pixels in from the left edge at half height is clear of the rounded corners and left
    // of the caption. The grab paints the button even if it was never shown.
    return button.grab().toImage().pixelColor(3, button.height() / 2).name();
}

QString centre_of(RoundedButton& button)
{
    // Lands on the caption, so it gives a clear colour only if the glyph covers the middle.
    const QImage image = button.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2).name();
}

TEST(RoundedButton, size_comes_from_the_caption_or_the_given_width)
{
    // The widths fit 8 per character plus padx on both sides: 20 * 8 + 2 * 8 = 176, and 2 * 8 + 0
    // = 16. The emoji takes two UTF-16 units but must count once, so it is 8 narrower than a
    // two-character caption would be.
    const struct {
        const char* what;
        QString text;
        RoundedButtonOptions options;
        QSize size;
    } cases[] = {
        {"defaults", u"Close"_s, {}, {76, 34}},
        {"given width", u"preview & edit names"_s, {.padx = 8, .char_width = 20}, {176, 34}},
        {"given width, short caption", u"go"_s, {.padx = 8, .char_width = 20}, {176, 34}},
        {"an emoji is one character", u"🎲"_s, {}, {44, 34}},
        {"width 0 counts the caption", u"abc"_s, {.char_width = 0}, {60, 34}},
        {"inner margins", u"ab"_s, {.padx = 0, .pady = 0}, {16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundedButton button(nullptr, c.text, {}, c.options);
        EXPECT_EQ(button.size(), c.size);
        // Equal limits mean a fixed size, which a layout can't stretch or squeeze.
        EXPECT_EQ(button.minimumSize(), button.maximumSize());
    }
}

TEST(RoundedButton, mix_truncates_each_channel_and_writes_lower_case)
{
    // t is the share of the second colour. For the first row a channel is 51 + (136 - 51) * 0.35 =
    // 80.75, cut to 80, which is 0x50; rounding would give 0x51. The last two rows pin the ends:
    // equal colours don't drift, and t = 1 gives the second colour exactly.
    const struct {
        QString from, to;
        double t;
        QString mixed;
    } cases[] = {
        {BG3, u"#888888"_s, 0.35, u"#505050"_s},     // disabled fill
        {ACCENT, u"#888888"_s, 0.35, u"#d4af2f"_s},  // disabled accented fill
        {TEXT, u"#888888"_s, 0.5, u"#b4b4b4"_s},     // disabled caption
        {BG, u"#888888"_s, 0.5, u"#515151"_s},       // disabled accented caption
        {BG3, u"#000000"_s, 0.25, u"#262626"_s},     // pressed fill
        {ACCENT, u"#000000"_s, 0.25, u"#bd9300"_s},  // pressed accented fill
        {u"#aBcDeF"_s, u"#aBcDeF"_s, 0.7, u"#abcdef"_s},
        {u"#000000"_s, u"#ffffff"_s, 1.0, u"#ffffff"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedButton::_mix(c.from, c.to, c.t), c.mixed)
            << c.from.toStdString() << " " << c.t;
    }
}

// GoogleTest builds a new fixture for each test, so the count starts at 0 and no press or hover
// carries over from another test.
class PointerOnButton : public ::testing::Test {
protected:
    int clicks = 0;
    RoundedButton button{nullptr, u"Close"_s, [this] { ++clicks; }};
};

TEST_F(PointerOnButton, click_runs_on_release_and_shows_the_base_fill)
{
    EXPECT_EQ(fill_of(button), u"#333333"_s);
    enter(&button);
    EXPECT_EQ(fill_of(button), HOVER);
    press(&button);
    EXPECT_EQ(fill_of(button), PRESSED);
    // The press only changes the look; the command waits for the release.
    EXPECT_EQ(clicks, 0);
    release(&button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fill_of(button), u"#333333"_s);  // the base fill, though the pointer is over it
}

TEST_F(PointerOnButton, leaving_while_pressed_cancels_the_click)
{
    // Two ways to lose a press: moves with the button held, which never send a leave event here,
    // and a real leave followed by an enter. Both must drop it for good.
    const struct {
        const char* what;
        std::function<void(RoundedButton*)> leave_and_come_back;
    } cases[] = {
        {"dragged off and back",
         [](RoundedButton* b) {
             drag_to(b, outside(b));
             // Off the button the fill is the base one, neither hover nor pressed, even though the
             // mouse button is still down.
             EXPECT_EQ(fill_of(*b), u"#333333"_s);
             drag_to(b, b->rect().center());
         }},
        {"left and entered",
         [](RoundedButton* b) {
             leave(b);
             enter(b);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enter(&button);
        press(&button);
        c.leave_and_come_back(&button);
        EXPECT_EQ(fill_of(button), HOVER);  // not the pressed fill
        release(&button);
        EXPECT_EQ(clicks, 0);
        // Both cases use the same button, so clear the hover before the next one starts.
        leave(&button);
    }
}

TEST_F(PointerOnButton, release_outside_runs_nothing)
{
    enter(&button);
    press(&button);
    drag_to(&button, outside(&button));
    release(&button, outside(&button));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(fill_of(button), u"#333333"_s);
    // The next visit shows the hover fill, so the abandoned press has left nothing behind.
    enter(&button);
    EXPECT_EQ(fill_of(button), HOVER);
}

TEST_F(PointerOnButton, other_mouse_buttons_do_not_click)
{
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::MiddleButton);
    EXPECT_EQ(clicks, 0);
}

TEST(RoundedButton, command_runs_once_the_normal_look_is_drawn)
{
    QString fill_seen;
    // The command needs the button that is still being built, so it goes through this pointer,
    // which must be set before the click.
    RoundedButton* seen_from = nullptr;
    RoundedButton button(nullptr, u"generate mockup"_s, [&] { fill_seen = fill_of(*seen_from); },
                         {.bg = ACCENT, .fg = BG, .hover_bg = ORANGE});
    seen_from = &button;
    enter(&button);
    test::click(&button);
    // This is the bg given above. The command reads it from inside the click, so the hover and
    // pressed looks must be gone before the command is called, not after it returns.
    EXPECT_EQ(fill_seen, u"#fdc400"_s);
}

TEST(RoundedButton, disabled_button_ignores_the_pointer_until_enabled)
{
    // The disabled fill depends on the button's own bg: each is mixed 35% towards #888888, as in
    // the mix test.
    const struct {
        QString bg, disabled_fill;
    } cases[] = {{BG3, u"#505050"_s}, {ACCENT, u"#d4af2f"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bg.toStdString());
        int clicks = 0;
        RoundedButton button(nullptr, u"Close"_s, [&] { ++clicks; }, {.bg = c.bg});
        button.setEnabled(false);
        EXPECT_EQ(fill_of(button), c.disabled_fill);
        enter(&button);
        EXPECT_EQ(fill_of(button), c.disabled_fill);
        test::click(&button);
        EXPECT_EQ(fill_of(button), c.disabled_fill);
        EXPECT_EQ(clicks, 0);

        button.setEnabled(true);  // the pointer is still over it
        // Enabling does not bring the hover fill back by itself. The expected name is lowered
        // because QColor::name() writes lower-case digits.
        EXPECT_EQ(fill_of(button), c.bg.toLower());
        test::click(&button);
        EXPECT_EQ(clicks, 1);
    }
}

TEST(RoundedButton, enabling_and_disabling_switch_looks_at_once)
{
    RoundedButton button(nullptr, u"Close"_s);
    // Starts from the hover look, so disabling has to replace it and enabling must not restore it.
    enter(&button);
    button.setEnabled(false);
    EXPECT_EQ(fill_of(button), u"#505050"_s);
    button.setEnabled(true);
    EXPECT_EQ(fill_of(button), u"#333333"_s);
}

TEST(RoundedButton, caption_dims_when_disabled)
{
    // A full block fills the caption's cell, so its centre shows the caption colour itself.
    RoundedButton button(nullptr, u"█"_s, {}, {.font = make_font(FONT_UI, 20)});
    EXPECT_EQ(centre_of(button), u"#e0e0e0"_s);
    button.setEnabled(false);
    // Halfway from #e0e0e0 to #888888: (224 + 136) / 2 = 180, which is 0xb4.
    EXPECT_EQ(centre_of(button), u"#b4b4b4"_s);
}

TEST(RoundedButton, a_press_from_before_disabling_never_clicks)
{
    int clicks = 0;
    RoundedButton button(nullptr, u"Close"_s, [&] { ++clicks; });
    press(&button);
    // Disabling forgets the press. If it were kept, the release below would find an enabled button
    // under the pointer and run the command.
    button.setEnabled(false);
    button.setEnabled(true);
    release(&button);
    EXPECT_EQ(clicks, 0);
}

TEST(RoundedButton, corners_show_the_background_behind_the_button)
{
    QFrame parent;
    parent.resize(120, 60);
    parent.setStyleSheet(u"background-color: #272828;"_s);
    auto* button = new RoundedButton(&parent, u"Close"_s);
    const QPoint at(10, 10);
    button->move(at);
    // Grabs the parent, not the button, so that what shows through at the corners is in the image.
    // Points are therefore offset by the button's position.
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(image.pixelColor(at).name(), u"#272828"_s);
    EXPECT_EQ(image.pixelColor(at + QPoint(button->width() - 1, button->height() - 1)).name(),
              u"#272828"_s);
    // The middle of the top edge is away from the curves, so it already shows the fill.
    EXPECT_EQ(image.pixelColor(at + QPoint(button->width() / 2, 2)).name(), u"#333333"_s);
}

TEST(RoundedButton, space_and_return_press_an_enabled_button)
{
    int clicks = 0;
    RoundedButton button(nullptr, u"Go"_s, [&clicks] { ++clicks; });
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter, Qt::KeypadModifier);
    // With Ctrl held, Space is not a press, so four keys make three clicks.
    QTest::keyClick(&button, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(clicks, 3);
    // Tab and a click both give it the focus, so the keys act on what was pressed last.
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);

    button.setEnabled(false);
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

TEST(RoundedButton, tab_passes_a_disabled_button_by_and_disabling_hands_the_focus_on)
{
    QFrame window;
    auto* first = new RoundedButton(&window, u"one"_s);
    auto* middle = new RoundedButton(&window, u"two"_s);
    auto* last = new RoundedButton(&window, u"three"_s);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() gives a widget only while one of the program's windows is
    // active, so the checks below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    middle->setEnabled(false);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last);

    middle->setEnabled(true);
    // Disabling the button that has the focus must not strand the focus there. Which widget gets
    // it next is left open.
    middle->setFocus(Qt::TabFocusReason);
    middle->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), middle);
}

// What a screen reader finds: a button named by its caption, "&" and all, that it can press.
TEST(RoundedButton, a_screen_reader_finds_a_button_it_can_press)
{
    int clicks = 0;
    RoundedButton button(nullptr, u"preview & edit names"_s, [&clicks] { ++clicks; });
    QAccessibleInterface* const reader = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), u"preview & edit names"_s);
    EXPECT_TRUE(button.shortcut().isEmpty());  // the "&" makes no Alt shortcut
    EXPECT_FALSE(reader->state().disabled);

    ASSERT_NE(reader->actionInterface(), nullptr);
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may be carried out later from the event loop, so wait for the click instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }));

    button.setEnabled(false);
    // The same interface, fetched before the change, reports the new state.
    EXPECT_TRUE(reader->state().disabled);
}

TEST(RoundedButton, a_ring_inside_shows_the_focus)
{
    QFrame window;
    RoundedButton plain(&window, u"Go"_s);
    // Its fill is the colour of the default ring, #fdc400, which would not show on it, so it is
    // given a ring of its own.
    RoundedButton accented(&window, u"Go"_s, {},
                           {.bg = ACCENT, .fg = BG, .hover_bg = ORANGE, .focus_ring = BG});
    accented.move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The ring's colour, or the fill's where there is none.
    const auto ring_of = [](RoundedButton& button) {
        return button.grab().toImage().pixelColor(button.width() / 2, 2).name();
    };
    // Activating the window may already have given this button the focus, so clear it to see the
    // look without a ring.
    plain.clearFocus();
    EXPECT_EQ(ring_of(plain), fill_of(plain));
    // The window's own choice shows too: Return and Space act there as well.
    plain.setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(ring_of(plain), u"#fdc400"_s);
    // Setting the focus on a widget that has it does nothing, so it is dropped first to make the
    // Tab reason count.
    plain.clearFocus();
    plain.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ring_of(plain), u"#fdc400"_s);
    accented.setFocus(Qt::TabFocusReason);
    // The ring follows the focus: the first button loses it when the second one gains it.
    EXPECT_EQ(ring_of(plain), fill_of(plain));
    EXPECT_EQ(ring_of(accented), u"#1b1b1b"_s);
    // A click gives the focus, and the ring, to the button pressed.
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_TRUE(plain.hasFocus());
    EXPECT_EQ(ring_of(plain), u"#fdc400"_s);
}

}  // namespace
}  // namespace km::ui
