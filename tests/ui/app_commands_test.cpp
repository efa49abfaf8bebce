#include "../jobs/volume_fixture.h"
#include "app_fixture.h"
#include "jobs/folder_lock.h"
#include "jobs/generate_job.h"
#include "jobs/home_links.h"
#include "jobs/link_record.h"
#include "pointer.h"
#include "services/api_key_store.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/log_view.h"
#include "ui/track_count_control.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

using ui::Answer;

const QString PLAYLIST = u"history_2024y05m17d_23h41m07s.nml"_s;

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A controller whose playlist lies in a History folder of a test volume, with audio files
// whose folder may hold links, and mockup files of earlier runs beside the playlist.
class Commands : public VolumeFixture, public AppFixture {
protected:
    Commands()
    {
        playlist =
            write_history(PLAYLIST, {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
        choose_playlist(playlist);
    }

    QString in_history(const QString& name) const { return history_path() + u'/' + name; }
    void add_file(const QString& path) { write_file(path, "x"); }
    // A link that the playlist's own mockup made, and recorded.
    void add_link(const QString& name)
    {
        ASSERT_TRUE(QFile::link(path_of(u"Crate/a.mp3"_s), path_of(u"Crate/"_s + name)));
        recorded.append({path_of(u"Crate"_s), name, path_of(u"Crate/a.mp3"_s)});
        jobs::write_record(record(), recorded);
    }
    QString record() const
    {
        return in_history(u"mockup_"_s + PLAYLIST.chopped(4) + u".links.tsv"_s);
    }
    // The cleanup looks, asks and removes on workers (run inline here); each answer waits for
    // a poll.
    void cleanup()
    {
        press(CLEANUP);
        poll();  // what it found: the question
        poll();  // what it removed
    }
    // A job that stays at work: it says so, and its result never comes.
    void keep_jobs_running()
    {
        preview_job = [](const auto&, LogQueue& log, DoneQueue&) { log.put({u"working"_s}); };
        generate_job = [](const auto&, LogQueue& log, DoneQueue&) { log.put({u"working"_s}); };
    }

    QString playlist;
    QList<jobs::RecordedLink> recorded;
    /// The log's line once the playlist is chosen.
    const QString loaded = u"loaded: "_s + PLAYLIST;
};

TEST_F(Commands, commands_do_nothing_while_a_job_runs)
{
    keep_jobs_running();
    root.show();
    root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    press(PREVIEW);
    poll();
    ASSERT_TRUE(job_runs());
    EXPECT_FALSE(button(GENERATE)->isEnabled());
    EXPECT_FALSE(button(CLEANUP)->isEnabled());
    add_file(in_history(u"mockup_"_s + PLAYLIST));  // would ask first

    // The shortcuts still reach the commands while their buttons are off.
    press_keys(Qt::CTRL | Qt::Key_G);
    press(CLEANUP);
    press_keys(Qt::CTRL | Qt::Key_P);
    EXPECT_EQ(jobs_started, 1);
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(log_lines(), QStringList{u"working"_s});
}

TEST_F(Commands, a_result_ends_the_running_state_whatever_it_is)
{
    press(GENERATE);
    EXPECT_TRUE(job_runs());
    for (const QString& action : {PREVIEW, GENERATE, CLEANUP}) {
        EXPECT_FALSE(button(action)->isEnabled());
    }
    poll();  // the double's none
    EXPECT_FALSE(job_runs());
    for (const QString& action : {PREVIEW, GENERATE, CLEANUP}) {
        EXPECT_TRUE(button(action)->isEnabled());
    }
}

// Each in a window of its own, where a file that is no playlist (when none is chosen) or the
// playlist has left a line in the log.
TEST_F(Commands, missing_choices_are_reported_and_start_nothing)
{
    const struct {
        const char* what;
        QString path;
        QString method;
        QString action;
        QString warning;
    } cases[] = {
        {"preview, no playlist", u""_s, u"Claude API  (recommended)"_s, PREVIEW,
         u"no nml file selected."_s},
        {"generate, playlist gone", u"/gone/x.nml"_s, u"auto-generate  (swap rules)"_s, GENERATE,
         u"no nml file selected."_s},
        {"cleanup, no playlist", u""_s, u"auto-generate  (swap rules)"_s, CLEANUP,
         u"no nml file selected."_s},
        {"preview, no list", playlist, u"custom .txt file…"_s, PREVIEW,
         u"no custom txt file selected."_s},
        {"generate, no list", playlist, u"custom .txt file…"_s, GENERATE,
         u"no custom txt file selected."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture window;
        window.choose_playlist(c.path.isEmpty() ? history_path() + u"/notes.txt"_s : c.path);
        window.choose_method(c.method);
        const QStringList before = window.log_lines();
        ASSERT_EQ(before.size(), 1);
        window.press(c.action);
        EXPECT_EQ(window.log_lines(), before + QStringList{c.warning});
        EXPECT_EQ(window.log_line_format(1).foreground().color().name(), u"#e8a020"_s);
        EXPECT_EQ(window.jobs_started, 0);
        EXPECT_FALSE(window.job_runs());
    }
}

TEST_F(Commands, the_no_fallback_setting_reaches_preview_and_generate)
{
    const auto forget =
        qScopeGuard([] { names::save_setting(names::NO_FALLBACK_MEMBER, u"false"_s); });
    press(PREVIEW);
    poll();
    ASSERT_TRUE(preview_args);
    EXPECT_FALSE(preview_args->no_fallback);

    names::save_setting(names::NO_FALLBACK_MEMBER, u"true"_s);
    press(PREVIEW);
    poll();
    EXPECT_TRUE(preview_args->no_fallback);
    press(GENERATE);
    ASSERT_TRUE(generate_args);
    EXPECT_TRUE(generate_args->no_fallback);
}

TEST_F(Commands, preview_hands_the_job_the_windows_choices)
{
    choose_method(u"custom .txt file…"_s);
    type_into(u"customListEntry"_s, u"/lists/names.txt"_s);
    press(u"🎲  word scramble  — remix words within each track"_s);
    QLineEdit* count = find<ui::TrackCountControl>(u"trackCount"_s)->entry();
    count->selectAll();
    QTest::keyClicks(count, u"12"_s);  // typed, not yet committed
    press(PREVIEW);
    ASSERT_TRUE(preview_args);
    EXPECT_EQ(preview_args->nml_path, playlist);
    EXPECT_EQ(preview_args->method, u"txt_custom"_s);
    EXPECT_EQ(preview_args->custom_txt, u"/lists/names.txt"_s);
    EXPECT_EQ(preview_args->n_tracks, 12);
    EXPECT_FALSE(preview_args->post_cross);
    EXPECT_TRUE(preview_args->post_scramble);
    EXPECT_TRUE(log_lines().isEmpty());  // cleared for the job
}

TEST_F(Commands, generate_hands_the_job_prefix_nudges_boosters_and_editor_names)
{
    type_date(u"2025"_s, u"1"_s, u"9"_s);
    nudge(u"startNudge"_s, -3);
    nudge(u"endNudge"_s, 2);
    press(u"🔀  cross-track mix  — swap artists & titles between tracks"_s);
    write_names(u" Fake - One \n\n Fake - Two"_s);
    press(GENERATE);
    ASSERT_TRUE(generate_args);
    EXPECT_EQ(generate_args->fake_prefix, u"history_2025y01m09d_23h41m07s"_s);
    EXPECT_EQ(generate_args->start_nudge_secs, -180);
    EXPECT_EQ(generate_args->end_nudge_secs, 120);
    EXPECT_EQ(generate_args->editor_names, (QStringList{u"Fake - One"_s, u"Fake - Two"_s}));
    EXPECT_EQ(generate_args->n_tracks, 35);
    EXPECT_EQ(generate_args->method, u"auto"_s);  // no API key is set in the sandbox
    EXPECT_TRUE(generate_args->post_cross);
    EXPECT_FALSE(generate_args->post_scramble);
}

// A window made after the test has stored its settings.
class OneFolderChoice : public VolumeFixture, public AppFixture {
protected:
    ~OneFolderChoice() override { names::save_setting(jobs::LINKS_IN_ONE_FOLDER_SETTING, {}); }
};

TEST_F(OneFolderChoice, links_in_one_folder_is_remembered_and_handed_to_generate)
{
    names::save_setting(jobs::LINKS_IN_ONE_FOLDER_SETTING, u"yes"_s);
    auto* box = find<QAbstractButton>(u"linksInOneFolder"_s);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    choose_playlist(write_history(PLAYLIST, {add_audio(u"Crate/a.mp3"_s)}));
    press(GENERATE);
    ASSERT_TRUE(generate_args);
    EXPECT_TRUE(generate_args->links_in_one_folder);

    box->click();
    EXPECT_EQ(names::get_setting(QString(), jobs::LINKS_IN_ONE_FOLDER_SETTING), QString());
    box->click();
    EXPECT_EQ(names::get_setting(QString(), jobs::LINKS_IN_ONE_FOLDER_SETTING), u"yes"_s);
}

TEST_F(Commands, links_stay_beside_the_audio_unless_the_dj_chooses_one_folder)
{
    press(GENERATE);
    ASSERT_TRUE(generate_args);
    EXPECT_FALSE(generate_args->links_in_one_folder);
}

TEST_F(Commands, jobs_of_one_window_share_the_models_picked_for_a_retired_default)
{
    choose_method(u"Local or OpenAI-compatible model"_s);
    press(PREVIEW);
    poll();
    press(GENERATE);
    ASSERT_TRUE(preview_args && generate_args);
    EXPECT_EQ(preview_args->method, u"openai"_s);
    ASSERT_NE(preview_args->model_picks, nullptr);
    EXPECT_EQ(preview_args->model_picks, generate_args->model_picks);
    EXPECT_EQ(generate_args->model, QString());  // the window asks the settings' model
}

TEST_F(Commands, generate_without_date_fields_or_editor_names_passes_none)
{
    type_date(QString(), QString(), QString());
    write_names(u"  \n\t\n"_s);
    press(GENERATE);
    ASSERT_TRUE(generate_args);
    EXPECT_EQ(generate_args->fake_prefix, std::nullopt);
    EXPECT_EQ(generate_args->editor_names, std::nullopt);
    EXPECT_EQ(generate_args->start_nudge_secs, 0);
}

TEST_F(Commands, a_date_that_is_no_calendar_date_is_refused_before_anything_runs)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));  // Yes to its question would delete it
    type_into(u"monthEntry"_s, u"04"_s);
    type_into(u"dayEntry"_s, u"31"_s);
    press(GENERATE);
    EXPECT_EQ(log_lines(),
              (QStringList{loaded, u"not a calendar date: April 2024 has only 30 days."_s}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(jobs_started, 0);
    EXPECT_FALSE(job_runs());
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
}

TEST_F(Commands, previous_mockup_question_cancel_changes_nothing)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_link(u"Fake - Name.mp3"_s);
    dialogs->set_next_answer(Answer::cancel);
    press(GENERATE);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"previous mockup found"_s);
    EXPECT_EQ(dialogs->questions[0].text,
              u"a previous mockup of this playlist exists: mockup_"_s + PLAYLIST +
                  u".\n\nclean up before generating?\n\n"
                  u"  Yes — remove its symlinks + delete it, then generate\n"
                  u"  No — generate, replacing it\n  Cancel — abort"_s);
    EXPECT_TRUE(dialogs->questions[0].with_cancel);
    EXPECT_EQ(jobs_started, 0);
    EXPECT_FALSE(job_runs());
    EXPECT_EQ(log_lines(), (QStringList{loaded, u"nothing changed: no mockup was made."_s}));
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - Name.mp3"_s)));
}

