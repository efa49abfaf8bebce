/*
 * Runs the window's preview and generate commands and brings their results back from worker
 * threads. A command passes its checks, sometimes asks a question, then copies the window's values
 * into an argument struct and goes through start_job and run_on_worker. The job answers through
 * log_q and done_q, which _poll_queue empties on a timer, handing a result to take_result. The
 * `running` flag ties this together: it is set before a job starts, cleared when its result is
 * taken or the start fails, and tested again in callbacks that start work, since time passes while
 * a question is open.
 */
#include "ui/app.h"

#include "base/error.h"
#include "jobs/cleanup.h"
#include "jobs/folder_lock.h"
#include "jobs/mockup_groups.h"
#include "names/editor_names.h"
#include "nml/file_names.h"
#include "nml/mockup_dates.h"
#include "nml/time_nudges.h"
#include "services/api_key_store.h"
#include "session/cleanup_flow.h"
#include "session/job_queues.h"
#include "ui/command_values.h"
#include "ui/log_view.h"
#include "ui/name_editor.h"
#include "ui/theme.h"
#include "ui/track_count_control.h"
#include "ui/window_button.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFrame>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QThread>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

constexpr int POLL_MS = 80;
// QSplitter treats these two as proportions when they don't add up to its height: 200 and 120
// share 480 pixels as 300 and 180, the handle aside.
constexpr int EDITOR_PANE_HEIGHT = 200;
constexpr int LOG_PANE_HEIGHT = 120;

}  // namespace

App::App(QWidget* root_window, std::unique_ptr<Dialogs> dialogs, HostSeams host)
    : root(root_window),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()),
      m_host(std::move(host))
{
    // Asked through m_host, as the parameter `host` has been moved from by now.
    history_folder = m_host.find_traktor_history_folder();
    // Each poll starts the timer again at its end, so a slow poll delays the next one rather than
    // overlapping with it.
    m_poll_timer.setSingleShot(true);
    connect(&m_poll_timer, &QTimer::timeout, this, &App::_poll_queue);

    root->setWindowTitle(u"kestrine mockup"_s);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor::fromString(BG));
    root->setPalette(palette);
    root->setAutoFillBackground(true);
    _build_main_ui();
}

App::~App()
{
    // A job still at work when the window goes has nobody to report to.
    m_stop.request_stop();
}

// Checks in debug builds only: Q_ASSERT compiles to nothing when QT_NO_DEBUG is defined.
void App::assert_window_thread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

// Looks at the disk on each call, so a playlist that was deleted or moved after it was chosen
// counts as none.
bool App::has_playlist() const
{
    return !nml_path.get().isEmpty() && QFileInfo::exists(nml_path.get());
}

// The checks that both jobs need before they start; each refusal is one warning.
bool App::choices_are_complete()
{
    if (!has_playlist()) {
        _log(tr("no nml file selected."), LogTag::warn);
        return false;
    }
    if (method.get() == names::CUSTOM_LIST_METHOD && custom_txt.get().isEmpty()) {
        _log(tr("no custom txt file selected."), LogTag::warn);
        return false;
    }
    return true;
}

// While a job runs the command is ignored without a warning. Names that came from a preview
// unchanged, or an empty editor, are replaced without asking.
void App::_run_preview()
{
    assert_window_thread();
    if (running || !choices_are_complete()) {
        return;
    }
    if (!names_were_edited()) {
        start_preview();
        return;
    }
    m_dialogs->ask(root, tr("preview again"),
                   tr("a new preview replaces the names you edited.\n\nreplace them?"), false,
                   [self = QPointer(this)](Answer answer) {
                       if (!self || self->running) {
                           return;
                       }
                       if (answer == Answer::yes) {
                           self->start_preview();
                       } else {
                           self->_log(tr("nothing changed: the names you edited stay."));
                       }
                   });
}

void App::start_preview()
{
    _clear_log();
    // Comes before start_job, whose error path sets the state back to false; the other way round,
    // a failed start would leave the window marked as running.
    _set_running(true, preview_btn);
    const jobs::PreviewArgs args{
        .nml_path = nml_path.get(),
        .method = method.get(),
        .custom_txt = custom_txt.get(),
        .n_tracks = _track_count_ctrl->get(),
        .post_cross = post_cross.get(),
        .post_scramble = post_scramble.get(),
        .stop = m_stop.get_token(),
        .model_picks = m_model_picks,
        .names_advice = tr("edit below then hit generate mockup"),
        .no_fallback = names::no_fallback_setting(),
    };
    // Copies the job function out of m_host instead of capturing `this`, which may be gone while
    // the worker still runs.
    start_job(
        [args, run = m_host.do_preview](LogQueue& log, DoneQueue& done) { run(args, log, done); });
}

