/*
 * Sends real key events to an active window and checks where the focus goes, which jobs start and
 * what the settings file holds. One fixture prepares a window with its controls filled and shown,
 * to walk the tab order and try arrows and shortcuts; the other starts a job in three ways and
 * then types Return and Space to see that nothing else is set off. Between them a test asks a
 * question in a real message box. Jobs started by a press hand over their results when poll() is
 * called.
 */
#include "app_fixture.h"
#include "services/api_key_store.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

QString name_of(const QWidget* widget)
{
    // Buttons share a few class names, so their text tells them apart in a failure message; other
    // widgets have just the class name.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

// Reading order: on the same row, left to right; else top to bottom.
bool reads_before(const QRect& a, const QRect& b)
{
    // Two controls share a row when the centre of either lies within the height of the other, so
    // controls of unequal height still match. One spanning y 0 to 33 has its centre at 16, inside
    // a neighbour spanning 10 to 29, and the left edges decide.
    const bool same_row = (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
                          (b.center().y() >= a.top() && b.center().y() <= a.bottom());
    return same_row ? a.left() < b.left() : a.center().y() < b.center().y();
}

// A window with every control shown, tall enough that none scrolls, and active.
class Keyboard : public AppTest {
protected:
    // Each step brings out more controls: the mockup file beside the playlist goes with the open
    // button, the custom method shows its list row, and a finished preview fills the name editor.
    // The window must be active at the end, since QApplication::focusWidget() is null while no
    // window of the application has the focus.
    void SetUp() override
    {
        const QString folder = dir.filePath(u"History"_s);
        playlist = folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
        write_file(playlist, "<NML></NML>");
        write_file(folder + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s, "<NML></NML>");
        choose_playlist(playlist);
        choose_method(u"custom .txt file…"_s);
        type_into(u"customListEntry"_s, u"/lists/names.txt"_s);
        preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
            done.put(QStringList{u"Fake - One"_s});
        };
        press(PREVIEW);
        poll();
        // The set-up alone needs this canned result; previews started by the tests do not get it.
        preview_job = {};
        root.resize(600, 1100);
        root.show();
        root.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    }

    QTemporaryDir dir;
    QString playlist;
};

// Tab stops at every control; of the method list, as of any group of radio buttons, at the
// chosen one, and the arrow keys choose among them.
TEST_F(Keyboard, tab_visits_every_control_once_in_reading_order)
{
    // The expected stops, worked out from the widgets' own properties. A widget with a focus proxy
    // passes its focus on, so it is no stop itself, and an unchecked radio button is reached by
    // arrows instead of Tab.
    QList<QWidget*> focusable;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        const auto* radio = qobject_cast<const QRadioButton*>(widget);
        if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() & Qt::TabFocus &&
            !widget->focusProxy() && (!radio || radio->isChecked())) {
            focusable.append(widget);
        }
    }
    QAbstractButton* const first = button(u"⚙️  AI services"_s);
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    // Ends at the first widget met twice, or after one stop more than expected, so a broken tab
    // chain cannot loop for ever.
    while (visited.size() <= focusable.size() && !visited.contains(QApplication::focusWidget())) {
        visited.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    EXPECT_EQ(QApplication::focusWidget(), first) << "Tab comes round again";
    // Equal counts together with the containment below mean that the two lists hold the same
    // widgets, as visited has no duplicates.
    EXPECT_EQ(visited.size(), focusable.size());
    for (QWidget* widget : focusable) {
        EXPECT_TRUE(visited.contains(widget)) << name_of(widget).toStdString() << " is skipped";
    }
    for (qsizetype i = 1; i < visited.size(); ++i) {
        // Positions are mapped to the window because a widget's own geometry is relative to its
        // parent, and the controls sit in different parents.
        const QRect before(visited[i - 1]->mapTo(&root, QPoint()), visited[i - 1]->size());
        const QRect after(visited[i]->mapTo(&root, QPoint()), visited[i]->size());
        EXPECT_TRUE(reads_before(before, after))
            << name_of(visited[i - 1]).toStdString() << " comes before "
            << name_of(visited[i]).toStdString();
    }
    // The expected list leaves out hidden controls, so these two are named outright: were they not
    // shown, the comparison above would still pass.
    EXPECT_TRUE(visited.contains(static_cast<QWidget*>(open_button())));
    EXPECT_TRUE(visited.contains(find(u"nameEditor"_s)));
}

TEST_F(Keyboard, arrow_keys_choose_among_the_methods)
{
    QAbstractButton* custom = button(u"custom .txt file…"_s);
    custom->setFocus(Qt::TabFocusReason);
    // Up picks the method listed just above the custom one. The choice and the focus move
    // together, and the custom row hides as it would after a click.
    QTest::keyClick(custom, Qt::Key_Up);
    EXPECT_EQ(chosen_method(), u"mockup-fake-names.txt"_s);
    EXPECT_EQ(QApplication::focusWidget(), button(u"mockup-fake-names.txt"_s));
    EXPECT_TRUE(find(u"customListRow"_s)->isHidden());
    press(PREVIEW);
    ASSERT_TRUE(preview_args);
    // The set-up's preview ran with the custom method, so this value can come only from the press
    // above.
    EXPECT_EQ(preview_args->method, u"txt_default"_s);
}

