#include "ui/rounded_button.h"

#include "base/code_points.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

const QString& disabled_grey()
{
    static const QString grey = u"#888888"_s;
    return grey;
}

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
    : QWidget(parent),
      m_bg(options.bg),
      m_fg(options.fg),
      m_hov_bg(options.hover_bg),
      m_focus_ring(options.focus_ring),
      m_text(text),
      m_cmd(std::move(command)),
      m_font(options.font),
      m_radius(options.radius),
      m_enabled(options.state == u"normal"),
      m_bw(width_for(text, options)),
      m_bh(LINE_H + 2 * options.pady)
{
    setFixedSize(m_bw, m_bh);
    setFont(m_font);
    setAccessibleName(m_text);
    follow_enabled_state();
}

void RoundedButton::configure(const QString& state)
{
    if (state == u"disabled") {
        m_enabled = false;
        // A press begun before disabling must not click once the button is enabled again.
        m_pressed = false;
    } else if (state == u"normal") {
        m_enabled = true;
    } else {
        return;
    }
    follow_enabled_state();
    _draw();
}

// As Qt's own buttons: Tab reaches an enabled one, a click does not take the focus, and a
// disabled one passes the focus on.
void RoundedButton::follow_enabled_state()
{
    setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_enabled ? Qt::TabFocus : Qt::NoFocus);
    if (!m_enabled && hasFocus()) {
        focusNextChild();
    }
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

void RoundedButton::_draw(std::optional<QString> fill)
{
    m_fill = std::move(fill);
    update();
}

void RoundedButton::paintEvent(QPaintEvent* /*event*/)
{
    const QString fill = m_fill.value_or(m_enabled ? m_bg : _mix(m_bg, disabled_grey(), 0.35));
    const QString caption = m_enabled ? m_fg : _mix(m_fg, disabled_grey(), 0.5);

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

    if (hasFocus() && m_keyboard_focus) {
        constexpr qreal inset = 2;
        painter.setPen(QPen(QColor::fromString(m_focus_ring), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r - inset,
                                r - inset);
    }

    painter.setPen(QColor::fromString(caption));
    painter.setFont(m_font);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void RoundedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_hovered = true;
    on_press();
}

void RoundedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pointer_moved_to(rect().contains(event->position().toPoint()));
    on_release();
}

// While a button is held Qt keeps the pointer's enter and leave events back until the
// release, so crossing the edge is read from the moves instead.
void RoundedButton::mouseMoveEvent(QMouseEvent* event)
{
    pointer_moved_to(rect().contains(event->position().toPoint()));
}

void RoundedButton::enterEvent(QEnterEvent* /*event*/)
{
    pointer_moved_to(true);
}

void RoundedButton::leaveEvent(QEvent* /*event*/)
{
    pointer_moved_to(false);
}

// Space presses and clicks on its release, Return clicks at once, as on Qt's own buttons.
void RoundedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((event->key() != Qt::Key_Space && !enter) || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        on_press();
        if (enter) {
            on_release();
        }
    }
}

void RoundedButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        on_release();
    }
}

// The ring shows where a person put the focus, not where the window put it on being shown:
// the focus a window gets back on being raised keeps the look it had.
void RoundedButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        m_keyboard_focus = true;
    }
    update();
}

void RoundedButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        m_keyboard_focus = false;
    }
    if (m_pressed) {
        m_pressed = false;
        _draw();
    }
    update();
}

void RoundedButton::pointer_moved_to(bool inside)
{
    if (inside == m_hovered) {
        return;
    }
    m_hovered = inside;
    if (inside) {
        on_enter();
    } else {
        on_leave();
    }
}

void RoundedButton::on_press()
{
    if (!m_enabled) {
        return;
    }
    m_pressed = true;
    _draw(_mix(m_bg, u"#000000"_s, 0.25));
}

void RoundedButton::on_release()
{
    if (!m_enabled || !m_pressed) {
        return;
    }
    m_pressed = false;
    _draw(m_bg);
    if (m_cmd) {
        m_cmd();
    }
}

void RoundedButton::on_enter()
{
    if (m_enabled) {
        _draw(m_hov_bg);
    }
}

void RoundedButton::on_leave()
{
    m_pressed = false;
    _draw();
}

}  // namespace km::ui