void App::_run_generate()
{
    assert_window_thread();
    if (running || !choices_are_complete()) {
        return;
    }
    // Before the question about an earlier mockup, whose Yes already deletes files.
    if (const std::optional<QString> problem =
            date_problem(fake_year.get(), fake_month.get(), fake_day.get())) {
        _log(*problem, LogTag::warn);
        return;
    }
    // An editor shown but emptied would quietly hand the real names to the method (and to an
    // AI service the DJ may not have meant to ask).
    if (!editor_frame->isHidden() && !_get_editor_names()) {
        _log(tr("the name editor holds no names: preview again, or press “clear” to let the "
                "method make them."),
             LogTag::warn);
        return;
    }
    // With no earlier mockup there is nothing to clean, so the job starts at once; otherwise
    // continue_generate starts it from the answer.
    const QStringList earlier = jobs::mockup_names_of_history(nml_path.get());
    if (earlier.isEmpty()) {
        _clear_log();
        start_generate();
        return;
    }
    m_dialogs->ask(root, tr("previous mockup found"), previous_mockup_question(earlier), true,
                   [self = QPointer(this)](Answer answer) {
                       if (self) {
                           self->continue_generate(answer);
                       }
                   });
}

// Yes removes the earlier mockups and then generates, no generates beside them, and cancel leaves
// everything as it was.
void App::continue_generate(Answer answer)
{
    // The question left the window to the user for a while; a job may have begun meanwhile.
    if (running || !has_playlist()) {
        return;
    }
    if (answer == Answer::cancel) {
        _log(tr("nothing changed: no mockup was made."));
        return;
    }
    _clear_log();
    start_generate(answer == Answer::yes);
}

// Expects its callers to have made the checks. The editor is read whether it is visible or not,
// and a nudge text that gives no value counts as 0 seconds.
void App::start_generate(bool clean_first)
{
    _set_running(true, gen_btn);
    const jobs::GenerateArgs args{
        .nml_path = nml_path.get(),
        .method = method.get(),
        .custom_txt = custom_txt.get(),
        .n_tracks = _track_count_ctrl->get(),
        .post_cross = post_cross.get(),
        .post_scramble = post_scramble.get(),
        .editor_names = _get_editor_names(),
        .fake_prefix =
            nml::fake_prefix_for(nml_path.get(), fake_year.get(), fake_month.get(), fake_day.get()),
        .start_nudge_secs = nml::nudge_seconds(start_nudge_m.get()).value_or(0),
        .end_nudge_secs = nml::nudge_seconds(end_nudge_m.get()).value_or(0),
        .stop = m_stop.get_token(),
        .model_picks = m_model_picks,
        .no_fallback = names::no_fallback_setting(),
        .links_in_one_folder = links_in_one_folder.get(),
    };
    start_job([args, clean_first, run = m_host.do_generate](LogQueue& log, DoneQueue& done) {
        // The clean-up asked for first runs on the job's worker too: a large one never holds
        // the window.
        if (clean_first) {
            session::clean_then_generate(args, log, done, run);
        } else {
            run(args, log, done);
        }
    });
}

// The job gets copies of everything it uses: its arguments, the job function and shared
// ownership of the queues, so that nothing it touches goes away with the window.
void App::start_job(std::function<void(LogQueue&, DoneQueue&)> job)
{
    // A job that never started puts no result in done_q, so take_result would not run for it; the
    // running state has to be ended here.
    try {
        run_on_worker([job = std::move(job), log = log_q, done = done_q] { job(*log, *done); });
    } catch (const std::exception& error) {
        _set_running(false);
        _log(tr("Error: the job could not be started: ") + error_text(error), LogTag::warn);
    }
}

// Counted while it runs, so that the program knows to end at once when the window closes.
void App::run_on_worker(std::function<void()> work)
{
    // Counted before the hand-over: a quick worker could otherwise finish and subtract first, and
    // the count would miss a job that is already at work.
    ++*m_jobs_alive;
    try {
        m_host.start_job([work = std::move(work), alive = m_jobs_alive] {
            // The guard subtracts also when work() throws. It uses the captured shared pointer, so
            // the counter outlives the window if need be.
            const auto finished = qScopeGuard([&alive] { --*alive; });
            work();
        });
    } catch (...) {
        // The worker did not start, so its guard will not subtract: the count goes from 0 to 1 and
        // back to 0 here, and the error goes on to the caller.
        --*m_jobs_alive;
        throw;
    }
}

std::optional<QStringList> App::_get_editor_names() const
{
    return names::editor_names_from(editor_text->toPlainText());
}

void App::_clear_editor()
{
    assert_window_thread();
    if (!names_were_edited()) {
        clear_editor_now();
        return;
    }
    m_dialogs->ask(root, tr("clear names"), tr("throw away the names you edited?"), false,
                   [self = QPointer(this)](Answer answer) {
                       if (!self) {
                           return;
                       }
                       if (answer == Answer::yes) {
                           self->clear_editor_now();
                       } else {
                           self->_log(tr("nothing changed: the names you edited stay."));
                       }
                   });
}

// The text must go as well as the frame, because start_generate would pass on names left in a
// hidden editor.
void App::clear_editor_now()
{
    editor_text->clear();
    editor_frame->hide();
}

