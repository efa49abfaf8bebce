#include "app_fixture.h"
#include "support/test_environment.h"
#include "ui/click_frame.h"
#include "ui/controls_scroll.h"
#include "ui/window_geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// What a person sees and uses: texts, buttons, entries, the panes' texts and bars. The parts
// inside an entry or a text pane belong to it; a panel that is clicked as a whole (the drop
// zone, the font tip) is a place for the controls inside it.
bool is_control(const QWidget* widget)
{
    if (qobject_cast<const ui::ClickFrame*>(widget)) {
        return false;
    }
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(above) || qobject_cast<const QPlainTextEdit*>(above)) {
            return false;
        }
    }
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

QString name_of(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return u"label \""_s + label->text() + u'"';
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return u"button \""_s + button->text() + u'"';
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

// The height below which a control no longer shows whole.
int least_height(const QWidget* widget)
{
    if (widget->hasHeightForWidth()) {
        return widget->heightForWidth(widget->width());
    }
    return std::min(std::max(widget->minimumHeight(), widget->minimumSizeHint().height()),
                    widget->maximumHeight());
}

// Checks that the visible controls under `context` lie whole inside it and that no two of
// them overlap, in the context's own coordinates (a scrolled column counts as a whole).
void expect_whole_and_apart(QWidget* context, const QList<QWidget*>& skip = {})
{
    QList<QWidget*> controls;
    for (QWidget* widget : context->findChildren<QWidget*>()) {
        bool skipped = false;
        for (const QWidget* inside : skip) {
            skipped = skipped || inside == widget || inside->isAncestorOf(widget);
        }
        if (!skipped && widget->isVisible() && is_control(widget)) {
            controls.append(widget);
        }
    }
    ASSERT_GT(controls.size(), 3);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect a(controls[i]->mapTo(context, QPoint()), controls[i]->size());
        EXPECT_TRUE(context->rect().contains(a))
            << name_of(controls[i]).toStdString() << " is cut off";
        EXPECT_GE(a.height(), least_height(controls[i]))
            << name_of(controls[i]).toStdString() << " is squeezed";
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect b(controls[j]->mapTo(context, QPoint()), controls[j]->size());
            EXPECT_FALSE(a.intersects(b)) << name_of(controls[i]).toStdString() << " overlaps "
                                          << name_of(controls[j]).toStdString();
        }
    }
}

// Everything the window can show at once, in its smallest size: a long wrapped path, the font
// tip, the open button, the custom list row, the name editor and a running job. `preview` and
// `custom_list` are the captions of the preview button and the custom list's method in the
// language loaded.
void expect_everything_to_fit(AppFixture& window, const QString& preview,
                              const QString& custom_list)
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath(u"Native Instruments/Traktor 3.11.1/History"_s);
    const QString playlist = folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
    write_file(playlist, "<NML></NML>");
    write_file(folder + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s, "<NML></NML>");
    window.lexicon_running = true;
    window.choose_playlist(playlist);
    window.preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"Fake - One"_s, u"Fake - Two"_s});
    };
    window.press(preview);
    window.poll();
    window.preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue&) {};
    window.press(preview);  // still at work: the busy bar and the stop button
    window.choose_method(custom_list);
    QWidget& root = window.root;
    root.show();
    QApplication::processEvents();
    root.resize(root.minimumSize());
    QApplication::processEvents();

    ASSERT_EQ(root.size(), QSize(root.minimumWidth(), ui::MAIN_WINDOW_MINIMUM_HEIGHT));
    // Small enough for a 1024 × 600 screen with a panel or a menu bar, in points, at any
    // scale (this program runs at 1 and at 2).
    EXPECT_LE(root.width(), 640);
    EXPECT_LE(root.height(), 400);
    ASSERT_NE(window.open_button(), nullptr);
    ASSERT_TRUE(window.editor_shown());
    ASSERT_TRUE(window.job_runs());
    ASSERT_FALSE(window.find(u"customListRow"_s)->isHidden());
    ASSERT_TRUE(window.has(u"fontTip"_s));
    auto* controls = window.find<ui::ControlsScroll>(u"controls"_s);
    expect_whole_and_apart(controls->widget());
    // The column scrolls, but never sideways: it is as wide as the room beside its bar.
    EXPECT_LE(controls->widget()->width(), controls->viewport()->width());
    expect_whole_and_apart(&root, {controls->widget()});
}

TEST_F(AppTest, nothing_overlaps_at_the_smallest_size_with_everything_shown)
{
    expect_everything_to_fit(*this, PREVIEW, u"custom .txt file…"_s);
}

// German's longer words fit as well.
TEST_F(AppTest, nothing_overlaps_at_the_smallest_size_in_german)
{
    const GermanLoaded german;
    expect_everything_to_fit(*this, u"Vorschau & bearbeiten"_s, u"eigene .txt-Datei …"_s);
}

}  // namespace
}  // namespace km::test
