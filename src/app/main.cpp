#include <QCoreApplication>
#include <QTextStream>

// The window arrives with the desktop subsystem; until then the program only says so.
int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream(stdout) << QStringLiteral(
        "kestrine mockup: the window is not built yet. Run `make test` to check the "
        "playlist and name functions.\n");
    return 0;
}
