#include "../jobs/volume_fixture.h"
#include "jobs/link_record.h"
#include "app_fixture.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/log_view.h"
#include "ui/rounded_button.h"
#include "ui/track_count_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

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
        app()._set_nml(playlist);
        app()._clear_log();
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
    QString record() const { return in_history(u"mockup_"_s + PLAYLIST.chopped(4) + u".links.tsv"_s); }
    // The cleanup looks, asks and removes on workers (run inline here); each answer waits for
    // a poll.
    void cleanup()
    {
        app()._run_cleanup();
        app()._poll_queue();  // what it found: the question
        app()._poll_queue();  // what it removed
    }
    // A job that stays at work: its result never comes.
    void keep_jobs_running()
    {
        preview_job = [](const auto&, LogQueue&, DoneQueue&) {};
        generate_job = [](const auto&, LogQueue&, DoneQueue&) {};
    }

    QString playlist;
    QList<jobs::RecordedLink> recorded;
};

TEST_F(Commands, commands_do_nothing_while_a_job_runs)
{
    keep_jobs_running();
    app()._run_preview();
    ASSERT_TRUE(app().running);
    EXPECT_FALSE(app().gen_btn->isEnabled());
    app()._log(u"earlier"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));  // would ask first

    app()._run_generate();
    app()._run_cleanup();
    app()._run_preview();
    EXPECT_EQ(jobs_started, 1);
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(log_lines(), QStringList{u"earlier"_s});
}

