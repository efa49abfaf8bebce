#pragma once

#include <QString>

class QAbstractButton;
class QKeyEvent;

namespace km::ui {

/// Gives `button` the caption `text` as written, for its own painting and for screen
/// readers: an "&" in it ("preview & edit names", a file name) marks no Alt shortcut, as it
/// would on a stock button. Window thread only.
void set_plain_text(QAbstractButton& button, const QString& text);

/// The window's buttons take Return and Enter as a click, as they take Space; a modified
/// Space or Return (Ctrl+Space) is left to the window's shortcuts. Call from keyPressEvent:
/// true when the key was dealt with here, false to hand it on to QAbstractButton.
bool take_press_key(QAbstractButton& button, QKeyEvent& event);

}  // namespace km::ui
