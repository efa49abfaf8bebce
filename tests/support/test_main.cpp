#include "base/translations.h"
#include "support/sandbox.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const km::test::Sandbox sandbox;
    if (!sandbox.is_ready()) {
        return 2;
    }
    const QCoreApplication app(argc, argv);
    km::use_language(QLocale(QLocale::English));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