TEST_F(Commands, a_result_ends_the_running_state_whatever_it_is)
{
    app()._run_generate();
    EXPECT_TRUE(app().running);
    for (ui::RoundedButton* button : {app().preview_btn, app().gen_btn, app().clean_btn}) {
        EXPECT_FALSE(button->isEnabled());
    }
    app()._poll_queue();  // the double's none
    EXPECT_FALSE(app().running);
    for (ui::RoundedButton* button : {app().preview_btn, app().gen_btn, app().clean_btn}) {
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(Commands, missing_choices_are_reported_and_start_nothing)
{
    const auto run_preview = [](ui::App& app) { app._run_preview(); };
    const auto run_generate = [](ui::App& app) { app._run_generate(); };
    const auto run_cleanup = [](ui::App& app) { app._run_cleanup(); };
    const struct {
        const char* what;
        QString path;
        QString method;
        std::function<void(ui::App&)> run;
        QString warning;
    } cases[] = {
        {"preview, no playlist", u""_s, u"claude"_s, run_preview, u"no nml file selected."_s},
        {"generate, playlist gone", u"/gone/x.nml"_s, u"auto"_s, run_generate,
         u"no nml file selected."_s},
        {"cleanup, no playlist", u""_s, u"auto"_s, run_cleanup, u"no nml file selected."_s},
        {"preview, no list", playlist, u"txt_custom"_s, run_preview,
         u"no custom txt file selected."_s},
        {"generate, no list", playlist, u"txt_custom"_s, run_generate,
         u"no custom txt file selected."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app()._clear_log();
        app()._log(u"earlier"_s);
        app().nml_path.set(c.path);
        app().method.set(c.method);
        c.run(app());
        EXPECT_EQ(log_lines(), (QStringList{u"earlier"_s, c.warning}));
        const QTextBlock warning = app().log_text->document()->lastBlock().previous();
        EXPECT_EQ(warning.begin().fragment().charFormat().foreground().color().name(),
                  u"#e8a020"_s);
        EXPECT_EQ(jobs_started, 0);
        EXPECT_FALSE(app().running);
    }
}

TEST_F(Commands, preview_hands_the_job_the_windows_choices)
{
    app()._log(u"earlier"_s);
    app().method.set(u"txt_custom"_s);
    app().custom_txt.set(u"/lists/names.txt"_s);
    app().post_scramble.set(true);
    app()._track_count_ctrl->entry()->setText(u"12"_s);  // typed, not yet committed
    app()._run_preview();
    ASSERT_TRUE(preview_args);
    EXPECT_EQ(preview_args->nml_path, playlist);
    EXPECT_EQ(preview_args->method, u"txt_custom"_s);
    EXPECT_EQ(preview_args->custom_txt, u"/lists/names.txt"_s);
    EXPECT_EQ(preview_args->n_tracks, 12);
    EXPECT_FALSE(preview_args->post_cross);
    EXPECT_TRUE(preview_args->post_scramble);
    EXPECT_TRUE(log_lines().isEmpty());  // cleared for the job
}

TEST_F(Commands, generate_hands_the_job_prefix_nudges_and_editor_names)
{
    app().fake_year.set(u"2025"_s);
    app().fake_month.set(u"1"_s);
    app().fake_day.set(u"9"_s);
    app().start_nudge_m.set(u"-3"_s);
    app().end_nudge_m.set(u"2"_s);
    app().editor_text->setPlainText(u" Fake - One \n\n Fake - Two"_s);
    app()._run_generate();
    ASSERT_TRUE(generate_args);
    EXPECT_EQ(generate_args->fake_prefix, u"history_2025y01m09d_23h41m07s"_s);
    EXPECT_EQ(generate_args->start_nudge_secs, -180);
    EXPECT_EQ(generate_args->end_nudge_secs, 120);
    EXPECT_EQ(generate_args->editor_names, (QStringList{u"Fake - One"_s, u"Fake - Two"_s}));
    EXPECT_EQ(generate_args->n_tracks, 35);
    EXPECT_EQ(generate_args->method, u"claude"_s);
}

TEST_F(Commands, jobs_of_one_window_share_the_models_picked_for_a_retired_default)
{
    app().method.set(u"openai"_s);
    app()._run_preview();
    app()._poll_queue();
    app()._run_generate();
    ASSERT_TRUE(preview_args && generate_args);
    EXPECT_EQ(preview_args->method, u"openai"_s);
    ASSERT_NE(preview_args->model_picks, nullptr);
    EXPECT_EQ(preview_args->model_picks, generate_args->model_picks);
    EXPECT_EQ(generate_args->model, QString());  // the window asks the settings' model
}

TEST_F(Commands, generate_without_date_fields_or_editor_names_passes_none)
{
    for (ui::StringVar* field : {&app().fake_year, &app().fake_month, &app().fake_day}) {
        field->set(QString());
    }
    app().editor_text->setPlainText(u"  \n\t\n"_s);
    app()._run_generate();
    ASSERT_TRUE(generate_args);
    EXPECT_EQ(generate_args->fake_prefix, std::nullopt);
    EXPECT_EQ(generate_args->editor_names, std::nullopt);
    EXPECT_EQ(generate_args->start_nudge_secs, 0);
}

TEST_F(Commands, a_date_that_is_no_calendar_date_is_refused_before_anything_runs)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));  // Yes to its question would delete it
    app().fake_month.set(u"04"_s);
    app().fake_day.set(u"31"_s);
    app()._log(u"earlier"_s);
    app()._run_generate();
    EXPECT_EQ(log_lines(),
              (QStringList{u"earlier"_s, u"not a calendar date: April 2024 has only 30 days."_s}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(jobs_started, 0);
    EXPECT_FALSE(app().running);
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
}

TEST_F(Commands, previous_mockup_question_cancel_changes_nothing)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_link(u"Fake - Name.mp3"_s);
    app()._log(u"earlier"_s);
    dialogs->set_next_answer(Answer::cancel);
    app()._run_generate();
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"previous mockup found"_s);
    EXPECT_EQ(dialogs->questions[0].text,
              u"a previous mockup NML exists.\n\nclean up before generating?\n\n"
              u"  Yes — remove old symlinks + delete mockup NML, then generate\n"
              u"  No — generate without cleaning up\n  Cancel — abort"_s);
    EXPECT_TRUE(dialogs->questions[0].with_cancel);
    EXPECT_EQ(jobs_started, 0);
    EXPECT_FALSE(app().running);
    EXPECT_EQ(log_lines(), QStringList{u"earlier"_s});
    EXPECT_TRUE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - Name.mp3"_s)));
}

