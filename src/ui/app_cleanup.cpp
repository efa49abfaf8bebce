// The cleanup: what it finds is looked for, and then removed, each on a worker, so that a
// slow disk or a long set never holds the window; the window asks in between.

#include "ui/app.h"

#include "base/error.h"
#include "ui/command_values.h"
#include "ui/log_view.h"
#include "ui/rounded_button.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

void log_problems(const QStringList& problems, const LogFn& log)
{
    for (const QString& problem : problems) {
        log(u"⚠  "_s + problem, LogTag::warn);
    }
}

// Each deletion when asked, and always each file that could not be deleted and each link that
// could not be removed, so that nothing is reported as gone that is not.
void log_outcome(const jobs::CleanupOutcome& outcome, bool each_deletion, const LogFn& log)
{
    if (each_deletion) {
        for (const QString& path : outcome.deleted) {
            log(u"✓ deleted "_s + QFileInfo(path).fileName(), LogTag::ok);
        }
    }
    for (const QString& path : outcome.failed) {
        log(u"⚠  could not delete "_s + QFileInfo(path).fileName(), LogTag::warn);
    }
    log_problems(outcome.problems, log);
}

}  // namespace

void clean_before(const QString& nml_path, const LogFn& log)
{
    log(u"scanning for existing symlinks…"_s, LogTag::section);
    const jobs::CleanupTargets targets = jobs::find_cleanup_targets(nml_path);
    log_problems(targets.problems, log);
    const jobs::CleanupOutcome outcome = jobs::remove_cleanup_targets(targets);
    if (targets.links.isEmpty()) {
        log(u"no symlinks found."_s, LogTag::ok);
    } else {
        log(u"✓ removed %1 symlink(s) from music folders."_s.arg(outcome.links_removed),
            LogTag::ok);
    }
    log_outcome(outcome, false, log);
}

void App::_run_cleanup()
{
    assert_window_thread();
    if (running) {
        return;
    }
    if (!has_playlist()) {
        _log(u"no nml file selected."_s, LogTag::warn);
        return;
    }
    start_cleanup_step([path = nml_path.get(), found = m_cleanup_found] {
        found->put(jobs::find_cleanup_targets(path));
    });
}

// Runs a step of the cleanup on a worker, the window busy meanwhile; a cleanup cannot be
// stopped half way, so there is no stop to offer.
void App::start_cleanup_step(std::function<void()> step)
{
    _set_running(true);
    stop_btn->hide();
    try {
        run_on_worker(std::move(step));
    } catch (const std::exception& error) {
        _set_running(false);
        _log(u"Error: the cleanup could not be started: "_s + error_text(error), LogTag::warn);
    }
}

void App::take_cleanup_answers()
{
    const LogFn log = [this](const QString& text, LogTag tag) { _log(text, tag); };
    if (std::optional<jobs::CleanupTargets> found = m_cleanup_found->try_get()) {
        _set_running(false);
        if (close_if_asked()) {
            return;
        }
        log_problems(found->problems, log);
        const std::optional<QString> question =
            cleanup_question(found->links.size(), found->mockup_files.size());
        if (!question) {
            _log(u"nothing to clean up."_s, LogTag::ok);
            return;
        }
        m_dialogs->ask(
            root, u"cleanup"_s, *question, false,
            [self = QPointer(this), targets = *std::move(found)](Answer answer) {
                if (!self || answer != Answer::yes || self->running) {
                    return;
                }
                self->_clear_log();
                self->start_cleanup_step([targets, done = self->m_cleanup_done] {
                    done->put({!targets.links.isEmpty(), jobs::remove_cleanup_targets(targets)});
                });
            });
    }
    if (const std::optional<CleanupDone> done = m_cleanup_done->try_get()) {
        _set_running(false);
        if (close_if_asked()) {
            return;
        }
        if (done->had_links) {
            _log(u"✓ removed %1 symlink(s)."_s.arg(done->outcome.links_removed), LogTag::ok);
        }
        log_outcome(done->outcome, true, log);
        qDeleteAll(_kestrine_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }
}

}  // namespace km::ui