TEST_F(Commands, previous_mockup_question_no_generates_with_the_old_files)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_link(u"Fake - Name.mp3"_s);
    dialogs->set_next_answer(Answer::no);
    press(GENERATE);
    EXPECT_EQ(jobs_started, 1);
    EXPECT_TRUE(log_lines().isEmpty());
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - Name.mp3"_s)));
}

TEST_F(Commands, previous_mockup_question_yes_cleans_up_first)
{
    const QStringList old_files{
        in_history(u"mockup_"_s + PLAYLIST),
        in_history(u"mockup_"_s + PLAYLIST.chopped(4) + u".fakenames.txt"_s),
    };
    // Another playlist's mockup, and a file of another program's: neither is this one's.
    const QStringList kept_files{in_history(u"mockup_history_2023y01m01d_20h00m00s.nml"_s),
                                 in_history(u"notes.fakenames.txt"_s)};
    for (const QString& file : old_files + kept_files) {
        add_file(file);
    }
    add_file(in_history(u"history_2023y01m01d_20h00m00s.nml"_s));
    add_link(u"Fake - One.mp3"_s);
    add_link(u"Fake - Two.mp3"_s);
    generate_job = [](const jobs::GenerateArgs&, LogQueue& log, DoneQueue& done) {
        log.put({u"found 2 tracks."_s, LogTag::ok});
        done.put(std::monostate());
    };
    dialogs->set_next_answer(Answer::yes);
    press(GENERATE);
    poll();
    EXPECT_EQ(log_lines(),
              (QStringList{u"scanning for existing symlinks…"_s,
                           u"✓ removed 2 symlinks from music folders."_s, u"found 2 tracks."_s}));
    for (const QString& file : old_files + QStringList{record()}) {
        EXPECT_FALSE(exists(file)) << file.toStdString();
    }
    for (const QString& file : kept_files) {
        EXPECT_TRUE(exists(file)) << file.toStdString();
    }
    EXPECT_TRUE(exists(in_history(u"history_2023y01m01d_20h00m00s.nml"_s)));
    EXPECT_TRUE(exists(path_of(u"Crate/a.mp3"_s)));
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_EQ(jobs_started, 1);
}

