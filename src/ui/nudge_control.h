#pragma once

#include "ui/hold_repeat.h"
#include "ui/theme.h"
#include "ui/var.h"

#include <QFrame>

#include <memory>

class QLabel;

namespace km::ui {

class ArrowLabel;

/// Two arrows around a whole number held as text in a variable (minutes of a nudge): "<"
/// steps it down, ">" up, without bounds, and holding an arrow repeats the step faster and
/// faster. Text that is not a whole number is left alone. Tab reaches it; its arrows light
/// up while it has the focus, and the arrow keys step it then. Window thread only.
class NudgeControl : public QFrame {
    Q_OBJECT
public:
    /// Steps `var`, which must outlive the control, on a background of `bg`; `timer` drives
    /// the repeats (a real timer when empty).
    NudgeControl(QWidget* parent, StringVar& var, const QString& bg = BG,
                 std::unique_ptr<OneShotTimer> timer = {});

    ArrowLabel* prev_arrow() const { return m_prev; }
    ArrowLabel* next_arrow() const { return m_next; }
    QLabel* value_label() const { return m_lbl; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void _dec();
    void _inc();
    void step(int delta);

    StringVar& m_var;
    HoldRepeat m_repeat;
    ArrowLabel* m_prev = nullptr;
    QLabel* m_lbl = nullptr;
    ArrowLabel* m_next = nullptr;
};

}  // namespace km::ui
