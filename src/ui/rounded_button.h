#pragma once

#include "ui/theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QString>

#include <functional>

namespace km::ui {

/// How a RoundedButton looks; every field has the window's default.
struct RoundedButtonOptions {
    QString bg = BG3;          ///< base fill
    QString fg = TEXT;         ///< caption colour
    QString hover_bg = HOVER;  ///< fill while the pointer is over it
    QFont font = make_font(FONT_UI, 12);
    int padx = 18;
    int pady = 9;
    int radius = 8;
    int char_width = 0;           ///< width in characters; 0: the caption's own
    QString focus_ring = ACCENT;  ///< the ring inside it while it has the focus
};

/// A push button that paints itself: rounded corners and its own fills for the normal,
/// hover, pressed and disabled looks. Clicks, Space, the focus, the enabled state and what a
/// screen reader hears are QAbstractButton's; beside them, Return clicks too, and a press
/// is cancelled for good once the pointer leaves the button, so a click counts only when
/// the primary button is pressed and released on it without leaving in between. It has a
/// fixed size taken from its caption's length, and the corners show what lies behind it.
/// Tab reaches it (where the platform lets Tab reach buttons), and a ring shows that it has
/// the focus (not when the window merely gave it the focus on opening). Window thread only.
class RoundedButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int CHAR_W = 8;   ///< pixels per character of caption
    static constexpr int LINE_H = 16;  ///< pixels of caption height

    /// `command` runs after each click, once the button shows its normal look.
    RoundedButton(QWidget* parent, const QString& text, std::function<void()> command = {},
                  const RoundedButtonOptions& options = {});

    QSize sizeHint() const override;

    /// The colour a fraction `t` of the way from `from` to `to`, each channel truncated, as
    /// lower-case "#rrggbb". Colours are "#rrggbb" in either case (or any name a QColor reads;
    /// an unreadable one counts as black).
    static QString _mix(const QString& from, const QString& to, double t);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pointer_moved_to(bool inside);

    QString m_bg;
    QString m_fg;
    QString m_hov_bg;
    QString m_focus_ring;
    int m_radius = 8;
    bool m_hover_look = false;      ///< the pointer came over it and no click has come since
    bool m_pointer_inside = false;  ///< as far as the events tell
    bool m_left_since_press = false;
};

}  // namespace km::ui