TEST_F(Keyboard, shortcuts_choose_preview_and_generate_and_the_tips_name_them)
{
    const struct {
        Qt::Key key;
        QString button;
    } cases[] = {
        {Qt::Key_O, u"browse…"_s},
        {Qt::Key_P, PREVIEW},
        {Qt::Key_G, GENERATE},
    };
    for (const auto& c : cases) {
        // NativeText spells the keys as the platform does, for example Ctrl+O or ⌘O, and the tips
        // must use the same spelling.
        const QString keys = QKeySequence(Qt::CTRL | c.key).toString(QKeySequence::NativeText);
        const QString tip = button(c.button)->toolTip();
        EXPECT_TRUE(tip.contains(keys)) << tip.toStdString();
    }

    // No file stands for a cancelled picker, so the playlist from the set-up stays chosen for the
    // two shortcuts that follow.
    dialogs->set_next_file(std::nullopt);
    // The key goes to the window and not to the button, so it is the shortcut that has to find the
    // action.
    QTest::keyClick(&root, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs->pickers.size(), 1);
    EXPECT_EQ(dialogs->pickers[0].title, u"Select NML history file"_s);

    const int before = jobs_started;  // the setting up's preview
    choose_method(u"auto-generate  (swap rules)"_s);
    QTest::keyClick(&root, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(preview_args);
    EXPECT_EQ(preview_args->method, u"auto"_s);
    poll();

    dialogs->set_next_answer(ui::Answer::no);  // an earlier mockup lies beside the playlist
    QTest::keyClick(&root, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(generate_args);
    // One preview and one generate: answering no to the question does not hold back the job.
    EXPECT_EQ(jobs_started, before + 2);
}

TEST(Questions, return_answers_no_and_closing_answers_cancel)
{
    for (const bool with_cancel : {true, false}) {
        SCOPED_TRACE(with_cancel);
        QWidget parent;
        std::optional<ui::Answer> answer;
        // ask() returns while the box is still open, which lets the test find it under parent. The
        // QtDialogs object is a temporary and is gone by the time the answer arrives.
        ui::QtDialogs().ask(&parent, u"cleanup"_s, u"remove all?"_s, with_cancel,
                            [&answer](ui::Answer given) { answer = given; });
        auto* box = parent.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        // Return presses the default button, so this stands for the key press.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                  box->button(QMessageBox::No));
        box->reject();  // Esc, or the box's close button
        // With no Cancel button to fall back on, closing the box counts as no.
        EXPECT_EQ(answer, with_cancel ? ui::Answer::cancel : ui::Answer::no);
    }
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

// A window with a playlist chosen that has no mockup yet, shown and active.
class KeyTrap : public AppTest {
protected:
    void SetUp() override
    {
        playlist = dir.filePath(u"History/history_2024y05m17d_23h41m07s.nml"_s);
        write_file(playlist, "<NML></NML>");
        root.resize(600, 1100);
        root.show();
        root.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
        choose_playlist(playlist);
        choose_method(u"auto-generate  (swap rules)"_s);
    }

    // Gives empty bytes when the file can't be read, so the test first asserts that the settings
    // are not empty; otherwise two failed reads would compare as equal.
    static QByteArray bytes_of(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString playlist;
};

// Return, Return, Space, Space once a job is done, however it was started: the keys act where
// the focus shows, and never reach a field of the settings.
TEST_F(KeyTrap, keys_after_a_job_change_no_setting_however_the_job_was_started)
{
    // Saving a key puts content into config.json, against which a stray change can be seen.
    names::save_api_key(u"ANTHROPIC_API_KEY"_s, u"sk-kept"_s);
    const QString config = names::settings_dir() + u"/config.json"_s;
    const QByteArray settings = bytes_of(config);
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), button(u"browse…"_s));

    const struct {
        const char* how;
        std::function<void()> start;
    } ways[] = {
        {"a click", [this] { QTest::mouseClick(button(GENERATE), Qt::LeftButton); }},
        {"its shortcut", [this] { QTest::keyClick(&root, Qt::Key_G, Qt::ControlModifier); }},
        {"the keyboard",
         [this] {
             button(GENERATE)->setFocus(Qt::TabFocusReason);
             QTest::keyClick(button(GENERATE), Qt::Key_Space);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int started = jobs_started;
        way.start();
        ASSERT_EQ(jobs_started, started + 1);
        poll();
        ASSERT_FALSE(job_runs());
        EXPECT_EQ(QApplication::focusWidget(), button(GENERATE)) << "the focus is back";
        // A key that lands on "browse…" opens a picker, which is then cancelled.
        for (int i = 0; i < 4; ++i) {
            dialogs->set_next_file(std::nullopt);
        }
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Space, Qt::Key_Space}) {
            // Looked up anew for each key, because the key before may have moved the focus. With
            // no focus the key goes to the window.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &root, key);
            poll();
        }
        EXPECT_EQ(bytes_of(config), settings);
        // A dialog opened by a stray key would be a visible top-level widget other than the main
        // window.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(window->isVisible() && window != &root)
                << "a window opened: " << window->windowTitle().toStdString();
        }
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        // Each way of starting must begin from the same place, the button that had the focus at
        // first; otherwise the focus left on generate could hide a failure to bring it back.
        button(u"browse…"_s)->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace
}  // namespace km::test
