#include "ui/pane_text.h"

#include "ui/theme.h"

#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

constexpr int GAP_BEFORE_SCROLL_BAR = 8;

}  // namespace

PaneText::PaneText(QWidget* parent, const QFont& font, const QString& colour)
    : QPlainTextEdit(parent)
{
    setFont(font);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The insertion cursor takes the text colour.
    setStyleSheet(
        u"QPlainTextEdit { color: %1; background-color: %2; border: none; "
        u"selection-background-color: %3; selection-color: %1; }"_s.arg(colour, BG2, BG3));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background-color: %1; width: 12px; margin: 0px; border: none; }"
        u"QScrollBar::handle:vertical { background-color: %2; min-height: 24px; "
        u"border-radius: 4px; margin: 0px 2px; }"
        u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"_s.arg(
            BG2, BG3));
    setViewportMargins(0, 0, GAP_BEFORE_SCROLL_BAR, 0);
}

}  // namespace km::ui
