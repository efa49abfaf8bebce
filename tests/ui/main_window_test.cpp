/*
 * Checks the main window's looks, its texts and the way its controls answer. The window is built
 * on first use through the fixture, so a test sets what the window reads at its start, such as the
 * font families or the Lexicon state, before it touches a control. Jobs are replaced by functions
 * that note their arguments or write to the queues, and poll() carries their results into the
 * window. Colours are read from pixels grabbed from the widgets.
 */
#include "app_fixture.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"
#include "ui/log_view.h"
#include "ui/theme.h"
#include "ui/tick_check_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// Samples three pixels in from the left edge at half height, inside the border and left of the
// centred text. The result is lower-case #rrggbb, so expected colours must be written that way.
QString fill_of(QWidget* button)
{
    return button->grab().toImage().pixelColor(3, button->height() / 2).name();
}

// A playlist in a folder of its own, for a job to be started on.
QString write_playlist(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
    write_file(path, "<NML></NML>");
    return path;
}

TEST_F(AppTest, window_opens_titled_in_the_dark_theme_as_small_as_its_controls_allow)
{
    app();
    root.show();
    EXPECT_EQ(root.windowTitle(), u"kestrine mockup"_s);
    EXPECT_EQ(root.width(), 600);
    EXPECT_EQ(root.minimumHeight(), 400);
    // As wide as the three action buttons side by side, with their spaces.
    EXPECT_GE(root.minimumWidth(), 3 * (176 + 2 * 6));
    // Together with the line above this bounds the minimum width between 3 × (176 + 12) = 564 and
    // the opening width of 600.
    EXPECT_LE(root.minimumWidth(), 600);
    EXPECT_EQ(root.palette().color(QPalette::Window).name(), u"#1b1b1b"_s);
    EXPECT_FALSE(root.windowIcon().isNull());
    auto* icon = find<QLabel>(u"headerIcon"_s);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(48, 48));
}

TEST_F(AppTest, buttons_have_their_sizes_and_fills)
{
    const struct {
        QString name;
        QString text;
    } actions[] = {
        {u"previewButton"_s, u"preview & edit names"_s},
        {u"generateButton"_s, u"generate mockup"_s},
        {u"cleanupButton"_s, u"cleanup symlinks"_s},
        {u"aiServicesButton"_s, u"⚙️  AI services"_s},
    };
    // Object names stay the same in any language, while the texts here are the untranslated ones.
    for (const auto& action : actions) {
        EXPECT_EQ(find<QAbstractButton>(action.name)->text(), action.text);
    }
    for (const QString& action : {PREVIEW, GENERATE, CLEANUP}) {
        EXPECT_EQ(button(action)->size(), QSize(176, 34)) << action.toStdString();
    }
    QAbstractButton* const preview = button(PREVIEW);
    QAbstractButton* const generate = button(GENERATE);
    EXPECT_EQ(fill_of(preview), u"#333333"_s);
    EXPECT_EQ(fill_of(generate), u"#fdc400"_s);
    // The pointer entering a button brings out its hover fill, so the resting fills had to be read
    // first.
    enter(generate);
    EXPECT_EQ(fill_of(generate), u"#e8700a"_s);
    enter(preview);
    EXPECT_EQ(fill_of(preview), u"#4a4a4a"_s);
}

TEST_F(AppTest, banner_tells_whether_lexicon_is_open)
{
    // Set before text_of builds the window, which probes at once in this fixture unless told
    // otherwise.
    lexicon_running = true;
    EXPECT_EQ(text_of(u"lexiconLabel"_s),
              u"⚠️  Lexicon is open — close it before generating!"_s);
    EXPECT_TRUE(find(u"lexiconLabel"_s)->styleSheet().contains(u"#E8A020"_s));
}

