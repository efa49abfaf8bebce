/*
 * Accepts drags of local files or text and hands the dropped data to a callback, while clicks are
 * left to ClickFrame. takes() is the one test behind entering, moving and dropping, so the lit
 * edge and the accepted drop agree. light() keeps m_lit and the style sheet in step.
 */
#include "ui/drop_zone.h"

#include "ui/theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

DropZone::DropZone(QWidget* parent, std::function<void(const QMimeData&)> on_drop,
                   std::function<void()> on_click)
    : ClickFrame(parent, std::move(on_click)), m_on_drop(std::move(on_drop))
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_StyledBackground);  // the fill and the edge are the style sheet's
    light(false);
}

// The edge is there at rest too, in the fill's colour, so that nothing moves when it lights.
void DropZone::light(bool on)
{
    m_lit = on;
    // A style sheet writes the :: of a C++ namespace as --. Naming the class keeps the fill and
    // edge off child widgets of other types.
    setStyleSheet(
        u"km--ui--DropZone { background-color: %1; border: 2px %2 %3; "
        u"border-radius: 4px; }"_s.arg(BG2, on ? u"dashed"_s : u"solid"_s, on ? ACCENT : BG2));
}

bool DropZone::takes(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    // One local file among several addresses is enough. A web link alone counts only if the data
    // also carries text.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
        return true;
    }
    return data.hasText();
}

void DropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (takes(*event->mimeData())) {
        event->acceptProposedAction();
        light(true);
    }
}

void DropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    ClickFrame::dragLeaveEvent(event);
    light(false);
}

void DropZone::dragMoveEvent(QDragMoveEvent* event)
{
    if (takes(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void DropZone::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the edge has to be put out here, and before the
    // callback runs.
    light(false);
    if (!takes(*event->mimeData())) {
        return;
    }
    event->acceptProposedAction();
    if (m_on_drop) {
        m_on_drop(*event->mimeData());
    }
}

}  // namespace km::ui
