#include "ui/click_frame.h"

#include <QMouseEvent>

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

}  // namespace km::ui
