/*
 * Checks which fonts and colours the window gets. The font tests register the substitutions once,
 * then compare what Qt really shows with the first installed family of a list, and paint an emoji
 * to look for coloured pixels. The colour test first checks the contrast measure on known pairs
 * and then holds the pairs of the theme's table to 4.5.
 */
#include "ui/theme.h"

#include "support/qt_printers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

// Qt names a family that two foundries install as "Nimbus Sans [urw]".
QString without_foundry(const QString& family)
{
    // Keeps what stands before the first " [", so "Nimbus Sans [urw]" gives "Nimbus Sans"; a name
    // without a bracket comes back whole.
    return family.section(u" ["_s, 0, 0);
}

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { register_font_substitutions(); }
};

// Each family of the window is shown in itself when installed, else in its closest stand-in.
TEST_F(Fonts, missing_families_fall_back_to_close_ones)
{
    const struct {
        QString family;
        QStringList stand_ins;
        bool fixed_pitch;
    } cases[] = {
        {FONT_UI, {u"Didact Gothic"_s, u"URW Gothic"_s, u"DejaVu Sans"_s}, false},
        {FONT_MONO, {u"Menlo"_s, u"DejaVu Sans Mono"_s}, true},
        {u"SF Pro"_s, {u"Helvetica Neue"_s, u"Nimbus Sans"_s, u"DejaVu Sans"_s}, false},
        {u"SF Pro Text"_s, {u"Helvetica Neue"_s, u"Nimbus Sans"_s, u"DejaVu Sans"_s}, false},
        {u"Helvetica"_s, {u"Nimbus Sans"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        QString expected = c.family;
        if (!QFontDatabase::hasFamily(c.family)) {
            const auto installed =
                std::find_if(c.stand_ins.begin(), c.stand_ins.end(), &QFontDatabase::hasFamily);
            if (installed == c.stand_ins.end()) {
                GTEST_SKIP() << "none of the stand-ins is installed";
            }
            expected = *installed;
        }
        const QFontInfo shown(make_font(c.family, 12));
        EXPECT_EQ(without_foundry(shown.family()), expected);
        EXPECT_EQ(shown.fixedPitch(), c.fixed_pitch);
    }
}

TEST_F(Fonts, emoji_show_in_colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // White on black mixes to greys, whose saturation is 0, so a value above 100 of 255 asks for a
    // clearly coloured glyph.
    image.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&image);
        painter.setFont(make_font(FONT_UI, 32));
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, u"🎲"_s);
    }
    bool coloured = false;
    for (int y = 0; y < image.height() && !coloured; ++y) {
        for (int x = 0; x < image.width() && !coloured; ++x) {
            coloured = image.pixelColor(x, y).hsvSaturation() > 100;
        }
    }
    EXPECT_TRUE(coloured) << "the emoji came out without colour";
}

TEST(Theme, every_text_reads_at_least_at_4_5_to_1_against_its_fill)
{
    // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrast_ratio(u"#000000"_s, u"#FFFFFF"_s), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(u"#444444"_s, u"#1B1B1B"_s), 1.77, 0.01);  // the old time row
    for (const ColourPair& pair : text_colour_pairs()) {
        EXPECT_GE(contrast_ratio(pair.fg, pair.bg), 4.5)
            << pair.use.toStdString() << ": " << pair.fg.toStdString() << " on "
            << pair.bg.toStdString();
    }
}

}  // namespace
}  // namespace km::ui
