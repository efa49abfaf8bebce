#include "app_fixture.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/click_frame.h"
#include "ui/drop_zone.h"
#include "ui/log_view.h"
#include "ui/rounded_button.h"
#include "ui/theme.h"
#include "ui/tick_check_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

QString fill_of(QWidget* button)
{
    return button->grab().toImage().pixelColor(3, button->height() / 2).name();
}

QAbstractButton* method_button(ui::App& app, const QString& label)
{
    for (QAbstractButton* button : app.method_buttons->buttons()) {
        if (button->text() == label) {
            return button;
        }
    }
    ADD_FAILURE() << "no method " << label.toStdString();
    return nullptr;
}

TEST_F(AppTest, window_opens_titled_in_the_dark_theme_as_small_as_its_controls_allow)
{
    app();
    root.show();
    EXPECT_EQ(root.windowTitle(), u"kestrine mockup"_s);
    EXPECT_EQ(root.width(), 600);
    EXPECT_EQ(root.minimumHeight(), 600);
    // As wide as the three action buttons side by side, with their spaces.
    EXPECT_GE(root.minimumWidth(), 3 * (176 + 2 * 6));
    EXPECT_LE(root.minimumWidth(), 600);
    EXPECT_EQ(root.palette().color(QPalette::Window).name(), u"#1b1b1b"_s);
    EXPECT_FALSE(root.windowIcon().isNull());
    ASSERT_NE(app().header_icon_lbl, nullptr);
    EXPECT_EQ(app().header_icon_lbl->pixmap().size(), QSize(48, 48));
}

TEST_F(AppTest, buttons_have_their_sizes_and_fills)
{
    for (ui::RoundedButton* button : {app().preview_btn, app().gen_btn, app().clean_btn}) {
        EXPECT_EQ(button->size(), QSize(176, 34)) << button->text().toStdString();
    }
    EXPECT_EQ(app().preview_btn->text(), u"preview & edit names"_s);
    EXPECT_EQ(app().gen_btn->text(), u"generate mockup"_s);
    EXPECT_EQ(app().clean_btn->text(), u"cleanup symlinks"_s);
    EXPECT_EQ(fill_of(app().preview_btn), u"#333333"_s);
    EXPECT_EQ(fill_of(app().gen_btn), u"#fdc400"_s);
    enter(app().gen_btn);
    EXPECT_EQ(fill_of(app().gen_btn), u"#d35400"_s);
    enter(app().preview_btn);
    EXPECT_EQ(fill_of(app().preview_btn), u"#4a4a4a"_s);
    EXPECT_EQ(app().api_btn->text(), u"⚙️  AI services"_s);
}

TEST_F(AppTest, banner_tells_whether_lexicon_is_open)
{
    lexicon_running = true;
    EXPECT_EQ(app().lexicon_lbl->text(),
              u"⚠️  Lexicon is open — close it before generating!"_s);
    EXPECT_TRUE(app().lexicon_lbl->styleSheet().contains(u"#E8A020"_s));
}

// The window paints before the Lexicon probe and the icon's scaling start, on workers.
TEST_F(AppTest, lexicon_state_and_icon_come_once_the_window_has_painted)
{
    probe_at_once = false;
    defer_jobs = true;
    lexicon_running = true;
    app();
    EXPECT_EQ(app().lexicon_lbl->text(), u"checking whether Lexicon is open…"_s);
    ASSERT_NE(app().header_icon_lbl, nullptr);
    EXPECT_TRUE(app().header_icon_lbl->pixmap().isNull());
    EXPECT_EQ(app().header_icon_lbl->size(), QSize(48, 48));  // its room is kept meanwhile
    EXPECT_TRUE(root.windowIcon().isNull());
    run_deferred_jobs();
    EXPECT_EQ(app().jobs_alive(), 0);  // nothing was started before the first paint

    root.show();
    // The first paint, then the probes' start: a few passes of the event loop, no waiting.
    for (int pass = 0; pass < 10 && app().jobs_alive() == 0; ++pass) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(app().jobs_alive(), 2);
    run_deferred_jobs();
    app()._poll_queue();
    EXPECT_EQ(app().lexicon_lbl->text(),
              u"⚠️  Lexicon is open — close it before generating!"_s);
    EXPECT_EQ(app().header_icon_lbl->pixmap().size(), QSize(48, 48));
    EXPECT_FALSE(root.windowIcon().isNull());
}

TEST_F(AppTest, banner_says_when_lexicon_is_closed)
{
    EXPECT_EQ(app().lexicon_lbl->text(), u"✓  Lexicon is closed — safe to generate"_s);
    EXPECT_TRUE(app().lexicon_lbl->styleSheet().contains(u"#5DBB63"_s));
}

TEST_F(AppTest, font_tip_shows_without_the_font_and_a_click_or_return_opens_its_page)
{
    font_families = {u"DejaVu Sans"_s, u"URW Gothic"_s};
    ASSERT_NE(app().font_tip, nullptr);
    EXPECT_EQ(
        app().font_tip_lbl->text(),
        u"tip: install Didact Gothic for best look — fonts.google.com/specimen/Didact+Gothic"_s);
    click(app().font_tip_lbl);
    click(app().font_tip);
    QTest::keyClick(app().font_tip, Qt::Key_Return);
    const QUrl page(u"https://fonts.google.com/specimen/Didact+Gothic"_s);
    EXPECT_EQ(opened_urls, (QList<QUrl>{page, page, page}));
}

