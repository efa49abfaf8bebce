#pragma once

#include <QPlainTextEdit>

namespace km::ui {

/// The flat multi-line text of the editor and log panes: a font and colour on BG2, no border,
/// selection in BG3, a slim scroll bar always shown at its right edge, 8 pixels from the
/// text, and a slim one below it when lines are too long. It needs room for three lines (and
/// the bar below them, when lines do not wrap) and asks for no more, so that its pane takes
/// what the window has left. Window thread only.
class PaneText : public QPlainTextEdit {
    Q_OBJECT
public:
    PaneText(QWidget* parent, const QFont& font, const QString& colour);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    /// Keeps `left` pixels free at the left of the text, for a column beside it.
    void set_left_margin(int left);
};

}  // namespace km::ui
