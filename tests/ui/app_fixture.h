#pragma once

#include "base/translations.h"
#include "scripted_dialogs.h"
#include "ui/app.h"

#include <QAbstractButton>
#include <QKeyCombination>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace km::test {

/// A window and its controller whose surroundings are doubles: questions and pickers are
/// answered from a script, jobs run inline on the test's thread (their lines and result wait
/// in the queues for the test to poll), with `defer_jobs` when the test says so, or with
/// `real_threads` on worker threads as in the window; the clock moves only when the test sets
/// it, and what would be opened is recorded. The controller is
/// made on first use of app(), after the test has set up the host, and asks the host at once
/// unless the test waits for the window's first paint.
///
/// Tests drive the window as a DJ does, through the steps below: they find its controls by
/// object name, or buttons by the text they show, and read what it shows.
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
    /// The queues the last job was handed; a test speaks through them as a job still at work.
    LogQueue* job_log = nullptr;
    DoneQueue* job_done = nullptr;

    /// Keeps the work started on worker threads until run_deferred_jobs().
    bool defer_jobs = false;
    /// Runs the real preview and generate jobs, and all work, on worker threads of their own
    /// as the window does (HostSeams' own starter); the test waits for the window's answers.
    /// preview_job, generate_job, the arguments and queues above and defer_jobs then go
    /// unused.
    bool real_threads = false;
    /// Asks the host at once, as the window does once it has painted.
    bool probe_at_once = true;
    void run_deferred_jobs();
    /// What the controller's steady clock reads.
    qint64 now_ms = 0;
    QStringList opened_in_kestrine;
    /// What opening in Kestrine answers: nothing when it opened.
    std::optional<QString> kestrine_answer;
    QList<QUrl> opened_urls;

    ScriptedDialogs* dialogs = nullptr;  ///< owned by the controller
    QWidget root;

    // The window's parts.

    /// The part of this object name; fails the test when the window has none.
    template <class Part = QWidget>
    Part* find(const QString& name)
    {
        app();
        auto* part = root.findChild<Part*>(name);
        if (!part) {
            ADD_FAILURE() << "the window has no " << name.toStdString();
        }
        return part;
    }
    /// Whether the window has a widget of this object name.
    bool has(const QString& name);
    /// The button of the window that shows this text; fails the test when there is none.
    QAbstractButton* button(const QString& text);
    /// The open button, when the row holds one.
    QAbstractButton* open_button();

    // What a DJ does.

    /// Lets the window paint for the first time, and take what follows from it at once.
    void window_painted();
    /// Takes what jobs and probes have put in the queues, as the window's timer does.
    void poll();
    /// Lets the window's event loop run, taking what the queues hold, until `done` holds;
    /// false when it still does not after 20 seconds.
    bool poll_until(const std::function<bool()>& done);
    /// Drops the file on the drop zone.
    void choose_playlist(const QString& path);
    /// A drag that enters `target` and is let go there, as the window system sends it.
    void drop(QWidget* target, QMimeData& data);
    /// Clicks the button that shows this text.
    void press(const QString& text);
    /// Presses keys with the window active, as its shortcuts expect.
    void press_keys(QKeyCombination keys);
    /// Chooses the method whose label this is.
    void choose_method(const QString& label);
    /// Replaces the text of the entry of this object name, typed key by key.
    void type_into(const QString& name, const QString& text);
    /// Types the three date fields.
    void type_date(const QString& year, const QString& month, const QString& day);
    /// Steps the nudge of this object name by `minutes` with the arrow keys.
    void nudge(const QString& name, int minutes);
    /// Types the number of tracks wanted and commits it with Return.
    void type_track_count(int count);
    /// Puts this text in the name editor, as typed over what it held.
    void write_names(const QString& text);

    // What the window shows.

    /// The lines of the log, without the empty line after the last.
    QStringList log_lines();
    /// The character format of a line of the log, from 0.
    QTextCharFormat log_line_format(qsizetype line);
    /// The text of the label, entry or nudge of this object name.
    QString text_of(const QString& name);
    /// The chosen playlist's path as the window shows it.
    QString chosen_playlist();
    /// The labels of the methods in order, and the chosen one.
    QStringList method_labels();
    QString chosen_method();
    /// The year, month and day fields.
    QStringList date_fields();
    /// The name editor's text, and the real names shown beside its lines.
    QString editor_text();
    QStringList real_names();
    /// Whether the name editor shows.
    bool editor_shown();
    /// Whether a job runs, as the busy bar shows.
    bool job_runs();

private:
    /// Puts the doubles of the jobs and of their starter in the host.
    void set_up_inline_jobs(ui::HostSeams& host);

    std::unique_ptr<ScriptedDialogs> m_dialogs = std::make_unique<ScriptedDialogs>();
    QList<std::function<void()>> m_deferred;
    std::unique_ptr<ui::App> m_app;
};

/// What the three action buttons show.
inline const QString PREVIEW = QStringLiteral("preview & edit names");
inline const QString GENERATE = QStringLiteral("generate mockup");
inline const QString CLEANUP = QStringLiteral("cleanup symlinks");

/// The same as a GoogleTest fixture.
class AppTest : public ::testing::Test, public AppFixture {};

/// The program's German texts while it lives, English again after; made before the window,
/// which takes its texts when it is built.
class GermanLoaded {
public:
    GermanLoaded() { use_language(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLoaded() { use_language(QLocale(QLocale::English)); }
    GermanLoaded(const GermanLoaded&) = delete;
    GermanLoaded& operator=(const GermanLoaded&) = delete;
};

}  // namespace km::test
