#pragma once

#include <QLabel>

namespace km::ui {

/// A "<" or ">" arrow of the time row's controls: a text label, DIM at rest and ACCENT while
/// the pointer is over it, that reports presses and releases of the primary mouse button.
/// Window thread only.
class ArrowLabel : public QLabel {
    Q_OBJECT
public:
    /// `arrow` is the caption, `bg` the background of the control that holds the arrow.
    ArrowLabel(const QString& arrow, const QString& bg, QWidget* parent);

    /// True while the pointer is over the arrow, as its colour shows.
    bool is_hot() const { return m_hot; }
    /// Shows the arrow in ACCENT also without the pointer, while `lit` (its control has the
    /// keyboard focus).
    void set_lit(bool lit);

Q_SIGNALS:
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void set_hot(bool hot);

    void show_colour();

    QString m_bg;
    bool m_hot = false;
    bool m_lit = false;
};

}  // namespace km::ui