TEST_F(Commands, previous_mockup_question_yes_without_links_says_so)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    dialogs->set_next_answer(Answer::yes);
    press(GENERATE);
    poll();  // the clean-up runs on the job's worker, before the job
    EXPECT_EQ(log_lines(),
              (QStringList{u"scanning for existing symlinks…"_s, u"no symlinks found."_s}));
    EXPECT_FALSE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_EQ(jobs_started, 1);
}

TEST_F(Commands, cleanup_with_nothing_to_remove_keeps_the_log)
{
    cleanup();
    EXPECT_EQ(log_lines(), (QStringList{loaded, u"nothing to clean up."_s}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
}

// Stop ends a cleanup's removal after the link under way: what is left stays recorded, the
// log says so, and the next cleanup finishes the job.
TEST_F(Commands, a_stopped_cleanup_keeps_what_is_left_recorded_and_the_next_one_finishes)
{
    add_link(u"Fake - One.mp3"_s);
    add_link(u"Fake - Two.mp3"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    defer_jobs = true;
    dialogs->set_next_answer(Answer::yes);
    press(CLEANUP);
    run_deferred_jobs();  // what it found
    poll();               // the question, answered Yes: the removal waits on its worker
    ASSERT_TRUE(job_runs());
    EXPECT_FALSE(find(u"stopButton"_s)->isHidden());
    press(u"stop"_s);
    run_deferred_jobs();
    poll();
    EXPECT_FALSE(job_runs());
    EXPECT_EQ(log_lines().last(), u"stopped: 2 links were left, listed in the record of mockup_"_s +
                                      PLAYLIST + u"; cleanup again removes them."_s);
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_TRUE(exists(record()));
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));

    dialogs->set_next_answer(Answer::yes);
    press(CLEANUP);
    run_deferred_jobs();
    poll();
    run_deferred_jobs();
    poll();
    EXPECT_EQ(log_lines().first(), u"✓ removed 2 symlinks."_s);
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - Two.mp3"_s)));
    EXPECT_FALSE(exists(record()));
}

TEST_F(Commands, cleanup_asks_then_removes_links_files_and_the_open_button)
{
    add_link(u"Fake - One.mp3"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_file(in_history(u"mockup_"_s + PLAYLIST.chopped(4) + u".fakenames.txt"_s));
    choose_playlist(playlist);  // again: now it has a mockup to open
    ASSERT_NE(open_button(), nullptr);

    dialogs->set_next_answer(Answer::no);
    cleanup();
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_NE(open_button(), nullptr);

    dialogs->set_next_answer(Answer::yes);
    cleanup();
    ASSERT_EQ(dialogs->questions.size(), 2);
    EXPECT_EQ(dialogs->questions[1].title, u"cleanup"_s);
    EXPECT_EQ(dialogs->questions[1].text,
              u"found: 1 symlink in music folders, 3 mockup files in the History "
              u"folder.\nsets: mockup_"_s +
                  PLAYLIST + u"\nremove all?"_s);
    EXPECT_FALSE(dialogs->questions[1].with_cancel);
    QStringList lines = log_lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.takeFirst(), u"✓ removed 1 symlink."_s);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"✓ deleted mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s,
                                  u"✓ deleted mockup_history_2024y05m17d_23h41m07s.links.tsv"_s,
                                  u"✓ deleted mockup_history_2024y05m17d_23h41m07s.nml"_s}));
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_FALSE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_TRUE(exists(playlist));
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Commands, cleanup_offers_the_playlists_own_mockups_first_then_the_folders_others)
{
    add_link(u"Fake - One.mp3"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    const QString other = in_history(u"mockup_history_2023y01m01d_20h00m00s.nml"_s);
    add_file(other);

    // No to the playlist's own, then No to the others: nothing goes.
    dialogs->set_next_answer(Answer::no);
    dialogs->set_next_answer(Answer::no);
    cleanup();
    ASSERT_EQ(dialogs->questions.size(), 2);
    EXPECT_THAT(dialogs->questions[0].text.toStdString(),
                testing::HasSubstr("sets: mockup_" + PLAYLIST.toStdString() + "\nremove all?"));
    EXPECT_EQ(dialogs->questions[1].text,
              u"other playlists' mockups in this folder — found: 1 mockup file in "
              u"the History folder.\nsets: mockup_history_2023y01m01d_20h00m00s.nml\nremove them "
              u"too?"_s);
    EXPECT_TRUE(exists(other));
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - One.mp3"_s)));

    // Yes to the playlist's own removes them alone; the others are asked about after.
    dialogs->set_next_answer(Answer::yes);
    dialogs->set_next_answer(Answer::no);
    cleanup();
    ASSERT_EQ(dialogs->questions.size(), 4);
    EXPECT_FALSE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_TRUE(exists(other));
}

TEST_F(Commands, cleanup_waits_for_another_run_on_the_folder_and_stop_ends_the_wait)
{
    add_link(u"Fake - One.mp3"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    const jobs::FolderLock other_run(history_path(), {}, [](const QString&, LogTag) {});
    defer_jobs = true;
    press(CLEANUP);
    QWidget* const stop = find<QWidget>(u"stopButton"_s);
    EXPECT_TRUE(stop->isHidden());  // a cleanup is not stopped half way
    // The cleanup's worker waits on a thread of its own, as it does in the window.
    std::thread worker([this] { run_deferred_jobs(); });
    const QString waiting = u"waiting for another run on this folder…"_s;
    while (!log_lines().contains(waiting)) {
        poll();
    }
    EXPECT_FALSE(stop->isHidden());  // its wait is
    click(stop);
    worker.join();
    poll();
    EXPECT_EQ(log_lines().mid(1), (QStringList{waiting, u"stopped."_s}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_TRUE(button(CLEANUP)->isEnabled());
}

TEST_F(Commands, cleanup_offers_the_links_of_mockups_deleted_by_hand)
{
    LogQueue log;
    DoneQueue done;
    jobs::do_generate(
        {.nml_path = playlist, .n_tracks = 2, .editor_names = {{u"Hand - Made"_s, u"By - Hand"_s}}},
        log, done);
    ASSERT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    for (const QString& file : QDir(history_path()).entryList({u"mockup_*"_s}, QDir::Files)) {
        ASSERT_TRUE(QFile::remove(in_history(file)));
    }
    dialogs->set_next_answer(Answer::yes);
    cleanup();
    ASSERT_FALSE(dialogs->questions.isEmpty());
    EXPECT_EQ(dialogs->questions.last().text,
              u"found: 2 symlinks of mockups that no longer exist (deleted by hand).\n"
              u"remove them?"_s);
    EXPECT_EQ(log_lines().last(), u"✓ removed 2 symlinks."_s);
    EXPECT_FALSE(exists(path_of(u"Crate/Hand - Made.mp3"_s)));
}

TEST_F(Commands, a_file_that_cannot_be_deleted_is_reported_not_claimed)
{
    const PermissionsBind permissions;
    if (!permissions.active()) {
        GTEST_SKIP() << "file permissions do not bind here";
    }
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    QFile::setPermissions(history_path(), QFile::ReadOwner | QFile::ExeOwner);
    dialogs->set_next_answer(Answer::yes);
    cleanup();
    QFile::setPermissions(history_path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(log_lines(), QStringList{u"⚠  could not delete mockup_"_s + PLAYLIST});
}

// The button opens this playlist's own mockup, never another set's that happens to be newer;
// it rests while a job runs, and where Kestrine is not there it says so.
TEST_F(Commands, open_button_offers_this_playlists_mockup_and_is_honest_about_kestrine)
{
    const QString written = in_history(u"mockup_"_s + PLAYLIST);
    const QString other_set = in_history(u"mockup_history_2025y01m01d_01h00m00s.nml"_s);
    add_file(written);
    add_file(other_set);
    QFile newer(other_set);  // the newer of the two
    ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(newer.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                  QFileDevice::FileModificationTime));
    newer.close();
    defer_jobs = true;
    generate_job = [written](const jobs::GenerateArgs&, LogQueue&, DoneQueue& done) {
        done.put(written);
    };
    dialogs->set_next_answer(Answer::no);
    press(GENERATE);
    EXPECT_EQ(open_button(), nullptr);  // not before the result
    run_deferred_jobs();
    poll();
    QAbstractButton* button = open_button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"▶  open mockup in Kestrine"_s);
    EXPECT_TRUE(button->isEnabled());
    click(button);
    EXPECT_EQ(opened_in_kestrine, QStringList{written});

    kestrine_answer =
        u"Kestrine runs on macOS only: on this computer, open the mockup in the "
        u"player you use."_s;
    click(button);
    EXPECT_EQ(log_lines().last(), *kestrine_answer);

    dialogs->set_next_answer(Answer::no);
    press(GENERATE);
    EXPECT_TRUE(job_runs());
    EXPECT_FALSE(open_button()->isEnabled());
    run_deferred_jobs();
    poll();
    EXPECT_TRUE(open_button()->isEnabled());
}

TEST_F(Commands, choosing_a_playlist_offers_its_own_mockup_or_none)
{
    const QString mockup = in_history(u"mockup_"_s + PLAYLIST);
    add_file(mockup);
    choose_playlist(playlist);
    ASSERT_NE(open_button(), nullptr);
    click(open_button());
    EXPECT_EQ(opened_in_kestrine, QStringList{mockup});

    const QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(u"history_2023y01m01d_20h00m00s.nml"_s);
    add_file(other);
    choose_playlist(other);
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Commands, a_failed_generate_offers_no_open_button)
{
    press(GENERATE);
    poll();
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Commands, editor_shows_at_200_over_120_after_the_first_names_only)
{
    root.resize(600, 900);
    root.show();
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s, u"C - D"_s});
    };
    press(PREVIEW);
    poll();
    EXPECT_TRUE(editor_shown());
    EXPECT_EQ(editor_text(), u"A - B\nC - D"_s);
    auto* panes = find<QSplitter>(u"panes"_s);
    const QList<int> first = panes->sizes();
    ASSERT_EQ(first.size(), 2);
    EXPECT_NEAR(double(first[0]) / first[1], 200.0 / 120.0, 0.02);

    panes->setSizes({100, first[0] + first[1] - 100});
    const QList<int> moved = panes->sizes();
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"E - F"_s});
    };
    press(PREVIEW);
    poll();
    EXPECT_EQ(editor_text(), u"E - F"_s);
    EXPECT_EQ(panes->sizes(), moved);

    press(u"clear"_s);
    EXPECT_FALSE(editor_shown());
    EXPECT_EQ(editor_text(), QString());
    press(GENERATE);  // the method makes the names again
    ASSERT_TRUE(generate_args);
    EXPECT_EQ(generate_args->editor_names, std::nullopt);
}

