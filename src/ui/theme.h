#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace km::ui {

// Colours are "#rrggbb" texts, the form that style sheets and RoundedButton::_mix take.

/// Window background, entries of the time row.
inline const QString BG = QStringLiteral("#1B1B1B");
/// Header, drop zone, editor and log panes, entry of the custom text file.
inline const QString BG2 = QStringLiteral("#272828");
/// Default button fill, separator lines, paned window, scroll bars, text selection.
inline const QString BG3 = QStringLiteral("#333333");
/// Fill of a default button under the pointer.
inline const QString HOVER = QStringLiteral("#4A4A4A");
/// Titles, accented button, values in entries, hover colour of arrows, path log lines.
inline const QString ACCENT = QStringLiteral("#FDC400");
/// Hover fill of the accented button.
inline const QString ORANGE = QStringLiteral("#E8700A");
/// Normal text.
inline const QString TEXT = QStringLiteral("#E0E0E0");
/// Secondary text, arrows at rest.
inline const QString DIM = QStringLiteral("#A0A0A0");
/// Quiet text that still tells something: units, hints, the time row's values.
inline const QString HINT = QStringLiteral("#909090");
/// Marks that only separate (the time row's dots); they carry nothing to read.
inline const QString FAINT = QStringLiteral("#3A3A3A");
/// Borders of the round and square choice marks.
inline const QString EDGE = QStringLiteral("#666666");
/// What a disabled button's colours are mixed towards.
inline const QString DISABLED = QStringLiteral("#888888");
/// What a pressed button's fill is mixed towards.
inline const QString SHADE = QStringLiteral("#000000");
/// Log lines that went well, the "Lexicon is closed" banner.
inline const QString GREEN = QStringLiteral("#5DBB63");
/// Warning log lines, the "Lexicon is open" banner.
inline const QString WARN = QStringLiteral("#E8A020");
/// The Lexicon banner's fill while Lexicon is open, and while it is closed.
inline const QString WARN_BG = QStringLiteral("#2A1A00");
inline const QString GREEN_BG = QStringLiteral("#1A2A1A");
/// The font tip's fill and text.
inline const QString TIP_BG = QStringLiteral("#1A1A2A");
inline const QString TIP_TEXT = QStringLiteral("#7A9CC0");

/// A text colour and the fill it is shown on, somewhere in the window.
struct ColourPair {
    QString use;  ///< where, in words
    QString fg;
    QString bg;
};

/// Every pair of text colour and fill that the window shows information in; each must read
/// at the contrast that WCAG asks of text (4.5:1).
QList<ColourPair> text_colour_pairs();

/// The contrast ratio of two "#rrggbb" colours as WCAG 2 defines it, from 1 to 21. Pure.
double contrast_ratio(const QString& a, const QString& b);

/// Font family of all labels and buttons unless stated otherwise.
inline const QString FONT_UI = QStringLiteral("Century Gothic");
/// Font family of values, entries, the name editor and the log.
inline const QString FONT_MONO = QStringLiteral("SF Mono");

/// A font of the given family, size and weight. The size counts one point per
/// device-independent pixel, as macOS does, so that captions fit the fixed-size controls
/// alike on every platform. A family that is not installed falls back through the
/// substitutions of register_font_substitutions(). Window thread only.
QFont make_font(const QString& family, int point_size, QFont::Weight weight = QFont::Normal);

/// The style sheet of a label in `colour` on `bg`, without inner margins.
QString label_style(const QString& colour, const QString& bg);

/// The style sheet of a slim scroll bar: a rounded BG3 handle on `trough`, 12 pixels across,
/// without arrows.
QString scroll_bar_style(const QString& trough);

/// Registers close stand-ins for the theme's families that may not be installed (the geometric
/// sans, the Apple system fonts, Helvetica), each chain ending in a colour emoji font so that
/// the window's emoji show. Call once the application object exists; later calls do nothing.
void register_font_substitutions();

/// Gives the message boxes and file dialogs the window's dark colours where the platform's
/// own dialogs do not follow the system's appearance (everywhere but macOS). Call once the
/// application object exists, before any window is shown.
void use_dark_dialogs();

}  // namespace km::ui
