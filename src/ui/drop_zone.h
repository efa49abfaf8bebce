#pragma once

#include "ui/click_frame.h"

#include <functional>

class QMimeData;

namespace km::ui {

/// A frame that takes files and text dropped on it or on any of its children, and runs an
/// action when clicked. While something it would take is dragged over it, its edge lights up
/// in the accent colour. Window thread only.
class DropZone : public ClickFrame {
    Q_OBJECT
public:
    /// `on_drop` gets the data of each drop of local files or text; `on_click` each click.
    DropZone(QWidget* parent, std::function<void(const QMimeData&)> on_drop,
             std::function<void()> on_click = {});

    /// Whether a drop of this data would be taken.
    static bool takes(const QMimeData& data);

    /// Whether a drag that it would take is over it now.
    bool lit() const { return m_lit; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void light(bool on);

    std::function<void(const QMimeData&)> m_on_drop;
    bool m_lit = false;
};

}  // namespace km::ui
