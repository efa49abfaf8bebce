#include "ui/button_helpers.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

namespace km::ui {

void set_plain_text(QAbstractButton& button, const QString& text)
{
    button.setText(text);
    button.setShortcut(QKeySequence());
    // Qt would read the caption without its "&"s.
    button.setAccessibleName(text);
}

bool take_press_key(QAbstractButton& button, QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter && event.key() != Qt::Key_Space) {
        return false;
    }
    if (event.modifiers() & ~Qt::KeypadModifier) {
        event.ignore();
        return true;
    }
    if (!enter) {
        return false;  // Space: Qt presses on the key and clicks on its release
    }
    if (!event.isAutoRepeat()) {
        button.click();
    }
    return true;
}

}  // namespace km::ui