TEST_F(Commands, clear_asks_before_it_throws_away_edited_names)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s});
    };
    press(PREVIEW);
    poll();
    press(u"clear"_s);  // names a preview gave come again with the next preview
    EXPECT_FALSE(editor_shown());
    EXPECT_TRUE(dialogs->questions.isEmpty());

    press(PREVIEW);
    poll();
    write_names(u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::no);
    press(u"clear"_s);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"clear names"_s);
    EXPECT_EQ(editor_text(), u"Mine - Edited"_s);
    EXPECT_EQ(log_lines().last(), u"nothing changed: the names you edited stay."_s);
    dialogs->set_next_answer(Answer::yes);
    press(u"clear"_s);
    EXPECT_FALSE(editor_shown());
    EXPECT_EQ(editor_text(), QString());
}

// A new preview would put its names over those the DJ edited: it asks, and No keeps them.
TEST_F(Commands, preview_again_asks_before_it_replaces_edited_names)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s});
    };
    press(PREVIEW);
    poll();
    press(PREVIEW);  // the preview's own names come again: nothing to ask
    poll();
    EXPECT_TRUE(dialogs->questions.isEmpty());
    const int started = jobs_started;

    write_names(u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::no);
    press(PREVIEW);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"preview again"_s);
    EXPECT_EQ(jobs_started, started);
    EXPECT_EQ(editor_text(), u"Mine - Edited"_s);
    EXPECT_EQ(log_lines().last(), u"nothing changed: the names you edited stay."_s);

    dialogs->set_next_answer(Answer::yes);
    press(PREVIEW);
    poll();
    EXPECT_EQ(jobs_started, started + 1);
    EXPECT_EQ(editor_text(), u"A - B"_s);
}

