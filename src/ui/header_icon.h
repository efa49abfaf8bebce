#pragma once

#include <QImage>
#include <QString>

namespace km::ui {

/// The side of the header's icon, in pixels.
inline constexpr int HEADER_ICON_SIDE = 48;

/// The header icon's file: "Orlo.png" in the program's resource folder.
QString header_icon_path();

/// The picture in an image file, as it is; a null image when the file is missing or cannot
/// be read as a picture. Window thread.
QImage read_icon_image(const QString& path);

/// A picture made into the header's icon: resized to 48 × 48 with the Lanczos filter. A null
/// image stays null.
QImage header_icon(const QImage& picture);

}  // namespace km::ui
