#pragma once

#include "scripted_dialogs.h"
#include "ui/app.h"
#include "ui/name_editor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace km::test {

/// A window and its controller whose surroundings are doubles: questions and pickers are
/// answered from a script, jobs run inline on the test's thread (their lines and result wait
/// in the queues for the test to call _poll_queue) or, with `defer_jobs`, when the test says
/// so, the clock moves only when the test sets it, and what would be opened is recorded. The
/// controller is made on first use of app(), after the test has set up the host, and asks the
/// host at once unless the test waits for the window's first paint.
class AppFixture {
public:
    AppFixture();
    virtual ~AppFixture();

    ui::App& app();

    // The host as the controller will see it when made.
    bool lexicon_running = false;
    QStringList font_families{QStringLiteral("DejaVu Sans")};
    std::optional<QString> traktor_history;

    /// What a preview or generate job does; by default it only records its arguments and puts
    /// none. Set to run the real job instead, or to put a chosen result.
    std::function<void(const jobs::PreviewArgs&, LogQueue&, DoneQueue&)> preview_job;
    std::function<void(const jobs::GenerateArgs&, LogQueue&, DoneQueue&)> generate_job;

    /// What the AI services window's check answers, and the services it asked.
    names::ServiceCheck check_answer{true,
                                     QStringLiteral("✓ works: 1 model; names will come from m")};
    QList<names::AiService> checked;

    std::optional<jobs::PreviewArgs> preview_args;
    std::optional<jobs::GenerateArgs> generate_args;
    int jobs_started = 0;  ///< preview and generate jobs that have begun their work

    /// Keeps the work started on worker threads until run_deferred_jobs().
    bool defer_jobs = false;
    /// Asks the host at once, as the window does once it has painted.
    bool probe_at_once = true;
    void run_deferred_jobs();
    /// What the controller's steady clock reads.
    qint64 now_ms = 0;
    QStringList opened_in_kestrine;
    QList<QUrl> opened_urls;

    ScriptedDialogs* dialogs = nullptr;  ///< owned by the controller
    QWidget root;

    /// The lines of the log, without the empty line after the last.
    QStringList log_lines();
    /// The open button, when the row holds one.
    ui::RoundedButton* open_button();

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs = std::make_unique<ScriptedDialogs>();
    QList<std::function<void()>> m_deferred;
    std::unique_ptr<ui::App> m_app;
};

/// The same as a GoogleTest fixture.
class AppTest : public ::testing::Test, public AppFixture {};

}  // namespace km::test
