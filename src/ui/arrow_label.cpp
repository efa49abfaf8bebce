#include "ui/arrow_label.h"

#include "ui/theme.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

ArrowLabel::ArrowLabel(const QString& arrow, const QString& bg, QWidget* parent)
    : QLabel(arrow, parent), m_bg(bg)
{
    setFont(make_font(FONT_UI, 10));
    setCursor(Qt::PointingHandCursor);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(label_style(DIM, m_bg));
}

void ArrowLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    set_hot(true);
    Q_EMIT pressed();
}

void ArrowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    set_hot(rect().contains(event->position().toPoint()));
    Q_EMIT released();
}

// While a button is held Qt keeps the pointer's enter and leave events back until the
// release, so the colour follows the pointer from here instead.
void ArrowLabel::mouseMoveEvent(QMouseEvent* event)
{
    set_hot(rect().contains(event->position().toPoint()));
}

void ArrowLabel::enterEvent(QEnterEvent* /*event*/)
{
    set_hot(true);
}

void ArrowLabel::leaveEvent(QEvent* /*event*/)
{
    set_hot(false);
}

void ArrowLabel::set_hot(bool hot)
{
    if (hot == m_hot) {
        return;
    }
    m_hot = hot;
    show_colour();
}

void ArrowLabel::set_lit(bool lit)
{
    m_lit = lit;
    show_colour();
}

void ArrowLabel::show_colour()
{
    setStyleSheet(label_style(m_hot || m_lit ? ACCENT : DIM, m_bg));
}

}  // namespace km::ui
