#pragma once

#include "ui/hold_repeat.h"
#include "ui/theme.h"
#include "ui/var.h"

#include <QFrame>

#include <memory>

class QLabel;
class QLineEdit;

namespace km::ui {

class ArrowLabel;

/// The number of tracks wanted: a type-in field between two arrows, at least 1, with the
/// playlist's own count ("now") beside it. Typed text counts once committed (Return, leaving
/// the field, or get()); the arrows step the committed value and repeat while held. Every
/// commit and step writes the variable, also with an unchanged value. The Up and Down keys in
/// the field step as the arrows do. Window thread only.
class TrackCountControl : public QFrame {
    Q_OBJECT
public:
    /// Shows and sets `var`, which must outlive the control, on a background of `bg`; `timer`
    /// drives the repeats (a real timer when empty).
    TrackCountControl(QWidget* parent, IntVar& var, const QString& bg = BG,
                      std::unique_ptr<OneShotTimer> timer = {});

    /// Commits the typed text and gives the variable's value.
    int get();
    /// Shows `n` as the playlist's own track count.
    void set_current(int n);

    QLineEdit* entry() const { return m_entry; }
    ArrowLabel* prev_arrow() const { return m_prev_btn; }
    ArrowLabel* next_arrow() const { return m_next_btn; }
    QLabel* current_label() const { return m_current_lbl; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _commit();
    void step(int delta);

    IntVar& m_var;
    HoldRepeat m_repeat;
    QLineEdit* m_entry = nullptr;
    ArrowLabel* m_prev_btn = nullptr;
    ArrowLabel* m_next_btn = nullptr;
    QLabel* m_current_lbl = nullptr;
};

}  // namespace km::ui