TEST_F(Commands, previous_mockup_question_no_generates_with_the_old_files)
{
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_link(u"Fake - Name.mp3"_s);
    app()._log(u"earlier"_s);
    dialogs->set_next_answer(Answer::no);
    app()._run_generate();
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
        in_history(u"mockup_history_2023y01m01d_20h00m00s.nml"_s),  // another playlist's
        in_history(u"notes.fakenames.txt"_s),
    };
    for (const QString& file : old_files) {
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
    app()._run_generate();
    app()._poll_queue();
    EXPECT_EQ(log_lines(),
              (QStringList{u"scanning for existing symlinks…"_s,
                           u"✓ removed 2 symlink(s) from music folders."_s, u"found 2 tracks."_s}));
    for (const QString& file : old_files + QStringList{record()}) {
        EXPECT_FALSE(exists(file)) << file.toStdString();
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
    app()._run_generate();
    app()._poll_queue();  // the clean-up runs on the job's worker, before the job
    EXPECT_EQ(log_lines(),
              (QStringList{u"scanning for existing symlinks…"_s, u"no symlinks found."_s}));
    EXPECT_FALSE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_EQ(jobs_started, 1);
}

TEST_F(Commands, cleanup_with_nothing_to_remove_keeps_the_log)
{
    app()._log(u"earlier"_s);
    cleanup();
    EXPECT_EQ(log_lines(), (QStringList{u"earlier"_s, u"nothing to clean up."_s}));
    EXPECT_TRUE(dialogs->questions.isEmpty());
}

TEST_F(Commands, cleanup_asks_then_removes_links_files_and_the_open_button)
{
    add_link(u"Fake - One.mp3"_s);
    add_file(in_history(u"mockup_"_s + PLAYLIST));
    add_file(in_history(u"mockup_"_s + PLAYLIST.chopped(4) + u".fakenames.txt"_s));
    app()._update_kestrine_button(playlist);
    ASSERT_NE(open_button(), nullptr);
    app()._log(u"earlier"_s);

    dialogs->set_next_answer(Answer::no);
    cleanup();
    EXPECT_TRUE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_NE(open_button(), nullptr);

    dialogs->set_next_answer(Answer::yes);
    cleanup();
    ASSERT_EQ(dialogs->questions.size(), 2);
    EXPECT_EQ(dialogs->questions[1].title, u"cleanup"_s);
    EXPECT_EQ(dialogs->questions[1].text,
              u"found: 1 symlink(s) in music folders, 3 mockup NML/sidecar file(s) in History "
              u"folder.\nremove all?"_s);
    EXPECT_FALSE(dialogs->questions[1].with_cancel);
    QStringList lines = log_lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.takeFirst(), u"✓ removed 1 symlink(s)."_s);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"✓ deleted mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s,
                                  u"✓ deleted mockup_history_2024y05m17d_23h41m07s.links.tsv"_s,
                                  u"✓ deleted mockup_history_2024y05m17d_23h41m07s.nml"_s}));
    EXPECT_FALSE(exists(path_of(u"Crate/Fake - One.mp3"_s)));
    EXPECT_FALSE(exists(in_history(u"mockup_"_s + PLAYLIST)));
    EXPECT_TRUE(exists(playlist));
    EXPECT_EQ(open_button(), nullptr);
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

TEST_F(Commands, open_button_offers_the_newest_mockup_of_the_folder)
{
    const QString written = in_history(u"mockup_"_s + PLAYLIST);
    const QString newer = in_history(u"mockup_history_2025y01m01d_01h00m00s.nml"_s);
    add_file(written);
    add_file(newer);
    generate_job = [written](const jobs::GenerateArgs&, LogQueue&, DoneQueue& done) {
        done.put(written);
    };
    dialogs->set_next_answer(Answer::no);
    app()._run_generate();
    EXPECT_EQ(open_button(), nullptr);  // not before the result
    app()._poll_queue();
    ui::RoundedButton* button = open_button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"▶  open mockup in Kestrine"_s);
    click(button);
    EXPECT_EQ(opened_in_kestrine, QStringList{newer});
}

