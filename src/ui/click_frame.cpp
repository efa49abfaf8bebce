#include "ui/click_frame.h"

#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace km::ui {

ClickFrame::ClickFrame(QWidget* parent, std::function<void()> on_click)
    : QFrame(parent), m_on_click(std::move(on_click))
{
}

void ClickFrame::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ClickFrame::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked && m_on_click) {
        m_on_click();
    }
}

void ClickFrame::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !event->isAutoRepeat() && m_on_click) {
        m_on_click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ClickFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QColor::fromString(ACCENT));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ClickFrame::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void ClickFrame::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

}  // namespace km::ui
