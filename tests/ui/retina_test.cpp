// The window on a screen of device pixel ratio 2 (this program's screens all are).

#include "app_fixture.h"
#include "support/qt_printers.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

TEST_F(AppTest, header_icon_has_a_pixel_for_each_of_the_screens)
{
    ASSERT_EQ(root.devicePixelRatio(), 2.0);
    poll();
    auto* label = find<QLabel>(u"headerIcon"_s);
    ASSERT_NE(label, nullptr);
    const QPixmap icon = label->pixmap();
    EXPECT_EQ(icon.size(), QSize(96, 96));
    EXPECT_EQ(icon.devicePixelRatio(), 2.0);
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(48, 48));
    EXPECT_EQ(label->size(), QSize(48, 48));
}

}  // namespace
}  // namespace km::test
