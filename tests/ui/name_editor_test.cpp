#include "ui/name_editor.h"

#include "support/qt_printers.h"

#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

QStringList numbered(const QString& what, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines.append(u"%1 %2"_s.arg(what).arg(i));
    }
    return lines;
}

// 40 fake names beside 30 real ones, in a pane that shows a few lines at a time.
class SideBySide : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.resize(420, 130);
        editor.set_real_names(numbered(u"Real"_s, 30));
        editor.setPlainText(numbered(u"Fake"_s, 40).join(u'\n'));
        editor.show();
    }

    // Where a line's text stands, in the editor's coordinates.
    int top_of_line(int line)
    {
        const QTextCursor cursor(editor.document()->findBlockByNumber(line));
        return editor.viewport()->mapTo(&editor, editor.cursorRect(cursor).topLeft()).y();
    }

    // Checks that each row stands level with its line and shows its real name, or none.
    void expect_rows_beside_their_lines(int first_line)
    {
        const QList<NameEditor::Row> rows = editor.visible_rows();
        ASSERT_GE(rows.size(), 4);
        EXPECT_EQ(rows.first().line, first_line);
        for (const NameEditor::Row& row : rows) {
            SCOPED_TRACE(row.line);
            const int top = editor.real_name_column()->mapTo(&editor, row.rect.topLeft()).y();
            EXPECT_EQ(top, top_of_line(row.line));
            EXPECT_EQ(row.real_name, row.line < 30 ? u"Real %1"_s.arg(row.line) : QString());
        }
    }

    NameEditor editor{nullptr};
};

TEST_F(SideBySide, real_names_stand_level_with_their_lines)
{
    expect_rows_beside_their_lines(0);
    const QWidget* column = editor.real_name_column();
    EXPECT_LE(column->geometry().right(), editor.viewport()->geometry().left());
    EXPECT_GT(column->width(), 80);
}

TEST_F(SideBySide, real_names_scroll_with_the_text)
{
    editor.verticalScrollBar()->setValue(12);
    expect_rows_beside_their_lines(12);
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    expect_rows_beside_their_lines(editor.visible_rows().first().line);
    EXPECT_EQ(editor.visible_rows().last().line, 39);  // beyond the set: no real name
}

TEST_F(SideBySide, editing_works_as_before_and_the_column_stays_apart)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, u"New - Name"_s);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.toPlainText().split(u'\n').mid(0, 3),
              (QStringList{u"Fake 0"_s, u"New - Name"_s, u"Fake 1"_s}));
    // The real names stay with the line numbers: they are what each line will replace.
    expect_rows_beside_their_lines(0);
    EXPECT_EQ(editor.real_name_column()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(editor.real_names(), numbered(u"Real"_s, 30));
}

TEST_F(SideBySide, a_blank_line_shows_no_real_name_and_shifts_none)
{
    // Generate skips blank lines: the pairs on screen are the pairs it makes.
    editor.setPlainText(u"Fake 0\n\n  \nFake 1\nFake 2\n"_s + numbered(u"More"_s, 20).join(u'\n'));
    QStringList shown;
    for (const NameEditor::Row& row : editor.visible_rows()) {
        shown.append(row.real_name);
    }
    EXPECT_EQ(shown.first(5),
              (QStringList{u"Real 0"_s, QString(), QString(), u"Real 1"_s, u"Real 2"_s}));

    editor.verticalScrollBar()->setValue(3);  // counted also above the lines in view
    EXPECT_EQ(editor.visible_rows().first().real_name, u"Real 1"_s);
}

TEST_F(SideBySide, a_long_fake_name_scrolls_sideways_with_its_real_name)
{
    editor.setPlainText(u"Fake 0 "_s + QString(200, u'z'));
    editor.horizontalScrollBar()->setValue(editor.horizontalScrollBar()->maximum());
    const QImage scrolled = editor.real_name_column()->grab().toImage();
    editor.horizontalScrollBar()->setValue(0);
    const QImage at_start = editor.real_name_column()->grab().toImage();
    EXPECT_NE(scrolled, at_start);  // the real name went along with the text
}

// What the column cuts short with "…" is shown whole under the pointer; a name that fits needs
// no tip.
TEST_F(SideBySide, a_real_name_cut_short_is_shown_whole_in_its_tip)
{
    const QString long_name = u"Real Artist With A Very Long Name - And An Even Longer Title"_s;
    editor.set_real_names({long_name, u"Short"_s});
    editor.setPlainText(u"Fake 0\nFake 1"_s);
    const QList<NameEditor::Row> rows = editor.visible_rows();
    ASSERT_GE(rows.size(), 2);
    QWidget* column = editor.real_name_column();
    const auto tip_at = [column](const QRect& row) {
        QToolTip::hideText();  // hidden after a short while, as tips fade
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 20000));
        QHelpEvent help(QEvent::ToolTip, row.center(), column->mapToGlobal(row.center()));
        QCoreApplication::sendEvent(column, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip_at(rows[0].rect), long_name);
    EXPECT_EQ(tip_at(rows[1].rect), QString());
}

}  // namespace
}  // namespace km::ui
