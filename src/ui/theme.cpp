/*
 * Turns the theme's colour texts into what Qt works with: fonts, style sheet strings and an
 * application palette, plus a list of colour pairs whose contrast can be measured. The string
 * builders and the contrast arithmetic depend on their arguments and the theme's constants alone,
 * while font substitutions and the palette apply to the whole application. make_font() merely
 * names a family, so a missing one resolves well only after register_font_substitutions() has
 * filled Qt's table.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

QFont make_font(const QString& family, int point_size, QFont::Weight weight)
{
    QFont font(family);
    // A point size would be scaled by the screen's logical DPI: at 96 DPI a 9 point caption comes
    // out 12 pixels high, not 9.
    font.setPixelSize(point_size);
    font.setWeight(weight);
    return font;
}

QList<ColourPair> text_colour_pairs()
{
    // Each entry is the use, the text colour, then the fill. On the accented button BG is the text
    // colour, not the fill. The list is kept by hand, so a new combination shown in the window
    // needs its own entry.
    return {
        {u"text"_s, TEXT, BG},
        {u"text on a pane"_s, TEXT, BG2},
        {u"a button's caption"_s, TEXT, BG3},
        {u"a button's caption under the pointer"_s, TEXT, HOVER},
        {u"the accented button's caption"_s, BG, ACCENT},
        {u"the accented button's caption under the pointer"_s, BG, ORANGE},
        {u"secondary text"_s, DIM, BG},
        {u"secondary text on a pane"_s, DIM, BG2},
        {u"secondary text on a button"_s, DIM, BG3},
        {u"hints and the time row's values"_s, HINT, BG},
        {u"hints on a pane"_s, HINT, BG2},
        {u"titles and values"_s, ACCENT, BG},
        {u"values on a pane"_s, ACCENT, BG2},
        {u"selected values"_s, ACCENT, BG3},
        {u"lines that went well"_s, GREEN, BG2},
        {u"warnings"_s, WARN, BG2},
        {u"Lexicon closed"_s, GREEN, GREEN_BG},
        {u"Lexicon open"_s, WARN, WARN_BG},
        {u"the font tip"_s, TIP_TEXT, TIP_BG},
    };
}

double contrast_ratio(const QString& a, const QString& b)
{
    // Undoes the sRGB gamma of each channel and weighs the results. The weights add up to 1, so
    // black gives 0 and white gives 1. A text that is no colour counts as black.
    const auto luminance = [](const QString& colour) {
        const QColor c = QColor::fromString(colour);
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant, and 0.05
    // keeps the divisor above zero. Black and white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString label_style(const QString& colour, const QString& bg)
{
    static const QString style =
        u"QLabel { color: %1; background-color: %2; padding: 0px; margin: 0px; }"_s;
    return style.arg(colour, bg);
}

QString scroll_bar_style(const QString& trough)
{
    // The margins take 2 of the 12 pixels on each side, so the handle is 8 across and a radius of
    // 4 rounds its ends fully. The suffix and arg() apply to the whole joined literal, and arg()
    // fills both bars' places.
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
    // The flag exists for its initialiser, which runs on the first call and is skipped afterwards.
    static const bool registered = [] {
        // Stays last in each chain: families are tried in order, and this one should serve just
        // the characters that the text fonts lack.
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
    // Dark text on the ACCENT highlight, the same pair as the accented button's caption.
    palette.setColor(QPalette::HighlightedText, background);
    palette.setColor(QPalette::Link, QColor(ACCENT));
    palette.setColor(QPalette::BrightText, QColor(ORANGE));
    // Must follow the calls above: setColor() without a group writes the disabled group too and
    // would replace the dim text.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dim);
    }
    QApplication::setPalette(palette);
#endif
}

}  // namespace km::ui