TEST_F(Commands, an_editor_left_without_names_refuses_to_generate)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s});
    };
    press(PREVIEW);
    poll();
    write_names(u"  \n\n"_s);
    press(GENERATE);
    EXPECT_EQ(log_lines().last(),
              u"the name editor holds no names: preview again, or press "
              u"“clear” to let the method make them."_s);
    EXPECT_EQ(jobs_started, 1);  // the preview alone
}

TEST_F(Commands, another_playlist_drops_previewed_names_and_asks_about_edited_ones)
{
    const QString other =
        write_history(u"history_2024y06m01d_22h00m00s.nml"_s, {add_audio(u"Crate/Other.mp3"_s)});
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s, u"C - D"_s});
    };
    press(PREVIEW);
    poll();
    choose_playlist(other);
    EXPECT_FALSE(editor_shown());
    EXPECT_EQ(editor_text(), QString());
    EXPECT_TRUE(dialogs->questions.isEmpty());

    press(PREVIEW);
    poll();
    write_names(u"Mine - Edited"_s);
    // No leaves everything as it was, the playlist included.
    dialogs->set_next_answer(Answer::no);
    choose_playlist(playlist);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"another playlist"_s);
    EXPECT_TRUE(dialogs->questions[0].text.contains(u"“history_2024y06m01d_22h00m00s.nml”"_s));
    EXPECT_EQ(editor_text(), u"Mine - Edited"_s);
    EXPECT_EQ(chosen_playlist(), other);
    EXPECT_EQ(date_fields(), (QStringList{u"2024"_s, u"06"_s, u"01"_s}));
    EXPECT_EQ(log_lines().last(),
              u"nothing changed: “history_2024y06m01d_22h00m00s.nml” and the names you edited "
              u"stay."_s);
    dialogs->set_next_answer(Answer::yes);
    choose_playlist(playlist);
    EXPECT_FALSE(editor_shown());
    EXPECT_EQ(editor_text(), QString());
    EXPECT_EQ(chosen_playlist(), playlist);
}

