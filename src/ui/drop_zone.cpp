#include "ui/drop_zone.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace km::ui {

DropZone::DropZone(QWidget* parent, std::function<void(const QMimeData&)> on_drop,
                   std::function<void()> on_click)
    : ClickFrame(parent, std::move(on_click)), m_on_drop(std::move(on_drop))
{
    setAcceptDrops(true);
}

bool DropZone::takes(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
        return true;
    }
    return data.hasText();
}

void DropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (takes(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void DropZone::dragMoveEvent(QDragMoveEvent* event)
{
    if (takes(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void DropZone::dropEvent(QDropEvent* event)
{
    if (!takes(*event->mimeData())) {
        return;
    }
    event->acceptProposedAction();
    if (m_on_drop) {
        m_on_drop(*event->mimeData());
    }
}

}  // namespace km::ui
