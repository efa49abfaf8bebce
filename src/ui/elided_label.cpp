/*
 * Paints a label's text shortened in the middle and offers the whole text as a tool tip. Painting
 * and tool tip both rely on shown_text(), so the tip appears exactly when the painted text is cut.
 */
#include "ui/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace km::ui {

QString ElidedLabel::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (shown_text() != text()) {
            QToolTip::showText(help->globalPos(), text(), this);
        } else {
            // Takes away a tip that is still showing, for instance after the label grew wide
            // enough.
            QToolTip::hideText();
        }
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shown_text(), foregroundRole());
}

}  // namespace km::ui
