/*
 * Shows a variable's text between two arrows and turns presses and keys into steps of one. Both
 * ways in meet in step(), which writes only the variable. The label follows the variable's written
 * signal, so a value set from elsewhere shows up too. Held arrows repeat through m_repeat, while
 * keys step directly.
 */
#include "ui/nudge_control.h"

#include "nml/control_steps.h"
#include "ui/arrow_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

NudgeControl::NudgeControl(QWidget* parent, StringVar& var, const QString& bg,
                           std::unique_ptr<OneShotTimer> timer)
    : QFrame(parent), m_var(var), m_repeat(std::move(timer))
{
    // Style sheets write "::" as "--"; naming the class keeps the rule off the child labels.
    setStyleSheet(u"km--ui--NudgeControl { background-color: %1; }"_s.arg(bg));
    // As small as its content, wherever a layout puts it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab gives it the focus, a click does not.
    setFocusPolicy(Qt::TabFocus);

    m_prev = new ArrowLabel(u"<"_s, bg, this);
    m_lbl = new QLabel(m_var.get(), this);
    m_next = new ArrowLabel(u">"_s, bg, this);
    // A screen reader would read the arrows as "less than" and "greater than".
    m_prev->setAccessibleName(tr("one less"));
    m_next->setAccessibleName(tr("one more"));

    m_lbl->setFont(make_font(FONT_MONO, 10));
    m_lbl->setStyleSheet(label_style(ACCENT, bg));
    m_lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One character wide at rest, wider for "-12": a narrower label would hide the sign.
    m_lbl->setMinimumWidth(QFontMetrics(m_lbl->font()).horizontalAdvance(u'0'));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_prev);
    row->addSpacing(2);
    row->addWidget(m_lbl);
    row->addSpacing(2);
    row->addWidget(m_next);

    // The label is the connection's context, so the connection ends with it although the variable
    // lives on.
    connect(&m_var, &VarSignals::written, m_lbl, [this] { m_lbl->setText(m_var.get()); });
    // Both arrows share one repeater: a press hands it the step to run, and a release of either
    // arrow reaches the same object.
    connect(m_prev, &ArrowLabel::pressed, this, [this] { m_repeat.press([this] { _dec(); }); });
    connect(m_next, &ArrowLabel::pressed, this, [this] { m_repeat.press([this] { _inc(); }); });
    connect(m_prev, &ArrowLabel::released, this, [this] { m_repeat.release(); });
    connect(m_next, &ArrowLabel::released, this, [this] { m_repeat.release(); });
}

void NudgeControl::keyPressEvent(QKeyEvent* event)
{
    // Returning leaves the event accepted, so a stepping key does not travel on to the parent;
    // other keys go to the base class. A held key steps once for each repeat event the platform
    // sends.
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Minus:
            _dec();
            return;
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Plus:
            _inc();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

void NudgeControl::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    m_prev->set_lit(true);
    m_next->set_lit(true);
}

void NudgeControl::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    m_prev->set_lit(false);
    m_next->set_lit(false);
}

void NudgeControl::_dec()
{
    step(-1);
}

void NudgeControl::_inc()
{
    step(+1);
}

void NudgeControl::step(int delta)
{
    // With no stepped value the variable is not written at all, so its listeners hear nothing.
    if (const std::optional<QString> stepped = nml::stepped_nudge(m_var.get(), delta)) {
        m_var.set(*stepped);
    }
}

}  // namespace km::ui
