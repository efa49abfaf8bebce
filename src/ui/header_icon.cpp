/*
 * Finds, reads and scales the picture for the window's header, as three separate steps that the
 * caller chains.
 */
#include "ui/header_icon.h"

#include "base/resource_path.h"
#include "ui/lanczos.h"

#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

QString header_icon_path()
{
    return resource_path(u"Orlo.png"_s);
}

QImage read_icon_image(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

QImage header_icon(const QImage& picture, qreal device_pixel_ratio)
{
    // Rounded to whole device pixels: a ratio of 1.25 gives 60, and 1.5 gives 72.
    const int side = qRound(HEADER_ICON_SIDE * device_pixel_ratio);
    QImage icon = lanczos_resize(picture, {side, side});
    icon.setDevicePixelRatio(device_pixel_ratio);
    return icon;
}

}  // namespace km::ui
