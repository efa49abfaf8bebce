#pragma once

#include <QPlainTextEdit>

namespace km::ui {

/// The flat multi-line text of the editor and log panes: a font and colour on BG2, no border,
/// selection in BG3, and a slim scroll bar always shown at its right edge, 8 pixels from the
/// text. Window thread only.
class PaneText : public QPlainTextEdit {
    Q_OBJECT
public:
    PaneText(QWidget* parent, const QFont& font, const QString& colour);
};

}  // namespace km::ui
