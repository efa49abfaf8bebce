// The least a Qt window of this program's kind costs to appear: a QApplication and one
// window of the program's size holding one label in the window's font with one emoji, as
// the real window's first paint shows text in that font and an emoji beside it, shown at
// once. The font is found through the same substitutions the window registers.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    const QApplication app(argc, argv);
    QFont::insertSubstitutions(u"Century Gothic"_s, {u"Didact Gothic"_s, u"URW Gothic"_s,
                                                     u"DejaVu Sans"_s, u"Noto Color Emoji"_s});
    QFont font(u"Century Gothic"_s);
    font.setPixelSize(14);
    QWidget window;
    window.resize(600, 900);
    QLabel label(u"kestrine mockup 🎧"_s, &window);
    label.setFont(font);
    QVBoxLayout layout(&window);
    layout.addWidget(&label);
    window.show();
    return QApplication::exec();
}