// A screen reader meets each of them as a button, named by what it shows.
TEST_F(AppTest, a_screen_reader_finds_the_buttons_and_clickable_panels_by_their_text)
{
    font_families = {u"DejaVu Sans"_s};
    const auto expect_button = [](QWidget* widget, const QString& name) {
        QAccessibleInterface* const reader = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), QAccessible::Button) << name.toStdString();
        EXPECT_EQ(reader->text(QAccessible::Name), name);
    };
    expect_button(app().gen_btn, u"generate mockup"_s);
    expect_button(app().stop_btn, u"stop"_s);
    expect_button(app().font_tip, app().font_tip_lbl->text());
    expect_button(app().drop_zone, u"drop .nml file here"_s);

    const QTemporaryDir dir;
    const QString playlist = dir.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
    write_file(playlist, "<NML></NML>");
    app()._set_nml(playlist);
    expect_button(app().drop_zone, u"📄  history_2024y05m17d_23h41m07s.nml"_s);
}

TEST_F(AppTest, font_tip_is_left_out_when_the_font_is_there_or_unknown)
{
    for (const QStringList& families :
         {QStringList{u"Century Gothic"_s}, QStringList{u"Didact Gothic"_s}, QStringList{}}) {
        AppFixture other;
        other.font_families = families;
        EXPECT_EQ(other.app().font_tip, nullptr) << families.join(u',').toStdString();
    }
}

TEST_F(AppTest, layout_starts_empty_with_the_editor_and_custom_row_hidden)
{
    EXPECT_EQ(app().drop_label->text(), u"drop .nml file here"_s);
    EXPECT_TRUE(app().custom_row->isHidden());
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_EQ(app()._pane->indexOf(app().editor_frame), 0);
    EXPECT_EQ(app()._pane->indexOf(app()._log_frame), 1);
    EXPECT_EQ(open_button(), nullptr);
    EXPECT_EQ(app()._current_start_lbl->text(), QString());
    EXPECT_EQ(app()._end_est_lbl->text(), QString());
    EXPECT_TRUE(app().log_text->isReadOnly());
    EXPECT_TRUE(log_lines().isEmpty());
    QStringList labels;
    for (QAbstractButton* button : app().method_buttons->buttons()) {
        labels.append(button->text());
    }
    EXPECT_EQ(
        labels,
        (QStringList{u"Claude API  (recommended)"_s, u"Gemini API"_s,
                     u"Local or OpenAI-compatible model"_s, u"auto-generate  (swap rules)"_s,
                     u"remix names from this tracklist"_s, u"🎲  scramble words within each track"_s,
                     u"mockup-fake-names.txt"_s, u"custom .txt file…"_s}));
    EXPECT_TRUE(app().method_buttons->buttons().first()->isChecked());
}

TEST_F(AppTest, choosing_custom_list_shows_its_row_and_others_hide_it)
{
    method_button(app(), u"custom .txt file…"_s)->click();
    EXPECT_EQ(app().method.get(), u"txt_custom"_s);
    EXPECT_FALSE(app().custom_row->isHidden());
    app().custom_txt.set(u"/lists/names.txt"_s);
    method_button(app(), u"Gemini API"_s)->click();
    EXPECT_EQ(app().method.get(), u"gemini"_s);
    EXPECT_TRUE(app().custom_row->isHidden());
    EXPECT_EQ(app().custom_txt.get(), u"/lists/names.txt"_s);  // kept while hidden
}

TEST_F(AppTest, a_ticked_booster_shows_a_tick_on_the_dark_fill)
{
    app();
    root.show();
    ui::TickCheckBox* box = app().cross_check;
    const QRect indicator = box->indicator_rect();
    // On the tick's corner, and in the indicator's top left, clear of the tick.
    const QPoint corner(indicator.x() + int(0.42 * indicator.width()),
                        indicator.y() + int(0.72 * indicator.height()));
    const QPoint clear = indicator.topLeft() + QPoint(3, 3);
    const auto colour_at = [box](QPoint at) { return box->grab().toImage().pixelColor(at); };
    EXPECT_EQ(colour_at(corner).name(), u"#1b1b1b"_s);

    box->click();
    EXPECT_TRUE(app().post_cross.get());
    const QColor tick = colour_at(corner);
    EXPECT_GT(tick.red(), 200);
    EXPECT_GT(tick.green(), 150);
    EXPECT_LT(tick.blue(), 80);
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
    for (const auto& c : cases) {
        app()._log(u"line"_s, c.tag);
    }
    QTextBlock block = app().log_text->document()->firstBlock();
    for (const auto& c : cases) {
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color().name(), c.colour);
        EXPECT_EQ(format.font().bold(), c.bold);
        block = block.next();
    }
}

}  // namespace
}  // namespace km::test
