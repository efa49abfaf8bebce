/*
 * Checks the resizing filter by properties that hold for a good result instead of by stored
 * pictures: flat colours stay flat, detail averages out, gradients stay ordered and transparency
 * does not tint. The header icon tests then cover its size at several pixel ratios and the null
 * image given for bad input.
 */
#include "ui/lanczos.h"
#include "ui/header_icon.h"

#include "support/test_environment.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(Lanczos, a_plain_colour_stays_that_colour_at_any_size)
{
    const QColor colour(0xFD, 0xC4, 0x00);
    // From 12 by 10 these shrink both ways, enlarge both ways, and shrink unevenly. Exact equality
    // requires the filter's weights to add up to one at the edges as well.
    for (const QSize size : {QSize(3, 3), QSize(48, 48), QSize(7, 2)}) {
        const QImage resized = lanczos_resize(filled({12, 10}, colour), size);
        ASSERT_EQ(resized.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                EXPECT_EQ(resized.pixelColor(x, y), colour) << x << "," << y;
            }
        }
    }
}

TEST(Lanczos, shrinking_averages_fine_detail_and_keeps_a_gradient_in_order)
{
    // Black and white columns side by side become grey at half the width, away from the
    // edges, where the filter sees only one side.
    QImage stripes(16, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 4; ++y) {
            stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
        }
    }
    const QImage grey = lanczos_resize(stripes, {8, 2});
    // Leaves out two columns at each side of the eight.
    for (int x = 2; x < 6; ++x) {
        EXPECT_NEAR(grey.pixelColor(x, 1).red(), 128, 8) << x;
    }

    QImage ramp(16, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x) {
        ramp.setPixelColor(x, 0, QColor(x * 16, x * 16, x * 16));
    }
    // A ratio of 3.2 source pixels to one, so the filter's windows do not line up with whole
    // pixels.
    const QImage small = lanczos_resize(ramp, {5, 1});
    for (int x = 1; x < 5; ++x) {
        EXPECT_GT(small.pixelColor(x, 0).red(), small.pixelColor(x - 1, 0).red()) << x;
    }
}

TEST(Lanczos, transparent_pixels_do_not_darken_their_neighbours)
{
    QImage half(8, 8, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            half.setPixelColor(x, y, Qt::white);
        }
    }
    const QImage resized = lanczos_resize(half, {4, 4});
    // Column 1 covers source columns 2 and 3, right beside the transparent half. Qt::transparent
    // is black with zero alpha, so averaging colours without weighting them by alpha would pull
    // red well below 250.
    const QColor edge = resized.pixelColor(1, 2);
    ASSERT_GT(edge.alpha(), 0);
    EXPECT_GE(edge.red(), 250);  // white, however transparent
}

TEST(HeaderIcon, a_picture_becomes_48_square_and_a_bad_file_gives_none)
{
    EXPECT_EQ(header_icon(filled({256, 256}, Qt::red)).size(), QSize(48, 48));
    EXPECT_TRUE(header_icon(QImage()).isNull());
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        const QImage icon = header_icon(filled({256, 256}, Qt::red), ratio);
        // At ratio 1.5 the image has 72 real pixels a side but still takes up 48 in the layout.
        EXPECT_EQ(icon.size(), QSize(48, 48) * ratio);
        EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(48, 48)) << ratio;
    }

    const QTemporaryDir dir;
    EXPECT_TRUE(read_icon_image(dir.filePath(u"missing.png"_s)).isNull());
    test::write_file(dir.filePath(u"broken.png"_s), "not a picture");
    EXPECT_TRUE(read_icon_image(dir.filePath(u"broken.png"_s)).isNull());
}

}  // namespace
}  // namespace km::ui
