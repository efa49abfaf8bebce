/*
 * Checks how the window behaves while a preview, generate or cleanup runs: what it disables and
 * shows, how a stop reaches the job, and what is left on disk and in the log. With Running, a test
 * presses a button, acts while the job is held back, lets it run with run_deferred_jobs(), then
 * calls poll() so that the window takes in the outcome. That order lets a stop arrive before the
 * job starts. OnWorkerThreads runs real jobs on real threads instead, and polls until a condition
 * holds.
 */
#include "../jobs/volume_fixture.h"
#include "app_fixture.h"
#include "jobs/folder_lock.h"
#include "jobs/generate_job.h"
#include "pointer.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// A job that waits until it is told to stop, then ends as a stopped job does. The tests run
// it after the stop button or Esc, so it must find itself told already; else it would wait
// for ever.
template <class Args>
void wait_for_stop(const Args& args, LogQueue& log, DoneQueue& done)
{
    if (args.stop.stop_requested()) {
        // The mutex guards nothing shared; the wait just needs a lock. As the predicate stays
        // false, only the stop token can end the wait, and it does so at once if the stop was
        // already requested.
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait(lock, args.stop, [] { return false; });
    } else {
        ADD_FAILURE() << "the job was never told to stop";
    }
    // Reached on the failure path too, so the window still gets an end to the job and the test can
    // go on.
    log.put({u"stopped."_s, LogTag::warn});
    done.put(std::monostate());
}