TEST_F(Commands, choosing_a_playlist_offers_its_folders_newest_mockup_or_none)
{
    const QString mockup = in_history(u"mockup_"_s + PLAYLIST);
    add_file(mockup);
    app()._set_nml(playlist);
    ASSERT_NE(open_button(), nullptr);
    click(open_button());
    EXPECT_EQ(opened_in_kestrine, QStringList{mockup});

    const QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(u"history_2023y01m01d_20h00m00s.nml"_s);
    add_file(other);
    app()._set_nml(other);
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Commands, a_failed_generate_offers_no_open_button)
{
    app()._run_generate();
    app()._poll_queue();
    EXPECT_EQ(open_button(), nullptr);
}

TEST_F(Commands, editor_shows_at_200_over_120_after_the_first_names_only)
{
    root.resize(600, 900);
    root.show();
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s, u"C - D"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    EXPECT_FALSE(app().editor_frame->isHidden());
    EXPECT_EQ(app().editor_text->toPlainText(), u"A - B\nC - D"_s);
    const QList<int> first = app()._pane->sizes();
    ASSERT_EQ(first.size(), 2);
    EXPECT_NEAR(double(first[0]) / first[1], 200.0 / 120.0, 0.02);

    app()._pane->setSizes({100, first[0] + first[1] - 100});
    const QList<int> moved = app()._pane->sizes();
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"E - F"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    EXPECT_EQ(app().editor_text->toPlainText(), u"E - F"_s);
    EXPECT_EQ(app()._pane->sizes(), moved);

    app().clear_btn->click();
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_EQ(app().editor_text->toPlainText(), QString());
    EXPECT_EQ(app()._get_editor_names(), std::nullopt);
}

TEST_F(Commands, clear_asks_before_it_throws_away_edited_names)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    app().clear_btn->click();  // names a preview gave come again with the next preview
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_TRUE(dialogs->questions.isEmpty());

    app()._run_preview();
    app()._poll_queue();
    app().editor_text->setPlainText(u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::no);
    app().clear_btn->click();
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"clear names"_s);
    EXPECT_EQ(app().editor_text->toPlainText(), u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::yes);
    app().clear_btn->click();
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_EQ(app().editor_text->toPlainText(), QString());
}

TEST_F(Commands, an_editor_left_without_names_refuses_to_generate)
{
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    app().editor_text->setPlainText(u"  \n\n"_s);
    app()._run_generate();
    EXPECT_EQ(log_lines().last(), u"the name editor holds no names: preview again, or press "
                                  u"“clear” to let the method make them."_s);
    EXPECT_EQ(jobs_started, 1);  // the preview alone
}

