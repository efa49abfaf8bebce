#include "ui/theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

QFont make_font(const QString& family, int point_size, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(point_size);
    font.setWeight(weight);
    return font;
}

QString label_style(const QString& colour, const QString& bg)
{
    static const QString style =
        u"QLabel { color: %1; background-color: %2; padding: 0px; margin: 0px; }"_s;
    return style.arg(colour, bg);
}

QString scroll_bar_style(const QString& trough)
{
    return u"QScrollBar:vertical { background-color: %1; width: 12px; margin: 0px; border: none; }"
           u"QScrollBar::handle:vertical { background-color: %2; min-height: 24px; "
           u"border-radius: 4px; margin: 0px 2px; }"
           u"QScrollBar:horizontal { background-color: %1; height: 12px; margin: 0px; "
           u"border: none; }"
           u"QScrollBar::handle:horizontal { background-color: %2; min-width: 24px; "
           u"border-radius: 4px; margin: 2px 0px; }"
           u"QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
           u"QScrollBar::add-page, QScrollBar::sub-page { background: none; }"_s.arg(trough, BG3);
}

void register_font_substitutions()
{
    static const bool registered = [] {
        const QString emoji = u"Noto Color Emoji"_s;
        // Didact Gothic is the free stand-in that the window's font tip asks for; URW Gothic
        // shares Century Gothic's geometric design, as both descend from Avant Garde.
        QFont::insertSubstitutions(u"Century Gothic"_s,
                                   {u"Didact Gothic"_s, u"URW Gothic"_s, u"DejaVu Sans"_s, emoji});
        QFont::insertSubstitutions(u"SF Mono"_s, {u"Menlo"_s, u"DejaVu Sans Mono"_s, emoji});
        for (const QString& family : {u"SF Pro"_s, u"SF Pro Text"_s}) {
            QFont::insertSubstitutions(
                family, {u"Helvetica Neue"_s, u"Nimbus Sans"_s, u"DejaVu Sans"_s, emoji});
        }
        QFont::insertSubstitutions(u"Helvetica"_s, {u"Nimbus Sans"_s, emoji});
        return true;
    }();
    Q_UNUSED(registered);
}

void use_dark_dialogs()
{
#ifndef Q_OS_MACOS
    // Fusion draws every control from the palette, so boxes and file dialogs take these
    // colours; the main window's own widgets keep their style sheets.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QPalette palette;
    const QColor background(BG);
    const QColor field(BG2);
    const QColor button(BG3);
    const QColor text(TEXT);
    const QColor dim(DIM);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, field);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dim);
    palette.setColor(QPalette::Highlight, QColor(ACCENT));
    palette.setColor(QPalette::HighlightedText, background);
    palette.setColor(QPalette::Link, QColor(ACCENT));
    palette.setColor(QPalette::BrightText, QColor(ORANGE));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dim);
    }
    QApplication::setPalette(palette);
#endif
}

}  // namespace km::ui
