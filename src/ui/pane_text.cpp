/*
 * Sets up the look that the text panes share and works out how little height they can do with. The
 * constructor leaves no room at the left; a subclass with a column there reserves it through
 * set_left_margin(). The preferred size equals the minimum, so spare room comes from the layout.
 */
#include "ui/pane_text.h"

#include "ui/theme.h"

#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

constexpr int GAP_BEFORE_SCROLL_BAR = 8;
constexpr int MINIMUM_LINES = 3;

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
    // A bar that came and went would change the text's width and wrap its lines anew.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setStyleSheet(scroll_bar_style(BG2));
    horizontalScrollBar()->setStyleSheet(scroll_bar_style(BG2));
    setViewportMargins(0, 0, GAP_BEFORE_SCROLL_BAR, 0);
}

void PaneText::set_left_margin(int left)
{
    // The call replaces all four margins, so the gap on the right must be given again.
    setViewportMargins(left, 0, GAP_BEFORE_SCROLL_BAR, 0);
}

QSize PaneText::minimumSizeHint() const
{
    // With lines of 15 pixels, a document margin of 4 and no frame, this gives 45 + 8 = 53, plus
    // the bar's height when unwrapped.
    const int lines = MINIMUM_LINES * fontMetrics().lineSpacing();
    const int margins = 2 * int(document()->documentMargin()) + 2 * frameWidth();
    // Unwrapped lines may need the bar below them, which must not take a line's room.
    const int bar = lineWrapMode() == NoWrap ? horizontalScrollBar()->sizeHint().height() : 0;
    return {QPlainTextEdit::minimumSizeHint().width(), lines + margins + bar};
}

QSize PaneText::sizeHint() const
{
    return minimumSizeHint();
}

}  // namespace km::ui