TEST_F(Commands, another_playlist_drops_previewed_names_and_asks_about_edited_ones)
{
    const QString other = write_history(u"history_2024y06m01d_22h00m00s.nml"_s,
                                        {add_audio(u"Crate/Other.mp3"_s)});
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"A - B"_s, u"C - D"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    app()._set_nml(other);
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_EQ(app()._get_editor_names(), std::nullopt);
    EXPECT_TRUE(dialogs->questions.isEmpty());

    app()._run_preview();
    app()._poll_queue();
    app().editor_text->setPlainText(u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::no);
    app()._set_nml(playlist);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].title, u"another playlist"_s);
    EXPECT_TRUE(dialogs->questions[0].text.contains(u"“history_2024y06m01d_22h00m00s.nml”"_s));
    EXPECT_EQ(app().editor_text->toPlainText(), u"Mine - Edited"_s);
    dialogs->set_next_answer(Answer::yes);
    app()._set_nml(other);
    EXPECT_TRUE(app().editor_frame->isHidden());
    EXPECT_EQ(app()._get_editor_names(), std::nullopt);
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
    app()._run_generate();
    app()._poll_queue();
    ASSERT_NE(open_button(), nullptr);  // its row took height from the log
    EXPECT_TRUE(last_log_line_in_view(app().log_text));

    preview_job = [&](const jobs::PreviewArgs&, LogQueue& log, DoneQueue& done) {
        many_lines(log);
        done.put(QStringList{u"A - B"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    ASSERT_FALSE(app().editor_frame->isHidden());  // the editor took height from the log
    EXPECT_TRUE(last_log_line_in_view(app().log_text));

    root.resize(root.minimumSize());
    EXPECT_TRUE(last_log_line_in_view(app().log_text));
}

TEST_F(Commands, the_editor_shows_beside_its_lines_the_real_names_they_will_replace)
{
    const QString set = write_history(u"history_2024y06m01d_22h00m00s.nml"_s,
                                      {add_audio(u"Crate/Artist One - First Song.mp3"_s),
                                       add_audio(u"Crate/Artist Two - Second Song.mp3"_s)});
    app()._set_nml(set);
    preview_job = [](const jobs::PreviewArgs&, LogQueue&, DoneQueue& done) {
        done.put(QStringList{u"Fake - One"_s, u"Fake - Two"_s});
    };
    app()._run_preview();
    app()._poll_queue();
    EXPECT_EQ(app().editor_text->real_names(),
              (QStringList{u"Artist One - First Song"_s, u"Artist Two - Second Song"_s}));

    app()._track_count_ctrl->entry()->setText(u"1"_s);
    app()._track_count_ctrl->get();  // committed: one track is wanted now
    EXPECT_EQ(app().editor_text->real_names(), QStringList{u"Artist One - First Song"_s});

    app().track_count.set(35);
    app()._set_nml(playlist);
    EXPECT_EQ(app().editor_text->real_names(), (QStringList{u"a"_s, u"b"_s}));
    app()._set_nml(in_history(u"history_2023y01m01d_20h00m00s.nml"_s));  // not there
    EXPECT_EQ(app().editor_text->real_names(), QStringList());
}

TEST_F(Commands, poll_shows_every_waiting_line_before_one_result)
{
    for (int i = 0; i < 3; ++i) {
        app().log_q->put({u"line %1"_s.arg(i), LogTag::ok});
    }
    app().done_q->put(QStringList{u"A - B"_s});
    app().done_q->put(QStringList{u"C - D"_s});
    app()._set_running(true);
    app()._poll_queue();
    EXPECT_EQ(log_lines(), (QStringList{u"line 0"_s, u"line 1"_s, u"line 2"_s}));
    EXPECT_EQ(app().editor_text->toPlainText(), u"A - B"_s);
    EXPECT_FALSE(app().running);
    const std::optional<JobResult> left = app().done_q->try_get();
    ASSERT_TRUE(left);
    EXPECT_EQ(std::get<QStringList>(*left), QStringList{u"C - D"_s});
}

// The real jobs, run inline: preview fills the editor, the edited names make the mockup.
TEST_F(Commands, preview_then_generate_with_edited_names)
{
    preview_job = jobs::do_preview;
    generate_job = jobs::do_generate;
    app().method.set(u"auto"_s);
    app()._run_preview();
    app()._poll_queue();
    ASSERT_FALSE(app().editor_frame->isHidden());
    EXPECT_EQ(app().editor_text->toPlainText().split(u'\n').size(), 2);
    EXPECT_EQ(log_lines().last(), u"2 names generated — edit below then hit generate mockup"_s);

    app().editor_text->setPlainText(u"Edited - One\nEdited - Two"_s);
    app()._run_generate();
    app()._poll_queue();
    EXPECT_FALSE(app().running);
    EXPECT_TRUE(exists(path_of(u"Crate/Edited - One.mp3"_s)));
    EXPECT_TRUE(log_lines().contains(u"using edited names from preview."_s));
    ASSERT_NE(open_button(), nullptr);
}

}  // namespace
}  // namespace km::test
