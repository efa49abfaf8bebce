#pragma once

#include <QFont>
#include <QString>

namespace km::ui {

// Colours are "#rrggbb" texts, the form that style sheets and RoundedButton::_mix take.

/// Window background, entries of the time row.
inline const QString BG = QStringLiteral("#1B1B1B");
/// Header, drop zone, editor and log panes, entry of the custom text file.
inline const QString BG2 = QStringLiteral("#272828");
/// Default button fill, separator lines, paned window, scroll bars, text selection.
inline const QString BG3 = QStringLiteral("#333333");
/// Titles, accented button, values in entries, hover colour of arrows, path log lines.
inline const QString ACCENT = QStringLiteral("#FDC400");
/// Hover fill of the accented button.
inline const QString ORANGE = QStringLiteral("#D35400");
/// Normal text.
inline const QString TEXT = QStringLiteral("#E0E0E0");
/// Secondary text, arrows at rest.
inline const QString DIM = QStringLiteral("#888888");
/// Log lines that went well, the "Lexicon is closed" banner.
inline const QString GREEN = QStringLiteral("#5DBB63");
/// Warning log lines, the "Lexicon is open" banner.
inline const QString WARN = QStringLiteral("#E8A020");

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
