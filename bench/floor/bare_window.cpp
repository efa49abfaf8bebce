// The least a Qt window costs to appear: a QApplication and one empty QWidget of the
// program's size, shown at once.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    const QApplication app(argc, argv);
    QWidget window;
    window.resize(600, 900);
    window.show();
    return QApplication::exec();
}