// The window paints before the Lexicon probe and the icon's scaling start, on workers.
TEST_F(AppTest, lexicon_state_and_icon_come_once_the_window_has_painted)
{
    // With the probe no longer immediate and the jobs held back, each stage can be looked at by
    // itself: before the paint, after it, and once the workers are done.
    probe_at_once = false;
    defer_jobs = true;
    lexicon_running = true;
    app();
    EXPECT_EQ(text_of(u"lexiconLabel"_s), u"checking whether Lexicon is open…"_s);
    auto* icon = find<QLabel>(u"headerIcon"_s);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->pixmap().isNull());
    EXPECT_EQ(icon->size(), QSize(48, 48));  // its room is kept meanwhile
    EXPECT_TRUE(root.windowIcon().isNull());
    // Runs whatever was held back so far, which should be nothing; a job started too early would
    // show up in the texts and icons checked later.
    run_deferred_jobs();
    EXPECT_EQ(app().jobs_alive(), 0);  // nothing was started before the first paint

    root.show();
    // The first paint, then the probes' start: a few passes of the event loop, no waiting.
    for (int pass = 0; pass < 10 && app().jobs_alive() == 0; ++pass) {
        // Stops as soon as a job is alive; the limit of ten turns a missing start into a failed
        // check instead of an endless loop.
        QCoreApplication::processEvents();
    }
    // One is the Lexicon probe, the other the scaling of the icon.
    EXPECT_EQ(app().jobs_alive(), 2);
    run_deferred_jobs();
    // The workers' results reach the banner and the icon when the window polls, so running the
    // jobs is not enough.
    poll();
    EXPECT_EQ(text_of(u"lexiconLabel"_s),
              u"⚠️  Lexicon is open — close it before generating!"_s);
    EXPECT_EQ(icon->pixmap().size(), QSize(48, 48));
    EXPECT_FALSE(root.windowIcon().isNull());
}

TEST_F(AppTest, banner_says_when_lexicon_is_closed)
{
    EXPECT_EQ(text_of(u"lexiconLabel"_s), u"✓  Lexicon is closed — safe to generate"_s);
    EXPECT_TRUE(find(u"lexiconLabel"_s)->styleSheet().contains(u"#5DBB63"_s));
}

TEST_F(AppTest, font_tip_shows_without_the_font_and_a_click_or_return_opens_its_page)
{
    // Neither Didact Gothic nor Century Gothic is among these, so the tip is due; URW Gothic does
    // not count as a replacement.
    font_families = {u"DejaVu Sans"_s, u"URW Gothic"_s};
    ASSERT_TRUE(has(u"fontTip"_s));
    EXPECT_EQ(
        text_of(u"fontTipLabel"_s),
        u"tip: install Didact Gothic for best look — fonts.google.com/specimen/Didact+Gothic"_s);
    // A click on the text inside the panel must work like one on the panel itself, and so must
    // Return, which gives the same page three times.
    click(find(u"fontTipLabel"_s));
    click(find(u"fontTip"_s));
    QTest::keyClick(find(u"fontTip"_s), Qt::Key_Return);
    const QUrl page(u"https://fonts.google.com/specimen/Didact+Gothic"_s);
    EXPECT_EQ(opened_urls, (QList<QUrl>{page, page, page}));
}

// A screen reader meets each of them as a button, named by what it shows.
TEST_F(AppTest, a_screen_reader_finds_the_buttons_and_clickable_panels_by_their_text)
{
    font_families = {u"DejaVu Sans"_s};
    // A failed ASSERT leaves just this lambda, so the remaining widgets are still checked.
    const auto expect_button = [](QWidget* widget, const QString& name) {
        QAccessibleInterface* const reader = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), QAccessible::Button) << name.toStdString();
        EXPECT_EQ(reader->text(QAccessible::Name), name);
    };
    expect_button(button(GENERATE), u"generate mockup"_s);
    expect_button(find(u"stopButton"_s), u"stop"_s);
    expect_button(find(u"fontTip"_s), text_of(u"fontTipLabel"_s));
    expect_button(find(u"dropZone"_s), u"drop .nml file here"_s);

    const QTemporaryDir dir;
    // The drop zone's accessible name has to follow its text: it changes from the invitation to
    // the chosen file's name.
    choose_playlist(write_playlist(dir));
    expect_button(find(u"dropZone"_s), u"📄  history_2024y05m17d_23h41m07s.nml"_s);
}

