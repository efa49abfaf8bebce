// The least a Qt command-line program costs to start: a QCoreApplication that prints one line
// and ends, as `kestrine-mockup --version` does.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    std::puts("bare 0.0.0");
    return 0;
}
