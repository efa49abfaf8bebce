// The window's keyboard: the shortcuts of its commands, the tool tips that name them, and
// the order in which Tab visits the controls.

#include "ui/app.h"
#include "ui/click_frame.h"
#include "ui/log_view.h"
#include "ui/name_editor.h"
#include "ui/nudge_control.h"
#include "ui/rounded_button.h"
#include "ui/tick_check_box.h"
#include "ui/track_count_control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

void App::build_keyboard()
{
    // Qt reads Ctrl as ⌘ on macOS, and names the keys as the platform does.
    const auto bind = [this](QKeyCombination keys, QWidget* button, const QString& tip,
                             void (App::*command)()) {
        const QKeySequence sequence(keys);
        connect(new QShortcut(sequence, root), &QShortcut::activated, this, command);
        button->setToolTip(tip + u"  ("_s + sequence.toString(QKeySequence::NativeText) + u')');
    };
    bind(Qt::CTRL | Qt::Key_O, browse_btn, tr("choose a history playlist"), &App::_browse_nml);
    bind(Qt::CTRL | Qt::Key_P, preview_btn, tr("preview the fake names"), &App::_run_preview);
    bind(Qt::CTRL | Qt::Key_G, gen_btn, tr("write the mockup and its links"), &App::_run_generate);
    bind(Qt::Key_Escape, stop_btn, tr("stop the running job"), &App::_stop_job);
    chain_tab_order();
}

// Qt's own order is the order of making, and some rows are made apart from their place.
void App::chain_tab_order()
{
    QList<QWidget*> order{api_btn};
    if (font_tip) {
        order.append(font_tip);
    }
    order << browse_btn << year_entry << month_entry << day_entry << start_nudge_ctrl
          << end_nudge_ctrl << _track_count_ctrl->entry();
    for (QAbstractButton* radio : method_buttons->buttons()) {
        order.append(radio);
    }
    order << custom_entry << custom_browse_btn << cross_check << scramble_check << one_folder_check
          << preview_btn << gen_btn << clean_btn << clear_btn << editor_text << stop_btn
          << log_text;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

}  // namespace km::ui
