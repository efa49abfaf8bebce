#include "ui/tick_check_box.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace km::ui {

TickCheckBox::TickCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

QRect TickCheckBox::indicator_rect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
}

void TickCheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    if (!isChecked()) {
        return;
    }
    // Style sheets give an indicator an image or a fill, never a drawn mark; the tick is
    // drawn here, so it stays sharp at every scale.
    const QRectF box = indicator_rect();
    QPainterPath tick;
    tick.moveTo(box.x() + 0.22 * box.width(), box.y() + 0.52 * box.height());
    tick.lineTo(box.x() + 0.42 * box.width(), box.y() + 0.72 * box.height());
    tick.lineTo(box.x() + 0.78 * box.width(), box.y() + 0.30 * box.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromString(ACCENT), std::max(1.5, box.width() / 7.0), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}

}  // namespace km::ui
