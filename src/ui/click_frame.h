#pragma once

#include <QFrame>

#include <functional>

namespace km::ui {

/// A frame that runs an action when clicked: the primary button pressed and released on it,
/// or on a child that leaves clicks to it (such as a label). Given a focus policy, it shows
/// an ACCENT ring while it has the focus, and Space or Return run the action too. Window
/// thread only.
class ClickFrame : public QFrame {
    Q_OBJECT
public:
    ClickFrame(QWidget* parent, std::function<void()> on_click);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_on_click;
    bool m_pressed = false;
};

}  // namespace km::ui
