#pragma once

#include "ui/theme.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace km::ui {

/// How a RoundedButton looks and behaves; every field has the window's default.
struct RoundedButtonOptions {
    QString bg = BG3;                              ///< base fill
    QString fg = TEXT;                             ///< caption colour
    QString hover_bg = QStringLiteral("#4A4A4A");  ///< fill while the pointer is over it
    QFont font = make_font(FONT_UI, 12);
    int padx = 18;
    int pady = 9;
    int radius = 8;
    int char_width = 0;                        ///< width in characters; 0: the caption's own
    QString state = QStringLiteral("normal");  ///< any other state makes it disabled
    QString focus_ring = ACCENT;               ///< the ring inside it while it has the focus
};

/// A push button that paints itself: rounded corners, its own fills for the normal, hover,
/// pressed and disabled looks, and a click that counts only when the primary button is
/// pressed and released on it without the pointer leaving in between. It has a fixed size
/// taken from its caption's length, and the corners show what lies behind it. Tab reaches it
/// (where the platform lets Tab reach buttons), a ring shows that it has the focus (not when
/// the window merely gave it the focus on opening), and Space or Return then press it.
/// Window thread only.
class RoundedButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int CHAR_W = 8;   ///< pixels per character of caption
    static constexpr int LINE_H = 16;  ///< pixels of caption height

    /// `command` runs after each completed click, once the button shows its normal look.
    RoundedButton(QWidget* parent, const QString& text, std::function<void()> command = {},
                  const RoundedButtonOptions& options = {});

    /// "disabled" disables the button and "normal" enables it, each redrawing it with its
    /// normal or disabled look at once; any other state is ignored.
    void configure(const QString& state);
    void config(const QString& state) { configure(state); }

    bool is_enabled() const { return m_enabled; }
    const QString& text() const { return m_text; }

    /// The colour a fraction `t` of the way from `from` to `to`, each channel truncated, as
    /// lower-case "#rrggbb". Colours are "#rrggbb" in either case (or any name a QColor reads;
    /// an unreadable one counts as black).
    static QString _mix(const QString& from, const QString& to, double t);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void _draw(std::optional<QString> fill = std::nullopt);
    void on_press();
    void on_release();
    void on_enter();
    void on_leave();
    void pointer_moved_to(bool inside);
    void follow_enabled_state();

    QString m_bg;
    QString m_fg;
    QString m_hov_bg;
    QString m_focus_ring;
    QString m_text;
    std::function<void()> m_cmd;
    QFont m_font;
    int m_radius = 8;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_keyboard_focus = false;  ///< the focus came from Tab, a shortcut or the program
    std::optional<QString> m_fill;  ///< the fill of the last look drawn; none for the plain look
    int m_bw = 0;
    int m_bh = 0;
};

}  // namespace km::ui
