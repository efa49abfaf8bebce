/*
 * Lets the user edit one shared integer variable by typing, by arrow or by key. Typed text goes
 * through _commit(), arrows and keys through step(); both put the resulting number into the entry
 * and then write the variable. The variable's signal also brings writes from elsewhere back into
 * the entry. Until a commit the typed text lives in the entry alone, so a caller that needs the
 * latest number must use get() and not read the variable.
 */
#include "ui/track_count_control.h"

#include "nml/control_steps.h"
#include "nml/history_tracks.h"
#include "ui/arrow_label.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

// Room for the largest count a mockup takes.
const int ENTRY_CHARS = int(QString::number(nml::MAX_TRACKS).size());
// QLineEdit keeps this much room on each side of its text, besides its text margins.
constexpr int LINE_EDIT_SIDE_ROOM = 2;
// Room for the insertion cursor, so that a number of full length need not scroll in the field.
constexpr int CURSOR_WIDTH = 1;

QLabel* small_label(const QString& text, const QString& colour, const QString& bg, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(make_font(FONT_UI, 9));
    label->setMargin(0);
    label->setStyleSheet(label_style(colour, bg));
    return label;
}

}  // namespace

TrackCountControl::TrackCountControl(QWidget* parent, IntVar& var, const QString& bg,
                                     std::unique_ptr<OneShotTimer> timer)
    : QFrame(parent), m_var(var), m_repeat(std::move(timer))
{
    // Qt style sheets write the :: of a namespace as --. Naming the class keeps this fill from
    // spreading to the child widgets.
    setStyleSheet(u"km--ui--TrackCountControl { background-color: %1; }"_s.arg(bg));
    // As small as its content, wherever a layout puts it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_prev_btn = new ArrowLabel(u"<"_s, bg, this);
    m_entry = new QLineEdit(QString::number(m_var.get()), this);
    m_next_btn = new ArrowLabel(u">"_s, bg, this);
    // A screen reader would read the arrows as "less than" and "greater than".
    m_prev_btn->setAccessibleName(tr("one track fewer"));
    m_next_btn->setAccessibleName(tr("one track more"));
    QLabel* const tracks = small_label(tr("tracks"), DIM, bg, this);
    QLabel* const now = small_label(tr("now"), HINT, bg, this);
    m_current_lbl = small_label(QString(), HINT, bg, this);
    const QString now_tip = tr("now: how many tracks the chosen playlist holds");
    now->setToolTip(now_tip);
    m_current_lbl->setToolTip(now_tip);
    m_entry->setToolTip(
        tr("how many tracks the mockup shows: fewer cuts the set, more repeats its tracks"));

    m_entry->setFont(make_font(FONT_MONO, 10));
    m_entry->setFrame(false);
    m_entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_entry->setTextMargins(0, 0, 0, 0);
    m_entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The insertion cursor takes the text colour.
    const QString entry_style =
        u"QLineEdit { color: %1; background-color: %2; border: none; padding: 0px; "
        u"selection-background-color: %3; selection-color: %1; }"_s;
    // ACCENT colours selected text as well, so a selection shows by its BG3 fill alone.
    m_entry->setStyleSheet(entry_style.arg(ACCENT, BG, BG3));
    const int digit_width = QFontMetrics(m_entry->font()).horizontalAdvance(u'0');
    // If the largest count had 3 digits of 6 pixels each, this would give 3 * 6 + 2 * 2 + 1 = 23
    // pixels.
    m_entry->setFixedWidth(ENTRY_CHARS * digit_width + 2 * LINE_EDIT_SIDE_ROOM + CURSOR_WIDTH);
    // Shows this frame the entry's key presses and loss of focus before the entry handles them,
    // without a subclass of QLineEdit.
    m_entry->installEventFilter(this);

    auto* entry_column = new QVBoxLayout;
    entry_column->setContentsMargins(0, 2, 0, 0);
    entry_column->setSpacing(0);
    entry_column->addWidget(m_entry);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_prev_btn);
    row->addSpacing(1);
    row->addLayout(entry_column);
    row->addSpacing(1);
    row->addWidget(m_next_btn);
    row->addSpacing(2);
    row->addWidget(tracks);
    row->addSpacing(3);
    row->addWidget(now);
    row->addSpacing(1);
    row->addWidget(m_current_lbl);

    // A write from elsewhere replaces typing that is not committed yet. An equal text is left
    // alone, because setText() would move the cursor to the end and clear the undo history.
    connect(&m_var, &VarSignals::written, m_entry, [this] {
        const QString shown = QString::number(m_var.get());
        if (m_entry->text() != shown) {
            m_entry->setText(shown);
        }
    });
    connect(m_entry, &QLineEdit::returnPressed, this, [this] { _commit(); });
    // Both arrows share one HoldRepeat, so the release of either ends the repeating.
    connect(m_prev_btn, &ArrowLabel::pressed, this,
            [this] { m_repeat.press([this] { step(-1); }); });
    connect(m_next_btn, &ArrowLabel::pressed, this,
            [this] { m_repeat.press([this] { step(+1); }); });
    connect(m_prev_btn, &ArrowLabel::released, this, [this] { m_repeat.release(); });
    connect(m_next_btn, &ArrowLabel::released, this, [this] { m_repeat.release(); });
}

int TrackCountControl::get()
{
    // The field may still have the focus and hold unfinished typing. Committing writes the
    // variable, so even a plain read notifies its watchers.
    _commit();
    return m_var.get();
}

void TrackCountControl::set_current(int n)
{
    m_current_lbl->setText(QString::number(n));
}

bool TrackCountControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Consumed here, so the entry does not act on the key as well.
            return true;
        }
    }
    // A context menu takes the focus for a moment; the typing is not finished then.
    if (watched == m_entry && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The event is still passed on afterwards, since the entry needs it to end its own editing
        // state.
        _commit();
    }
    return QFrame::eventFilter(watched, event);
}

void TrackCountControl::_commit()
{
    const int value = nml::committed_track_count(m_entry->text(), m_var.get());
    // The settled number may differ from the typed text, so the entry is rewritten. This comes
    // before set(), whose watchers run at once and then find the entry up to date.
    m_entry->setText(QString::number(value));
    m_var.set(value);
}

void TrackCountControl::step(int delta)
{
    // Counts from the committed value, not from the text: with 12 committed and 30 typed, the Up
    // key starts from 12 and the 30 is dropped.
    const int value = nml::stepped_track_count(m_var.get(), delta);
    m_entry->setText(QString::number(value));
    m_var.set(value);
}

}  // namespace km::ui
