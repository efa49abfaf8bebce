#include "base/translations.h"
#include "support/sandbox.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const km::test::Sandbox sandbox;
    if (!sandbox.is_ready()) {
        return 2;
    }
    // Set here rather than by ctest: test discovery runs this program outside ctest's
    // environment, and widget tests must never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KM_TEST_SCALE_FACTOR
    // Every screen as a Retina screen is: so many device pixels to a point.
    qputenv("QT_SCALE_FACTOR", KM_TEST_SCALE_FACTOR);
#endif
    const QApplication app(argc, argv);
    km::use_language(QLocale(QLocale::English));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
