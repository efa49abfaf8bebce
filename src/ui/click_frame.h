#pragma once

#include <QAbstractButton>

#include <functional>

namespace km::ui {

/// A panel that is a button: it holds other widgets in a layout, fills its background from
/// its palette's Window colour, and runs an action when clicked (the primary button pressed
/// and released on it, or on a child that leaves clicks to it, such as a label). Given a
/// focus policy, it shows an ACCENT ring while it has the focus, and Space or Return click
/// it. Give it a caption with set_caption for screen readers. Window thread only.
class ClickFrame : public QAbstractButton {
    Q_OBJECT
public:
    ClickFrame(QWidget* parent, std::function<void()> on_click);

    /// What a screen reader reads for it: the text it shows, in its labels.
    void set_caption(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace km::ui
