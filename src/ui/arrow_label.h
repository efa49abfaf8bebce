#pragma once

#include <QAbstractButton>
#include <QString>

namespace km::ui {

/// A "<" or ">" arrow of the time row's controls: a button drawn as its bare caption, DIM at
/// rest and ACCENT while the pointer is over it. A press holds until the primary mouse
/// button is released, wherever the pointer is by then, so that `pressed` and `released`
/// frame a hold-to-repeat; a screen reader's press is a short hold. The focus stays with the
/// control that holds it. Window thread only.
class ArrowLabel : public QAbstractButton {
    Q_OBJECT
public:
    /// `arrow` is the caption, `bg` the background of the control that holds the arrow.
    ArrowLabel(const QString& arrow, const QString& bg, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// True while the pointer is over the arrow, as its colour shows.
    bool is_hot() const { return m_hot; }
    /// Shows the arrow in ACCENT also without the pointer, while `lit` (its control has the
    /// keyboard focus).
    void set_lit(bool lit);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void set_hot(bool hot);

    QString m_bg;
    bool m_hot = false;
    bool m_lit = false;
};

}  // namespace km::ui
