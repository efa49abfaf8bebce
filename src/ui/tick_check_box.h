#pragma once

#include <QCheckBox>

namespace km::ui {

/// A check button of the window whose ticked indicator keeps its dark fill and shows a tick
/// in ACCENT, as a chosen radio button keeps its fill and shows a dot. The style sheet draws
/// the rest. Window thread only.
class TickCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TickCheckBox(const QString& text, QWidget* parent);

    /// Where the indicator lies, in the button's coordinates.
    QRect indicator_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace km::ui
