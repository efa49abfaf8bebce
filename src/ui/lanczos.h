#pragma once

#include <QImage>
#include <QSize>

namespace km::ui {

/// The image resampled to `size` with a Lanczos-3 filter, each pass weighing the source
/// pixels within three (scaled) pixels of the target's centre, with alpha premultiplied so
/// that transparent edges keep their colour. Gives a null image for a null source or an
/// empty size. Pure; any thread.
QImage lanczos_resize(const QImage& source, QSize size);

}  // namespace km::ui