// Whether the log's last line shows whole, after the layout has settled.
bool last_log_line_in_view(ui::LogView* log)
{
    QCoreApplication::processEvents();
    QTextCursor last(log->document()->lastBlock().previous());
    const QRect line = log->cursorRect(last);
    return line.top() >= 0 && line.bottom() < log->viewport()->height();
}

TEST_F(Commands, the_last_log_line_stays_in_view_as_the_layout_changes)
{
    const QString mockup = in_history(u"mockup_"_s + PLAYLIST);
    root.resize(600, 760);
    root.show();
    const auto many_lines = [](LogQueue& log) {
        for (int i = 0; i < 60; ++i) {
            log.put({u"track %1"_s.arg(i), LogTag::ok});
        }
    };
    generate_job = [&](const jobs::GenerateArgs&, LogQueue& log, DoneQueue& done) {
        many_lines(log);
        add_file(mockup);
        log.put({mockup, LogTag::path});
        done.put(mockup);
    };
    auto* log = find<ui::LogView>(u"log"_s);
    press(GENERATE);
    poll();
    ASSERT_NE(open_button(), nullptr);  // its row took height from the log
    EXPECT_TRUE(last_log_line_in_view(log));

    preview_job = [&](const jobs::PreviewArgs&, LogQueue& log, DoneQueue& done) {
        many_lines(log);
        done.put(QStringList{u"A - B"_s});
    };
    press(PREVIEW);
    poll();
    ASSERT_TRUE(editor_shown());  // the editor took height from the log
    EXPECT_TRUE(last_log_line_in_view(log));

    root.resize(root.minimumSize());
    EXPECT_TRUE(last_log_line_in_view(log));
}

