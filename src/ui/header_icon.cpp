#include "ui/header_icon.h"

#include "ui/lanczos.h"

#include <QImageReader>

namespace km::ui {

QImage read_icon_image(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

QImage header_icon(const QImage& picture)
{
    return lanczos_resize(picture, {HEADER_ICON_SIDE, HEADER_ICON_SIDE});
}

}  // namespace km::ui
