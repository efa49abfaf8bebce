#include "ui/click_frame.h"

#include "ui/button_helpers.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace km::ui {

ClickFrame::ClickFrame(QWidget* parent, std::function<void()> on_click) : QAbstractButton(parent)
{
    // A panel, not a push button: it takes the focus only when asked to, keeps to its
    // layout's size and shows the window's colours.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    if (on_click) {
        connect(this, &QAbstractButton::clicked, this, std::move(on_click));
    }
}

void ClickFrame::set_caption(const QString& text)
{
    set_plain_text(*this, text);
}

// The background is the palette's, filled by Qt; its children draw the rest.
void ClickFrame::paintEvent(QPaintEvent* /*event*/)
{
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QColor::fromString(ACCENT));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ClickFrame::keyPressEvent(QKeyEvent* event)
{
    if (!take_press_key(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

}  // namespace km::ui
