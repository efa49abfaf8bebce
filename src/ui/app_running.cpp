// What the window shows while a job runs: the action buttons disabled, a busy bar and a stop
// button beside the log, a busy pointer, and the seconds counted while a service is asked.

#include "ui/app.h"

#include "ui/log_view.h"
#include "ui/rounded_button.h"
#include "ui/waiting_line.h"

#include <QProgressBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

// How long a closed window waits for its job's clean-up at most.
constexpr int CLOSE_WAIT_MS = 10000;

}  // namespace

void App::_set_running(bool state, QWidget* starter)
{
    assert_window_thread();
    running = state;
    // A button that is disabled hands the focus to the next control, where a second Return
    // or Space would press "clear" or "open mockup". The focus waits in the log instead, and
    // goes to the button that started the job once it is over, however it was started: by
    // the pointer, the keyboard or a shortcut.
    if (state && starter) {
        m_focus_before_job = starter;
        log_text->setFocus(Qt::OtherFocusReason);
    }
    for (RoundedButton* button : {preview_btn, gen_btn, clean_btn}) {
        button->setEnabled(!state);
    }
    // A mockup being replaced or removed is not to be opened meanwhile.
    for (QWidget* open : _kestrine_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        open->setEnabled(!state);
    }
    if (!state && m_focus_before_job) {
        if (root->focusWidget() == log_text || root->focusWidget() == nullptr) {
            m_focus_before_job->setFocus(Qt::OtherFocusReason);
        }
        m_focus_before_job.clear();
    }
    if (state) {
        // A new job gets a stop of its own; an old request must not stop it.
        m_stop = std::stop_source();
        stop_btn->setEnabled(true);
        root->setCursor(Qt::BusyCursor);
    } else {
        m_waiting.reset();
        root->unsetCursor();
    }
    busy_bar->setVisible(state);
    stop_btn->setVisible(state);
}

void App::_stop_job()
{
    assert_window_thread();
    if (!running) {
        return;
    }
    // The job logs "stopped." and puts its result, which the poll takes as from any run.
    m_stop.request_stop();
    stop_btn->setEnabled(false);
}

// A job at work when the window is closed is stopped first, so that it takes back the links
// it made; the window closes once it has, or after a while whatever it is doing.
bool App::may_close()
{
    if (!running || m_closing == Closing::now) {
        return true;
    }
    if (m_closing == Closing::no) {
        m_closing = Closing::when_stopped;
        _stop_job();
        _log(tr("stopping…"), LogTag::warn);
        QTimer::singleShot(CLOSE_WAIT_MS, this, [this] {
            m_closing = Closing::now;
            root->close();
        });
    }
    return false;
}

void App::count_waiting_seconds(const QList<LogLine>& arrived)
{
    if (!arrived.isEmpty()) {
        m_waiting.reset();
        if (running && is_waiting_line(arrived.last().text)) {
            m_waiting = WaitingLine{.text = arrived.last().text, .since_ms = m_host.clock_ms()};
        }
        return;
    }
    if (!m_waiting) {
        return;
    }
    const qint64 seconds = (m_host.clock_ms() - m_waiting->since_ms) / 1000;
    if (seconds != m_waiting->shown_seconds) {
        m_waiting->shown_seconds = seconds;
        log_text->replace_last_line(counted_waiting_line(m_waiting->text, seconds));
    }
}

}  // namespace km::ui