// A symbol or a bare value says nothing by itself: each has a tip that says it in words.
TEST_F(AppTest, every_symbol_and_value_of_the_time_row_is_explained_in_a_tip)
{
    // Gathers all labels without a tip, so that one failure names every one of them.
    QStringList unexplained;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        const QString text = label->text().trimmed();
        const bool symbol = text.contains(u'⇔') || text == u"📅"_s || text == u"now"_s;
        // These two are known by object name because they are empty in a new window, where no text
        // could identify them.
        const bool value = label->objectName() == u"startTimeLabel"_s ||
                           label->objectName() == u"endEstimateLabel"_s;
        if ((symbol || value) && label->toolTip().isEmpty()) {
            unexplained.append(text + u" "_s + label->objectName());
        }
    }
    EXPECT_EQ(unexplained, QStringList());
    for (const QString& nudge : {u"startNudge"_s, u"endNudge"_s}) {
        EXPECT_FALSE(find(nudge)->toolTip().isEmpty()) << nudge.toStdString();
    }
}

TEST_F(AppTest, font_tip_is_left_out_when_the_font_is_there_or_unknown)
{
    for (const QStringList& families :
         {QStringList{u"Century Gothic"_s}, QStringList{u"Didact Gothic"_s}, QStringList{}}) {
        // A window of its own for each list, since the families are read when it is built. The
        // empty list is the unknown case: with no families reported, the tip would be a guess.
        AppFixture other;
        other.font_families = families;
        EXPECT_FALSE(other.has(u"fontTip"_s)) << families.join(u',').toStdString();
    }
}

TEST_F(AppTest, layout_starts_empty_with_the_editor_and_custom_row_hidden)
{
    EXPECT_EQ(text_of(u"dropLabel"_s), u"drop .nml file here"_s);
    EXPECT_TRUE(find(u"customListRow"_s)->isHidden());
    EXPECT_FALSE(editor_shown());
    auto* panes = find<QSplitter>(u"panes"_s);
    // The editor keeps its place above the log in the splitter even while hidden, so showing it
    // does not reorder the panes.
    EXPECT_EQ(panes->indexOf(find(u"editorPane"_s)), 0);
    EXPECT_EQ(panes->indexOf(find(u"logPane"_s)), 1);
    EXPECT_EQ(open_button(), nullptr);
    EXPECT_EQ(text_of(u"startTimeLabel"_s), QString());
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), QString());
    EXPECT_TRUE(find<ui::LogView>(u"log"_s)->isReadOnly());
    EXPECT_TRUE(log_lines().isEmpty());
    EXPECT_EQ(
        method_labels(),
        (QStringList{u"Claude API  (recommended)"_s, u"Gemini API"_s,
                     u"Local or OpenAI-compatible model"_s, u"auto-generate  (swap rules)"_s,
                     u"remix names from this tracklist"_s, u"🎲  scramble words within each track"_s,
                     u"mockup-fake-names.txt"_s, u"custom .txt file…"_s}));
    // No API key is set in the sandbox: the method that needs none.
    EXPECT_EQ(chosen_method(), u"auto-generate  (swap rules)"_s);
}

TEST(AppDefaultMethod, the_window_opens_on_the_first_service_with_a_key)
{
    // The key must be in the environment before the window is built, as the opening method is
    // chosen then. That is why the test makes its own AppFixture after this line.
    const test::ScopedEnv gemini("GEMINI_API_KEY", QByteArray("g-key"));
    AppFixture window;
    EXPECT_EQ(window.chosen_method(), u"Gemini API"_s);
}