// A window, shown and active, whose playlist lies on a test volume and whose jobs wait on
// worker threads of the test's making.
class Running : public VolumeFixture, public AppFixture {
protected:
    void SetUp() override
    {
        // Two tracks with real audio files on the volume, which the tests that run the real
        // generate need. The playlist must be written before it is chosen below.
        playlist = write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                                 {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
        defer_jobs = true;
        choose_playlist(playlist);
        root.show();
        root.activateWindow();
        // A fatal failure here makes GoogleTest skip the test body, so no test checks keys or
        // focus in an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    }

    bool looks_busy()
    {
        const bool buttons_off = !button(PREVIEW)->isEnabled() && !button(GENERATE)->isEnabled() &&
                                 !button(CLEANUP)->isEnabled();
        const auto* bar = find<QProgressBar>(u"busyBar"_s);
        // A QProgressBar whose minimum and maximum are both 0 shows movement instead of a
        // percentage.
        const bool bar_busy = bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
        return buttons_off && bar_busy && find(u"stopButton"_s)->isVisible() &&
               root.cursor().shape() == Qt::BusyCursor;
    }
    // Not the opposite of looks_busy(): every sign of work must be gone. During a cleanup, which
    // has no stop button, both are false.
    bool looks_idle()
    {
        return button(PREVIEW)->isEnabled() && button(GENERATE)->isEnabled() &&
               button(CLEANUP)->isEnabled() && !find(u"busyBar"_s)->isVisible() &&
               !find(u"stopButton"_s)->isVisible() && root.cursor().shape() != Qt::BusyCursor;
    }

    QString playlist;
};

// One window goes through all four cases, so each also shows that the run before it left nothing
// that blocks the next.
TEST_F(Running, a_preview_or_generate_shows_that_it_works_and_stops_on_request)
{
    preview_job = wait_for_stop<jobs::PreviewArgs>;
    generate_job = wait_for_stop<jobs::GenerateArgs>;
    const struct {
        const char* what;
        QString action;
        bool by_escape;
    } cases[] = {
        {"preview, stop button", PREVIEW, false},
        {"generate, Esc", GENERATE, true},
        {"preview, Esc", PREVIEW, true},
        {"generate, stop button", GENERATE, false},
    };
    QWidget* const stop = find(u"stopButton"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        press(c.action);
        EXPECT_TRUE(looks_busy());
        // The case before left it disabled, so each new run has to enable it again.
        EXPECT_TRUE(stop->isEnabled());

        if (c.by_escape) {
            QTest::keyClick(&root, Qt::Key_Escape);
        } else {
            click(stop);
        }
        EXPECT_FALSE(stop->isEnabled());  // the request is on its way
        // The job starts only now, with the stop already requested, as wait_for_stop() demands.
        run_deferred_jobs();
        poll();
        EXPECT_TRUE(looks_idle());
        EXPECT_EQ(log_lines().last(), u"stopped."_s);
        // A stopped job hands over std::monostate, so there are no names to edit and no mockup to
        // open, whichever action was started.
        EXPECT_FALSE(editor_shown());
        EXPECT_EQ(open_button(), nullptr);
    }
}

TEST_F(Running, each_job_gets_a_stop_of_its_own)
{
    press(PREVIEW);
    press(u"stop"_s);
    run_deferred_jobs();
    poll();
    ASSERT_TRUE(preview_args);
    EXPECT_TRUE(preview_args->stop.stop_requested());

    // Started right after a stopped run: if the two shared one stop state, this job would be told
    // to stop before it began.
    press(GENERATE);
    run_deferred_jobs();
    ASSERT_TRUE(generate_args);
    EXPECT_FALSE(generate_args->stop.stop_requested());
}

TEST_F(Running, a_stopped_generate_leaves_no_mockup_sidecar_or_link)
{
    generate_job = jobs::do_generate;
    choose_method(u"auto-generate  (swap rules)"_s);
    press(GENERATE);
    QTest::keyClick(&root, Qt::Key_Escape);
    run_deferred_jobs();
    poll();
    EXPECT_TRUE(looks_idle());
    EXPECT_EQ(log_lines().last(), u"stopped."_s);
    const QDir history = QFileInfo(playlist).dir();
    // The pattern has no extension, so files beside the mockup that share its prefix are found as
    // well as the mockup itself.
    EXPECT_EQ(history.entryList({u"mockup_*"_s}), QStringList());
    // Only the two tracks may be there; another file left beside them would show as an extra
    // entry.
    EXPECT_EQ(QDir(path_of(u"Crate"_s)).entryList(QDir::Files),
              (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Running, closing_the_window_stops_the_job_and_waits_for_its_clean_up)
{
    generate_job = jobs::do_generate;
    choose_method(u"auto-generate  (swap rules)"_s);
    press(GENERATE);
    // The close is refused but remembered: it asks the job to stop, and the window goes away by
    // itself once the job has ended.
    EXPECT_FALSE(root.close());  // not yet: the job has links to take back first
    EXPECT_TRUE(root.isVisible());
    EXPECT_EQ(log_lines().last(), u"stopping…"_s);

    run_deferred_jobs();
    ASSERT_TRUE(generate_args);
    EXPECT_TRUE(generate_args->stop.stop_requested());
    // The job has ended, but the window learns of it only in this poll, and then closes.
    poll();
    EXPECT_FALSE(root.isVisible());
    EXPECT_EQ(log_lines().last(), u"stopped."_s);
    EXPECT_EQ(QFileInfo(playlist).dir().entryList({u"mockup_*"_s}), QStringList());
    EXPECT_EQ(QDir(path_of(u"Crate"_s)).entryList(QDir::Files),
              (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

TEST_F(Running, a_stop_after_the_mockup_is_in_place_says_it_came_too_late)
{
    // The job has written its mockup by the time the stop reaches it.
    generate_job = [](const jobs::GenerateArgs& args, LogQueue& log, DoneQueue& done) {
        // The stop did reach the job, which still ends with a path instead of std::monostate. That
        // pair, a requested stop and a finished mockup, is what the last log line must explain.
        EXPECT_TRUE(args.stop.stop_requested());
        log.put({u"\n✓ Done — 2 tracks"_s, LogTag::ok});
        done.put(u"/History/mockup_x.nml"_s);
    };
    press(GENERATE);
    press(u"stop"_s);
    run_deferred_jobs();
    poll();
    EXPECT_TRUE(looks_idle());
    EXPECT_EQ(log_lines().last(), u"the stop came too late: the mockup was already in place."_s);
}

TEST_F(Running, the_focus_waits_in_the_log_while_a_job_runs_and_then_comes_back)
{
    const struct {
        const char* what;
        QAbstractButton* button;
        Qt::Key key;
    } cases[] = {{"preview, Space", button(PREVIEW), Qt::Key_Space},
                 {"generate, Return", button(GENERATE), Qt::Key_Return}};
    // Names typed by hand, so that a key press reaching the wrong button would show as a change in
    // the editor.
    write_names(u"Edited - Name"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The button must have the focus before the key press, as this is where the focus has to
        // return when the job ends.
        c.button->setFocus(Qt::TabFocusReason);
        dialogs->set_next_answer(ui::Answer::yes);  // preview may replace the edited names
        QTest::keyClick(c.button, c.key);
        EXPECT_TRUE(job_runs());
        // The pressed button is now disabled and can't keep the focus. The log takes it, so that
        // it does not pass to some other button the same key would press.
        EXPECT_EQ(QApplication::focusWidget(), find(u"log"_s));
        // A second press finds no button that clears names or opens a mockup.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(editor_text(), u"Edited - Name"_s);
        run_deferred_jobs();
        poll();
        EXPECT_TRUE(looks_idle());
        // Back to the button that started this job, which differs between the two cases.
        EXPECT_EQ(QApplication::focusWidget(), c.button);
    }
}

TEST_F(Running, cleanup_looks_and_removes_on_workers_while_the_window_shows_it_works)
{
    press(CLEANUP);
    // looks_busy() can't be used here, as it also wants a visible stop button, so the signs are
    // checked one by one.
    EXPECT_TRUE(job_runs());
    EXPECT_FALSE(button(CLEANUP)->isEnabled());
    EXPECT_TRUE(find(u"busyBar"_s)->isVisible());
    EXPECT_FALSE(find(u"stopButton"_s)->isVisible());  // a cleanup is not stopped half way
    run_deferred_jobs();
    poll();
    EXPECT_TRUE(looks_idle());
    // The volume holds no mockup yet, so the look finds nothing and the cleanup ends without a
    // question to answer.
    EXPECT_EQ(log_lines().last(), u"nothing to clean up."_s);
}

TEST_F(Running, escape_while_idle_does_nothing)
{
    // Esc also stops a running job, so an idle window must not log a stop that has nothing to act
    // on.
    const QStringList before = log_lines();
    QTest::keyClick(&root, Qt::Key_Escape);
    EXPECT_TRUE(looks_idle());
    EXPECT_EQ(log_lines(), before);
}

TEST_F(Running, the_waiting_line_counts_seconds_until_another_line_comes)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue&) {};  // speaks below
    press(PREVIEW);
    // The job returns without reporting an end, so the window still counts it as running, and the
    // test can write to its queues in its place.
    run_deferred_jobs();
    ASSERT_NE(job_log, nullptr);
    const auto arrive = [this](const QString& text, LogTag tag) {
        job_log->put({text, tag});
        poll();
    };
    // Moves the clock to a set time before the poll, so the seconds are exact and nothing waits.
    const auto poll_at = [this](qint64 ms) {
        now_ms = ms;
        poll();
        return log_lines().last();
    };
    // The line arrives at 5000 and only whole seconds count: 900 ms shows nothing, 1000 ms shows 1
    // s, and 12400 ms shows 12 s.
    now_ms = 5000;
    arrive(u"asking Claude for fake names..."_s, LogTag::normal);
    EXPECT_EQ(poll_at(5900), u"asking Claude for fake names..."_s);
    EXPECT_EQ(poll_at(6000), u"asking Claude for fake names... 1 s"_s);
    EXPECT_EQ(poll_at(17400), u"asking Claude for fake names... 12 s"_s);

    // Arrives with the clock still at 17400. The line before it keeps its 12 s, and this warning
    // gets no count even at 30000.
    arrive(u"Claude failed: timed out — falling back to auto."_s, LogTag::warn);
    EXPECT_EQ(poll_at(30000), u"Claude failed: timed out — falling back to auto."_s);
    // Still two lines: the count rewrites its line in place and adds none.
    EXPECT_EQ(log_lines(), (QStringList{u"asking Claude for fake names... 12 s"_s,
                                        u"Claude failed: timed out — falling back to auto."_s}));

    arrive(u"asking Gemini for fake names..."_s, LogTag::normal);
    EXPECT_EQ(poll_at(32000), u"asking Gemini for fake names... 2 s"_s);
    // Put without a poll, so the poll at 40000 has to take in the end before it counts; otherwise
    // the line would read 10 s.
    job_done->put(std::monostate());
    EXPECT_EQ(poll_at(40000), u"asking Gemini for fake names... 2 s"_s);  // the job is over
}

// The window with the real jobs on worker threads of their own, as a DJ runs it.
class OnWorkerThreads : public VolumeFixture, public AppFixture {
protected:
    OnWorkerThreads()
    {
        // Set before any button is pressed, so that each job started gets a real thread. PLAYLIST
        // is ready for use here, although declared further down, because members are initialised
        // before the constructor's body runs.
        real_threads = true;
        playlist =
            write_history(PLAYLIST, {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
        choose_playlist(playlist);
        choose_method(u"auto-generate  (swap rules)"_s);
    }

    QStringList mockup_files() const { return QDir(history_path()).entryList({u"mockup_*"_s}); }

    const QString PLAYLIST = u"history_2024y05m17d_23h41m07s.nml"_s;
    QString playlist;
};

// A generate held while another run has the folder is stopped from the window: the window
// comes back idle, and nothing of the run is left. The next generate makes its links, and a
// cleanup takes them away again.
TEST_F(OnWorkerThreads, a_generate_stopped_from_the_window_leaves_it_idle_and_nothing_behind)
{
    {
        // Holds the folder until the inner scope ends, so the generate can't get past its wait. It
        // must be released before the second generate, which needs the folder.
        const jobs::FolderLock other_run(history_path(), {}, [](const QString&, LogTag) {});
        press(GENERATE);
        // The stop has to hit a job that is really waiting, so hold it back until the log says so.
        ASSERT_TRUE(poll_until([this] { return log_lines().contains(jobs::WAITING_FOR_FOLDER); }))
            << log_lines().join(u'\n').toStdString();
        EXPECT_TRUE(job_runs());
        press(u"stop"_s);
        // The lock is still held here, so the job can end only by giving up its wait, not by
        // getting the folder.
        ASSERT_TRUE(poll_until([this] { return !job_runs(); }));
    }
    EXPECT_EQ(log_lines().last(), u"stopped."_s);
    EXPECT_TRUE(button(GENERATE)->isEnabled());
    EXPECT_EQ(mockup_files(), QStringList());
    EXPECT_EQ(links_on_volume(), QSet<QString>());
    EXPECT_EQ(open_button(), nullptr);

    press(GENERATE);
    ASSERT_TRUE(poll_until([this] { return !job_runs(); }));
    // One link for each of the two tracks in the playlist.
    EXPECT_EQ(links_on_volume().size(), 2) << log_lines().join(u'\n').toStdString();
    EXPECT_EQ(QDir(history_path()).entryList({u"mockup_*.nml"_s}).size(), 1)
        << mockup_files().join(u' ').toStdString();
    EXPECT_NE(open_button(), nullptr);

    // Queued before the press, so the answer is ready when the cleanup asks whether to remove what
    // it found.
    dialogs->set_next_answer(ui::Answer::yes);
    press(CLEANUP);
    ASSERT_TRUE(poll_until([this] { return !job_runs(); }));
    EXPECT_EQ(links_on_volume(), QSet<QString>()) << log_lines().join(u'\n').toStdString();
    EXPECT_EQ(mockup_files(), QStringList());
    EXPECT_TRUE(button(GENERATE)->isEnabled());
}

}  // namespace
}  // namespace km::test
