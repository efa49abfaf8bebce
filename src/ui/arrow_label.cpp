#include "ui/arrow_label.h"

#include "ui/button_helpers.h"
#include "ui/theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

ArrowLabel::ArrowLabel(const QString& arrow, const QString& bg, QWidget* parent)
    : QAbstractButton(parent), m_bg(bg)
{
    set_plain_text(*this, arrow);
    setFont(make_font(FONT_UI, 10));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// As a label of the caption alone, without margins.
QSize ArrowLabel::sizeHint() const
{
    return QFontMetrics(font()).size(Qt::TextSingleLine, text());
}

QSize ArrowLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ArrowLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromString(m_bg));
    painter.setPen(QColor::fromString(m_hot || m_lit ? ACCENT : DIM));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// A held arrow stays down when the pointer slides off it: the repeat runs until the release.
bool ArrowLabel::hitButton(const QPoint& pos) const
{
    return isDown() || QAbstractButton::hitButton(pos);
}

void ArrowLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        set_hot(true);
    }
    QAbstractButton::mousePressEvent(event);
}

void ArrowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        set_hot(rect().contains(event->position().toPoint()));
    }
}

// While a button is held Qt keeps the pointer's enter and leave events back until the
// release, so the colour follows the pointer from here instead.
void ArrowLabel::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    set_hot(rect().contains(event->position().toPoint()));
}

void ArrowLabel::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    set_hot(true);
}

void ArrowLabel::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    set_hot(false);
}

void ArrowLabel::set_hot(bool hot)
{
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void ArrowLabel::set_lit(bool lit)
{
    m_lit = lit;
    update();
}

}  // namespace km::ui
