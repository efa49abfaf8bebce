#include "ui/log_view.h"

#include "ui/theme.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace km::ui {

namespace {

QTextCharFormat coloured(const QString& colour)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromString(colour));
    return format;
}

}  // namespace

LogView::LogView(QWidget* parent) : PaneText(parent, make_font(FONT_MONO, 11), TEXT)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    const QFont mono = make_font(FONT_MONO, 11);
    for (QTextCharFormat& format : m_formats) {
        format = coloured(TEXT);
        format.setFont(mono);
    }
    m_formats[int(LogTag::ok)].setForeground(QColor::fromString(GREEN));
    m_formats[int(LogTag::warn)].setForeground(QColor::fromString(WARN));
    m_formats[int(LogTag::path)].setForeground(QColor::fromString(ACCENT));
    m_formats[int(LogTag::section)].setFont(make_font(FONT_MONO, 11, QFont::Bold));
}

const QTextCharFormat& LogView::format_for(LogTag tag) const
{
    return m_formats[int(tag)];
}

void LogView::append_lines(const QList<LogLine>& lines)
{
    if (lines.isEmpty()) {
        return;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (const LogLine& line : lines) {
        cursor.insertText(line.text, format_for(line.tag));
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    show_end();
}

void LogView::replace_last_line(const QString& text)
{
    // Every line ends with a line break, so the last line is the block before the last.
    const QTextBlock last = document()->lastBlock().previous();
    if (!last.isValid()) {
        return;
    }
    const bool at_end = end_in_view();
    QTextCursor cursor(last);
    const QTextCharFormat format = last.begin().fragment().charFormat();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
    if (at_end) {
        show_end();
    }
}

// The text keeps its first visible line when the pane shrinks, which would push the newest
// lines out of sight; a log that showed its end follows the end instead.
void LogView::resizeEvent(QResizeEvent* event)
{
    const bool at_end = end_in_view();
    PaneText::resizeEvent(event);
    if (at_end) {
        show_end();
    }
}

bool LogView::end_in_view() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void LogView::show_end()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogView::clear_lines()
{
    clear();
}

}  // namespace km::ui