TEST_F(Commands, the_editor_shows_beside_its_lines_the_real_names_they_will_replace)
{
    const QString set = write_history(u"history_2024y06m01d_22h00m00s.nml"_s,
                                      {add_audio(u"Crate/Artist One - First Song.mp3"_s),
                                       add_audio(u"Crate/Artist Two - Second Song.mp3"_s)});
    choose_playlist(set);
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"Fake - One"_s, u"Fake - Two"_s});
    };
    press(PREVIEW);
    poll();
    EXPECT_EQ(real_names(),
              (QStringList{u"Artist One - First Song"_s, u"Artist Two - Second Song"_s}));

    type_track_count(1);  // one track is wanted now
    EXPECT_EQ(real_names(), QStringList{u"Artist One - First Song"_s});

    type_track_count(35);
    choose_playlist(playlist);
    EXPECT_EQ(real_names(), (QStringList{u"a"_s, u"b"_s}));
    choose_playlist(in_history(u"history_2023y01m01d_20h00m00s.nml"_s));  // not there
    EXPECT_EQ(real_names(), QStringList());
}

TEST_F(Commands, poll_shows_every_waiting_line_before_one_result)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue& log, DoneQueue& done) {
        for (int i = 0; i < 3; ++i) {
            log.put({u"line %1"_s.arg(i), LogTag::ok});
        }
        done.put(QStringList{u"A - B"_s});
        done.put(QStringList{u"C - D"_s});
    };
    press(PREVIEW);
    poll();
    EXPECT_EQ(log_lines(), (QStringList{u"line 0"_s, u"line 1"_s, u"line 2"_s}));
    EXPECT_EQ(editor_text(), u"A - B"_s);
    EXPECT_FALSE(job_runs());
    const std::optional<JobResult> left = job_done->try_get();
    ASSERT_TRUE(left);
    EXPECT_EQ(std::get<QStringList>(*left), QStringList{u"C - D"_s});
}

// The real jobs, run inline: preview fills the editor, the edited names make the mockup.
TEST_F(Commands, preview_then_generate_with_edited_names)
{
    preview_job = jobs::do_preview;
    generate_job = jobs::do_generate;
    choose_method(u"auto-generate  (swap rules)"_s);
    press(PREVIEW);
    poll();
    ASSERT_TRUE(editor_shown());
    EXPECT_EQ(editor_text().split(u'\n').size(), 2);
    EXPECT_EQ(log_lines().last(), u"2 names generated — edit below then hit generate mockup"_s);

    write_names(u"Edited - One\nEdited - Two"_s);
    press(GENERATE);
    poll();
    EXPECT_FALSE(job_runs());
    EXPECT_TRUE(exists(path_of(u"Crate/Edited - One.mp3"_s)));
    EXPECT_TRUE(log_lines().contains(u"using edited names from preview."_s));
    ASSERT_NE(open_button(), nullptr);
}

}  // namespace
}  // namespace km::test
