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

/// A picture made into the header's icon for a screen of `device_pixel_ratio`: resized with
/// the Lanczos filter to 48 × 48 pixels times the ratio (96 × 96 on a Retina screen), and
/// marked with the ratio, so that it shows 48 × 48 points large and sharp. A null image
/// stays null. Any thread.
QImage header_icon(const QImage& picture, qreal device_pixel_ratio = 1.0);

}  // namespace km::ui