// Names the DJ typed or changed, as opposed to those a preview gave and can give again.
bool App::names_were_edited() const
{
    const QString text = editor_text->toPlainText();
    // Compares the whole text: after a preview gave "A" and "B" on two lines, the same two lines
    // are unedited, a changed letter or an added line break is an edit, and blanks alone count as
    // no names.
    return !text.trimmed().isEmpty() && text != m_previewed_names;
}

void App::_poll_queue()
{
    assert_window_thread();
    take_probe_answers();
    const session::JobOutput output = session::take_job_output(*log_q, *done_q);
    const QList<LogLine>& lines = output.lines;
    const std::optional<JobResult>& result = output.result;
    // The lines go in before the result is handled, so that what take_result logs comes below the
    // job's own last lines.
    log_text->append_lines(lines);
    if (!lines.isEmpty()) {
        m_progress_line_shown = false;  // the count is no longer the last line
    }
    // A cleanup is never stopped half way, but its wait for another run on the folder is.
    if (running && std::any_of(lines.cbegin(), lines.cend(), [](const LogLine& line) {
            return line.text == jobs::WAITING_FOR_FOLDER;
        })) {
        stop_btn->show();
    }
    // Follows the new lines and the reset of m_progress_line_shown, so that a removal's count does
    // not overwrite a line that has just arrived.
    show_cleanup_progress();
    take_cleanup_answers();
    if (result) {
        take_result(*result);
    } else {
        count_waiting_seconds(lines);
    }
    m_poll_timer.start(POLL_MS);
}

// A list of names is a preview's result and goes to the editor; a string is a mockup's path, which
// may be empty. Any other result only ends the run.
void App::take_result(const JobResult& result)
{
    // Read before the running state changes, so that it tells about the job that has just ended.
    const bool stop_asked = m_stop.stop_requested();
    _set_running(false);
    if (const auto* names = std::get_if<QStringList>(&result)) {
        show_editor_names(*names);
    } else if (const auto* path = std::get_if<QString>(&result)) {
        // A path arrived although a stop was asked for, so the log says that the stop came too
        // late.
        if (stop_asked) {
            _log(jobs::STOP_TOO_LATE, LogTag::warn);
        }
        if (!path->isEmpty() && !nml_path.get().isEmpty()) {
            _update_kestrine_button(nml_path.get());
        }
    }
    // Last, so that the running state is off and the result is shown before the window closes.
    close_if_asked();
}

bool App::close_if_asked()
{
    if (m_closing != Closing::when_stopped) {
        return false;
    }
    // Set before close(), which delivers its close event before it returns; code that reads
    // m_closing during that event must already find `now`.
    m_closing = Closing::now;
    root->close();
    return true;
}

void App::show_editor_names(const QStringList& names)
{
    // Keeps the exact string the editor is given, which names_were_edited later compares with.
    m_previewed_names = names.join(u'\n');
    editor_text->setPlainText(m_previewed_names);
    show_real_names();
    // Sizes the panes only when the editor appears, so a later preview keeps the division the user
    // has dragged.
    if (editor_frame->isHidden()) {
        editor_frame->show();
        _pane->setSizes({EDITOR_PANE_HEIGHT, LOG_PANE_HEIGHT});
    }
}

void App::_log(const QString& text, LogTag tag)
{
    assert_window_thread();
    log_text->append_lines({{text, tag}});
}

void App::_clear_log()
{
    assert_window_thread();
    log_text->clear_lines();
    // The waiting line was in the log just emptied, so there is nothing left to count up in place.
    m_waiting.reset();
}

void App::_update_kestrine_button(const QString& nml_path_text)
{
    assert_window_thread();
    // Direct children only: a recursive search would also list their children, which are deleted
    // with their parents and would then be deleted twice. The row's layout is not a widget and
    // stays for the new button.
    qDeleteAll(_kestrine_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const std::optional<QString> newest = jobs::newest_mockup_of_history(nml_path_text);
    if (!newest) {
        return;
    }
    // The path is copied into the handler, so a click opens the mockup that was newest when the
    // button was made. A returned text is the reason it could not be opened.
    RoundedButton* button =
        _btn(_kestrine_row, tr("▶  open mockup in Kestrine"),
             [self = QPointer(this), path = *newest] {
                 if (!self) {
                     return;
                 }
                 if (const std::optional<QString> why = self->m_host.open_in_kestrine(path)) {
                     self->_log(*why, LogTag::warn);
                 }
             },
             {.accent = true});
    button->setObjectName(u"openMockupButton"_s);
    button->setToolTip(tr("opens %1 in Kestrine").arg(QFileInfo(*newest).fileName()));
    button->setEnabled(!running);
    _kestrine_row->layout()->addWidget(button);
    // A new widget joins the end of the window's tab chain; this puts it right after the clean
    // button.
    QWidget::setTabOrder(clean_btn, button);
}

}  // namespace km::ui
