#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test runs against temporary folders: the user's home, settings, volumes and API keys
// are never touched, and nothing can reach a real AI service.
int main(int argc, char* argv[])
{
    const QTemporaryDir sandbox;
    if (!sandbox.isValid()) {
        return 2;
    }
    const QByteArray home = QDir(sandbox.path()).filePath(QStringLiteral("home")).toUtf8();
    const QByteArray volumes = QDir(sandbox.path()).filePath(QStringLiteral("Volumes")).toUtf8();
    QDir().mkpath(QString::fromUtf8(home));
    QDir().mkpath(QString::fromUtf8(volumes));
    qputenv("HOME", home);
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", volumes);
    qunsetenv("ANTHROPIC_API_KEY");
    qunsetenv("GEMINI_API_KEY");
    // Test servers listen on loopback; a proxy from the developer's shell must not intercept.
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY",
                              "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        qunsetenv(proxy);
    }

    const QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
