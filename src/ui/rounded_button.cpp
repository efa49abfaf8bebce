#include "ui/rounded_button.h"

#include "base/code_points.h"
#include "ui/button_helpers.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

int mixed_channel(int from, int to, double t)
{
    return std::clamp(static_cast<int>(from + (to - from) * t), 0, 255);
}

int width_for(const QString& text, const RoundedButtonOptions& options)
{
    const qsizetype chars = options.char_width > 0 ? options.char_width : code_point_count(text);
    return static_cast<int>(chars) * RoundedButton::CHAR_W + 2 * options.padx;
}

}  // namespace

RoundedButton::RoundedButton(QWidget* parent, const QString& text, std::function<void()> command,
                             const RoundedButtonOptions& options)
    : QAbstractButton(parent),
      m_bg(options.bg),
      m_fg(options.fg),
      m_hov_bg(options.hover_bg),
      m_focus_ring(options.focus_ring),
      m_radius(options.radius)
{
    set_plain_text(*this, text);
    setFont(options.font);
    setFixedSize(width_for(text, options), LINE_H + 2 * options.pady);
    setCursor(Qt::PointingHandCursor);  // Qt shows none over a disabled widget
    // Tab reaches it, and a click gives it the focus it then shows, so that Return and Space
    // press what was pressed last rather than whatever the window's focus rested on.
    setFocusPolicy(Qt::StrongFocus);
    // The release ends the hover look before any click handler runs.
    connect(this, &QAbstractButton::released, this, [this] {
        m_hover_look = false;
        update();
    });
    if (command) {
        connect(this, &QAbstractButton::clicked, this, std::move(command));
    }
}

QSize RoundedButton::sizeHint() const
{
    return minimumSize();
}

QString RoundedButton::_mix(const QString& from, const QString& to, double t)
{
    const QColor a = QColor::fromString(from);
    const QColor b = QColor::fromString(to);
    const auto channel = [t](const QColor& c1, const QColor& c2, int (QColor::*part)() const) {
        return mixed_channel(c1.isValid() ? (c1.*part)() : 0, c2.isValid() ? (c2.*part)() : 0, t);
    };
    return u"#%1%2%3"_s.arg(channel(a, b, &QColor::red), 2, 16, QChar(u'0'))
        .arg(channel(a, b, &QColor::green), 2, 16, QChar(u'0'))
        .arg(channel(a, b, &QColor::blue), 2, 16, QChar(u'0'));
}

void RoundedButton::paintEvent(QPaintEvent* /*event*/)
{
    QString fill = m_bg;
    QString caption = m_fg;
    if (!isEnabled()) {
        fill = _mix(m_bg, DISABLED, 0.35);
        caption = _mix(m_fg, DISABLED, 0.5);
    } else if (isDown()) {
        fill = _mix(m_bg, SHADE, 0.25);
    } else if (m_hover_look) {
        fill = m_hov_bg;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromString(fill));

    const qreal w = width();
    const qreal h = height();
    const qreal r = m_radius;
    const qreal d = 2 * r;
    constexpr int quarter = 90 * 16;  // QPainter counts angles in sixteenths of a degree
    painter.drawPie(QRectF(0, 0, d, d), 1 * quarter, quarter);
    painter.drawPie(QRectF(w - d, 0, d, d), 0 * quarter, quarter);
    painter.drawPie(QRectF(0, h - d, d, d), 2 * quarter, quarter);
    painter.drawPie(QRectF(w - d, h - d, d, d), 3 * quarter, quarter);
    painter.drawRect(QRectF(r, 0, w - d, h));
    painter.drawRect(QRectF(0, r, w, h - d));

    if (hasFocus()) {
        constexpr qreal inset = 2;
        painter.setPen(QPen(QColor::fromString(m_focus_ring), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r - inset,
                                r - inset);
    }

    painter.setPen(QColor::fromString(caption));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Once the pointer has left during a press, coming back does not take the press up again.
bool RoundedButton::hitButton(const QPoint& pos) const
{
    return !m_left_since_press && QAbstractButton::hitButton(pos);
}

void RoundedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_left_since_press = false;
        m_pointer_inside = true;
    }
    QAbstractButton::mousePressEvent(event);
}

// While a button is held Qt keeps the pointer's enter and leave events back until the
// release, so crossing the edge is read from the moves instead.
void RoundedButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside && isDown()) {
        m_left_since_press = true;
    }
    QAbstractButton::mouseMoveEvent(event);
    pointer_moved_to(inside);
}

void RoundedButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    pointer_moved_to(true);
}

void RoundedButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (isDown()) {
        m_left_since_press = true;
        setDown(false);
    }
    pointer_moved_to(false);
}

void RoundedButton::pointer_moved_to(bool inside)
{
    if (inside == m_pointer_inside) {
        return;
    }
    m_pointer_inside = inside;
    m_hover_look = inside && isEnabled();
    update();
}

void RoundedButton::keyPressEvent(QKeyEvent* event)
{
    if (!take_press_key(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

// Every focus shows: a ring the window put on being shown is where Return and Space act too.
void RoundedButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void RoundedButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

// Enabling or disabling shows the plain look at once, also under the pointer.
void RoundedButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_hover_look = false;
        update();
    }
}

}  // namespace km::ui
