// The cleanup: what it finds is looked for, and then removed, each on a worker, so that a
// slow disk or a long set never holds the window; the window asks in between.

#include "ui/app.h"

#include "base/counts.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "jobs/folder_lock.h"
#include "session/cleanup_flow.h"
#include "ui/command_values.h"
#include "ui/log_view.h"
#include "ui/rounded_button.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

// Each deletion, and each file that could not be deleted and each link that could not be
// removed, so that nothing is reported as gone that is not.
void log_outcome(const jobs::CleanupOutcome& outcome, const LogFn& log)
{
    for (const QString& path : outcome.deleted) {
        log(session::deleted_text(path), LogTag::ok);
    }
    for (const QString& path : outcome.failed) {
        log(u"⚠  "_s + session::not_deleted_text(path), LogTag::warn);
    }
    session::log_problems(outcome.problems, log);
}

}  // namespace

void App::_run_cleanup()
{
    assert_window_thread();
    if (running) {
        return;
    }
    if (!has_playlist()) {
        _log(tr("no nml file selected."), LogTag::warn);
        return;
    }
    start_cleanup_step(
        [path = nml_path.get(), found = m_cleanup_found, log = log_q](const std::stop_token& stop) {
            found->put(session::find_cleanup(path, stop, queue_log_fn(*log)));
        });
}

// Runs a step of the cleanup on a worker, the window busy meanwhile; a cleanup cannot be
// stopped half way, only while it waits for another run (the poll then offers the stop).
void App::start_cleanup_step(std::function<void(std::stop_token)> step, bool stoppable)
{
    _set_running(true, clean_btn);  // a stop of its own, which the step is given
    m_progress_line_shown = false;
    if (!stoppable) {
        stop_btn->hide();
    }
    try {
        run_on_worker([step = std::move(step), stop = m_stop.get_token()] { step(stop); });
    } catch (const std::exception& error) {
        _set_running(false);
        _log(tr("Error: the cleanup could not be started: ") + error_text(error), LogTag::warn);
    }
}

// Asks about the first set still to be asked about; Yes removes it on a worker, No goes on
// to the next.
void App::ask_cleanup(CleanupFound found)
{
    const bool own = found.own.has_value();
    std::optional<jobs::CleanupTargets> targets =
        own ? std::exchange(found.own, std::nullopt) : std::exchange(found.others, std::nullopt);
    if (targets) {
        const std::optional<QString> question = cleanup_question(
            targets->links.size(), targets->mockup_files.size(), targets->set_names, !own);
        if (!question) {
            ask_cleanup(std::move(found));
            return;
        }
        m_dialogs->ask(root, tr("cleanup"), *question, false,
                       [self = QPointer(this), targets = *std::move(targets),
                        rest = std::move(found)](Answer answer) mutable {
                           if (!self || self->running) {
                               return;
                           }
                           if (answer != Answer::yes) {
                               self->_log(tr("nothing changed: those links and files stay."));
                               self->ask_cleanup(std::move(rest));
                               return;
                           }
                           self->_clear_log();
                           self->start_cleanup_step(
                               [targets, rest, done = self->m_cleanup_done, log = self->log_q,
                                progress = self->m_cleanup_progress](const std::stop_token& stop) {
                                   CleanupDone result{!targets.links.isEmpty(), {}, rest};
                                   try {
                                       const jobs::FolderLock lock(
                                           QFileInfo(targets.mockups.value(0).mockup_path).path(),
                                           stop, queue_log_fn(*log));
                                       // A stop ends it after the link under way: what is left
                                       // stays recorded for the next cleanup.
                                       result.outcome = jobs::remove_cleanup_targets(
                                           targets, {stop, progress.get()});
                                   } catch (const std::exception& error) {
                                       result.outcome.problems.append(error_text(error));
                                   } catch (const JobStopped&) {
                                       result.outcome.problems.append(
                                           QCoreApplication::translate("km::ui", "stopped."));
                                   }
                                   done->put(std::move(result));
                               },
                               true);
                       });
        return;
    }
    if (found.lost.isEmpty()) {
        return;
    }
    const QString question = lost_links_question(found.lost.size());
    m_dialogs->ask(
        root, tr("cleanup"), question, false,
        [self = QPointer(this), lost = std::move(found.lost)](Answer answer) {
            if (!self || self->running) {
                return;
            }
            if (answer != Answer::yes) {
                self->_log(tr("nothing changed: those links stay."));
                return;
            }
            self->start_cleanup_step([lost, done = self->m_cleanup_done](const std::stop_token&) {
                const jobs::LostOutcome removed = jobs::remove_lost_links(lost);
                CleanupDone result{true, {}, {}};
                result.outcome.links_removed = removed.removed;
                result.outcome.problems = removed.problems;
                done->put(std::move(result));
            });
        });
}

void App::show_cleanup_progress()
{
    const Progress::Seen seen = m_cleanup_progress->seen();
    if (!running || seen.step != ProgressStep::removing_links) {
        return;
    }
    const QString text =
        tr("removed %1 of %2 links…").arg(count_text(seen.done), count_text(seen.total));
    if (m_progress_line_shown) {
        log_text->replace_last_line(text);
    } else {
        _log(text, LogTag::ok);  // the colour of the line that replaces it at the end
        m_progress_line_shown = true;
    }
}

void App::take_cleanup_answers()
{
    const LogFn log = [this](const QString& text, LogTag tag) { _log(text, tag); };
    if (std::optional<CleanupFound> found = m_cleanup_found->try_get()) {
        _set_running(false);
        if (close_if_asked() || found->stopped) {
            return;
        }
        for (const std::optional<jobs::CleanupTargets>* targets : {&found->own, &found->others}) {
            if (*targets) {
                session::log_problems((*targets)->problems, log);
            }
        }
        if (found->empty()) {
            _log(tr("nothing to clean up."), LogTag::ok);
            return;
        }
        ask_cleanup(*std::move(found));
    }
    if (std::optional<CleanupDone> done = m_cleanup_done->try_get()) {
        _set_running(false);
        if (close_if_asked()) {
            return;
        }
        if (done->had_links) {
            const QString removed = session::removed_text(done->outcome.links_removed);
            if (m_progress_line_shown) {
                log_text->replace_last_line(removed);
            } else {
                _log(removed, LogTag::ok);
            }
        }
        m_progress_line_shown = false;
        log_outcome(done->outcome, log);
        _update_kestrine_button(nml_path.get());
        if (done->outcome.stopped) {
            _log(tr("stopped: %1; cleanup again removes them.")
                     .arg(session::links_left_text(done->outcome)),
                 LogTag::warn);
            return;
        }
        ask_cleanup(std::move(done->rest));
    }
}

}  // namespace km::ui
