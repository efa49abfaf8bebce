#pragma once

#include <QScrollArea>

namespace km::ui {

/// The window's controls above the panes, in a column that scrolls up and down when the
/// window is too low to show it whole, and never sideways: it is always as wide as its
/// widest control needs, with room for its scroll bar. It asks for the column's whole height,
/// so that the panes below take only what is left once every control fits. Window thread
/// only.
class ControlsScroll : public QScrollArea {
    Q_OBJECT
public:
    /// Shows `column`, whose parent it becomes, on a `bg` background.
    ControlsScroll(QWidget* column, const QString& bg, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int minimum_width() const;
};

}  // namespace km::ui