TEST_F(AppTest, choosing_custom_list_shows_its_row_and_others_hide_it)
{
    const QTemporaryDir dir;
    choose_playlist(write_playlist(dir));
    choose_method(u"custom .txt file…"_s);
    EXPECT_EQ(chosen_method(), u"custom .txt file…"_s);
    EXPECT_FALSE(find(u"customListRow"_s)->isHidden());
    type_into(u"customListEntry"_s, u"/lists/names.txt"_s);
    press(PREVIEW);
    // Takes in the end of the first preview, so that the second press below meets an idle window.
    poll();
    ASSERT_TRUE(preview_args);
    EXPECT_EQ(preview_args->method, u"txt_custom"_s);

    choose_method(u"Gemini API"_s);
    EXPECT_TRUE(find(u"customListRow"_s)->isHidden());
    press(PREVIEW);
    // preview_args still holds the first run's values until a new job starts, so the changed
    // method also shows that the second press took effect.
    EXPECT_EQ(preview_args->method, u"gemini"_s);
    EXPECT_EQ(preview_args->custom_txt, u"/lists/names.txt"_s);  // kept while hidden
}

TEST_F(AppTest, a_ticked_booster_shows_a_tick_on_the_dark_fill)
{
    app();
    root.show();
    auto* box = find<ui::TickCheckBox>(u"crossBooster"_s);
    const QRect indicator = box->indicator_rect();
    // On the tick's corner, and in the indicator's top left, clear of the tick.
    const QPoint corner(indicator.x() + int(0.42 * indicator.width()),
                        indicator.y() + int(0.72 * indicator.height()));
    const QPoint clear = indicator.topLeft() + QPoint(3, 3);
    // Grabs the box afresh at each call, so the same point can be read before and after the click.
    const auto colour_at = [box](QPoint at) { return box->grab().toImage().pixelColor(at); };
    // Read before the click, to show that the yellow found there later comes from the tick.
    EXPECT_EQ(colour_at(corner).name(), u"#1b1b1b"_s);

    box->click();
    EXPECT_TRUE(box->isChecked());
    const QColor tick = colour_at(corner);
    // Loose bounds leave room for smoothed edges: the accent #fdc400 is 253, 196, 0 and passes,
    // while the dark fill, 27 in each channel, fails the first two.
    EXPECT_GT(tick.red(), 200);
    EXPECT_GT(tick.green(), 150);
    EXPECT_LT(tick.blue(), 80);
    // The fill beside the tick stays dark, so ticking the box draws a mark and does not flood the
    // indicator.
    EXPECT_EQ(colour_at(clear).name(), u"#1b1b1b"_s);
}

TEST_F(AppTest, log_lines_take_the_colour_of_their_tag)
{
    const struct {
        LogTag tag;
        QString colour;
        bool bold;
    } cases[] = {
        {LogTag::ok, u"#5dbb63"_s, false},     {LogTag::warn, u"#e8a020"_s, false},
        {LogTag::path, u"#fdc400"_s, false},   {LogTag::section, u"#e0e0e0"_s, true},
        {LogTag::normal, u"#e0e0e0"_s, false},
    };
    preview_job = [&cases](const jobs::PreviewArgs&, LogQueue& log, DoneQueue& done) {
        for (const auto& c : cases) {
            // The text is the same for each line, which leaves the tag as the one cause of a
            // different format.
            log.put({u"line"_s, c.tag});
        }
        // Ends the job without a list of names, so the window has no editor to fill.
        done.put(std::monostate());
    };
    const QTemporaryDir dir;
    choose_playlist(write_playlist(dir));
    press(PREVIEW);
    poll();
    const qsizetype lines = log_lines().size();
    // Exactly one log line for each case, with none added by the window, is what lets the line
    // number serve as the index into cases below.
    ASSERT_EQ(lines, qsizetype(std::size(cases)));
    for (qsizetype line = 0; line < lines; ++line) {
        const QTextCharFormat format = log_line_format(line);
        EXPECT_EQ(format.foreground().color().name(), cases[line].colour);
        EXPECT_EQ(format.font().bold(), cases[line].bold);
    }
}

}  // namespace
}  // namespace km::test
