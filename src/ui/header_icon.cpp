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

QImage header_icon(const QImage& picture)
{
    return lanczos_resize(picture, {HEADER_ICON_SIDE, HEADER_ICON_SIDE});
}

}  // namespace km::ui
