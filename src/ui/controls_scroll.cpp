#include "ui/controls_scroll.h"

#include "ui/theme.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace km::ui {

namespace {

// Low enough that the panes keep their room in the smallest window.
constexpr int MINIMUM_HEIGHT = 120;

}  // namespace

ControlsScroll::ControlsScroll(QWidget* column, const QString& bg, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);  // its controls take the focus, one by one
    // Never taller than the column: the panes take every pixel beyond it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    verticalScrollBar()->setStyleSheet(scroll_bar_style(bg));
    setWidget(column);
    // The window's own background shows through (setWidget fills the column).
    viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
}

QSize ControlsScroll::sizeHint() const
{
    const QWidget* column = widget();
    // A wrapped path makes the column taller the narrower it is.
    const int height = column->hasHeightForWidth() && width() > 0 ? column->heightForWidth(width())
                                                                  : column->sizeHint().height();
    return {std::max(minimum_width(), column->sizeHint().width()), height};
}

QSize ControlsScroll::minimumSizeHint() const
{
    return {minimum_width(), MINIMUM_HEIGHT};
}

int ControlsScroll::minimum_width() const
{
    return widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width();
}

bool ControlsScroll::eventFilter(QObject* watched, QEvent* event)
{
    // A row shown, hidden or filled changes what the column needs; the window's layout must
    // ask again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ControlsScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (event->oldSize().width() != width() && widget()->hasHeightForWidth()) {
        updateGeometry();
    }
}

}  // namespace km::ui
