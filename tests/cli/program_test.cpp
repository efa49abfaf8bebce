#include "base/utf8_file.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace km::test {
namespace {

const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

class Program : public VolumeFixture {
protected:
    QString text_file(const QString& name, const QString& text)
    {
        const QString path = history_path() + u'/' + name;
        write_file(path, text.toUtf8());
        return path;
    }

    QStringList links() const
    {
        return QDir(path_of(u"Crate"_s))
            .entryList(QDir::System | QDir::Files)
            .filter(QRegularExpression(u"^(?!Nobody \\d+ - Nothing\\.mp3$)"_s));
    }

    static QStringList sidecar_names(const QString& mockup)
    {
        return non_blank_lines(read_utf8_file(nml::sidecar_path(mockup)));
    }

    static QList<int> start_times(const QString& mockup)
    {
        static const QRegularExpression start(u"STARTTIME=\"(\\d+)\""_s);
        QList<int> times;
        for (const auto& match : start.globalMatch(read_utf8_file(mockup))) {
            times.append(match.captured(1).toInt());
        }
        return times;
    }
};

TEST_F(Program, generate_runs_without_a_display_with_the_window_defaults)
{
    const QString history = history_of(3);

    const ProgramRun run = run_program({u"generate"_s, history});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString mockup = run.out_lines().last();
    // Three tracks from 22:00 made 35 end after midnight: the name carries the next day.
    EXPECT_TRUE(QFileInfo(mockup).fileName().startsWith(u"mockup_history_2024y05m18d_01h"_s))
        << mockup.toStdString();
    EXPECT_EQ(nml::get_history_tracks(read_utf8_file(mockup), 9999).size(), 35);
    // Without any API key the default is auto, said once, and no service is asked.
    EXPECT_EQ(run.out_lines().filter(u"no AI service's API key is set"_s).size(), 1);
    EXPECT_FALSE(run.out.contains(u"Claude"_s)) << run.out.toStdString();
    EXPECT_FALSE(run.out.startsWith(u'\n'));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(u'\x1b')) << "no colours into a pipe";
}

TEST_F(Program, generate_words_its_advice_for_the_terminal)
{
    const QString history = history_of(2);
    ASSERT_EQ(run_program({u"generate"_s, history, u"-t"_s, u"2"_s}).status, 0);

    // A plain re-run replaces the earlier mockup by itself: no advice to clean up first.
    const ProgramRun again = run_program({u"generate"_s, history, u"-t"_s, u"2"_s});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(u"cleanup"_s)) << again.out.toStdString();
    const ProgramRun preview = run_program({u"preview"_s, history, u"-t"_s, u"2"_s});
    EXPECT_THAT(preview.err.toStdString(), HasSubstr("give them to generate with --names"));
    for (const QString& text : {again.out, preview.err}) {
        EXPECT_FALSE(text.contains(u"Cleanup first"_s) || text.contains(u"hit generate"_s));
    }
}

TEST_F(Program, an_api_key_makes_its_service_the_default)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString base = u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort());
    closed.close();
    const ScopedEnv address("KESTRINE_MOCKUP_OPENAI_BASE_URL", base.toUtf8());
    const ScopedEnv key("OPENAI_API_KEY", QByteArray("sk-local"));

    const ProgramRun run = run_program({u"preview"_s, history_of(2), u"-t"_s, u"2"_s});

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr("asking the model server for fake names"));
    EXPECT_FALSE(run.err.contains(u"no AI service's API key"_s));
    const ScopedEnv no_key("OPENAI_API_KEY", QByteArray());
    const ProgramRun refused =
        run_program({u"preview"_s, history_path() + u'/' + HISTORY, u"--model"_s, u"m"_s});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("--model goes with an AI method"));
}

TEST_F(Program, generate_options_reach_the_files_it_writes)
{
    const QString history = history_of(4);
    const QString list =
        text_file(u"list.txt"_s, u"A - One\nB - Two\n\nC - Three\nD - Four\nE - Five\n"_s);

    const ProgramRun run =
        run_program({u"generate"_s, history, u"--tracks"_s, u"4"_s, u"--list"_s, list, u"--date"_s,
                     u"2025-01-09"_s, u"--start-nudge"_s, u"-3"_s, u"--end-nudge=2"_s});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString mockup = run.out_lines().last();
    EXPECT_TRUE(QFileInfo(mockup).fileName().startsWith(u"mockup_history_2025y01m09d_"_s))
        << mockup.toStdString();
    EXPECT_THAT(sidecar_names(mockup),
                ElementsAre(u"A - One"_s, u"B - Two"_s, u"C - Three"_s, u"D - Four"_s));
    EXPECT_EQ(links().size(), 4);
    // Entries start at 22:00 and 200 s apart; all move 3 minutes earlier, the last 2 later.
    EXPECT_THAT(start_times(mockup),
                ElementsAre(79200 - 180, 79400 - 180, 79600 - 180, 79800 - 180 + 120));
}

TEST_F(Program, names_file_gives_the_names_as_the_editor_would)
{
    const QString history = history_of(3);
    const QString names = text_file(u"names.txt"_s, u"  X - Ray \n\nY - Zed\nW - Vee\n"_s);

    const ProgramRun run =
        run_program({u"generate"_s, history, u"--tracks"_s, u"3"_s, u"--names"_s, names});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_THAT(sidecar_names(run.out_lines().last()),
                ElementsAre(u"X - Ray"_s, u"Y - Zed"_s, u"W - Vee"_s));
}

TEST_F(Program, names_that_give_no_names_are_refused_before_anything_is_made)
{
    const QString history = history_of(2);
    const QString empty = text_file(u"empty.txt"_s, u"\n  \n"_s);
    const struct {
        QStringList arguments;
        QByteArray input;
    } cases[] = {
        {{u"generate"_s, history, u"--names"_s, empty}, {}},
        {{u"generate"_s, history, u"-n"_s, u"-"_s}, {}},  // a preview upstream that failed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = run_program(c.arguments, c.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err_lines(), QStringList{u"kestrine-mockup: --names gave no names"_s});
        EXPECT_TRUE(links().isEmpty());
        EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
    }
}

TEST_F(Program, quiet_prints_only_the_result)
{
    const QString history = history_of(2);

    const ProgramRun generated = run_program({u"-q"_s, u"generate"_s, history, u"-t"_s, u"2"_s});
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    ASSERT_EQ(generated.out_lines().size(), 1) << generated.out.toStdString();
    EXPECT_TRUE(nml::is_mockup_name(generated.out_lines().first()));
    EXPECT_TRUE(generated.err.isEmpty()) << generated.err.toStdString();

    const ProgramRun previewed = run_program({u"preview"_s, history, u"-t"_s, u"2"_s, u"-q"_s});
    EXPECT_EQ(previewed.out_lines().size(), 2);
    EXPECT_TRUE(previewed.err.isEmpty()) << previewed.err.toStdString();

    const ProgramRun listed = run_program({u"cleanup"_s, history, u"--quiet"_s});
    EXPECT_EQ(listed.out_lines().size(), 5) << "two links, the mockup, its names and its record";
    EXPECT_TRUE(QFileInfo::exists(listed.out_lines().first()));

    const ProgramRun failed = run_program(
        {u"generate"_s, history, u"-q"_s, u"--list"_s, history_path() + u"/gone.txt"_s});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_EQ(failed.err_lines().filter(u"txt not found"_s).size(), 1) << failed.err.toStdString();
}

TEST_F(Program, output_that_cannot_be_written_fails_the_command)
{
    const QString history = history_of(2);
    const struct {
        QStringList arguments;
        bool job;
    } cases[] = {
        {{u"generate"_s, history, u"-t"_s, u"2"_s}, true},
        {{u"--help"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        set_up_program(process, built_program(), c.arguments);
        process.setStandardOutputFile(u"/dev/full"_s);
        process.start();
        const ProgramRun run = ended(process);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err_lines(), QStringList{u"kestrine-mockup: standard output could not be "
                                               u"written (No space left on device)"_s});
    }
}

TEST_F(Program, the_settings_follow_xdg_config_home)
{
    // An address the check refuses shows which settings file was read.
    const QByteArray settings = R"({"openai_base_url": "ftp://example.invalid/v1"})";
    const QString xdg = history_path() + u"/xdg"_s;
    const struct {
        const char* what;
        std::optional<QByteArray> xdg_config_home;
        QString settings_dir;
    } cases[] = {
        {"set", xdg.toUtf8(), xdg + u"/kestrine-mockup"_s},
        {"unset", {}, QDir::homePath() + u"/.config/kestrine-mockup"_s},
        {"relative, so ignored", "xdg", QDir::homePath() + u"/.config/kestrine-mockup"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.settings_dir + u"/config.json"_s, settings);
        const ScopedEnv config_home("XDG_CONFIG_HOME", c.xdg_config_home);
        const ProgramRun run = run_program({u"check"_s, u"openai"_s});
        EXPECT_THAT(run.out.toStdString(), HasSubstr("address refused"));
        QDir(c.settings_dir).removeRecursively();
        EXPECT_THAT(run_program({u"check"_s, u"openai"_s}).out.toStdString(),
                    Not(HasSubstr("address refused")));
    }
}

TEST_F(Program, preview_piped_into_generate_makes_the_previewed_names)
{
    const QString history = history_of(4);
    QProcess preview;
    QProcess generate;
    set_up_program(preview, built_program(),
                   {u"preview"_s, history, u"--method"_s, u"auto"_s, u"--tracks"_s, u"4"_s});
    set_up_program(generate, built_program(),
                   {u"generate"_s, history, u"--tracks"_s, u"4"_s, u"--names"_s, u"-"_s});
    preview.setStandardOutputProcess(&generate);
    preview.setStandardInputFile(QProcess::nullDevice());
    generate.start();
    preview.start();

    const ProgramRun previewed = ended(preview);
    const ProgramRun generated = ended(generate);

    ASSERT_EQ(previewed.status, 0) << previewed.err.toStdString();
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    EXPECT_THAT(previewed.err.toStdString(), HasSubstr("4 names generated"));
    EXPECT_FALSE(previewed.err.startsWith(u'\n')) << "no empty line before the log";
    const QString mockup = generated.out_lines().last();
    const QStringList names = sidecar_names(mockup);
    EXPECT_EQ(names.size(), 4);
    EXPECT_THAT(generated.out.toStdString(), HasSubstr("using edited names from preview."));
    // The names went through the pipe: the links carry them.
    for (const QString& name : names) {
        EXPECT_TRUE(links().contains(name + u".mp3"_s)) << name.toStdString();
    }
}

TEST_F(Program, cleanup_shows_what_it_would_remove_and_removes_it_only_with_yes)
{
    const QString history = history_of(3);
    ASSERT_EQ(run_program({u"generate"_s, history, u"--method"_s, u"auto"_s, u"--tracks"_s, u"3"_s})
                  .status,
              0);
    ASSERT_EQ(links().size(), 3);

    const ProgramRun shown = run_program({u"cleanup"_s, history});

    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out_lines().first(),
              u"found: 3 symlinks in music folders, 3 mockup files in the History folder."_s);
    EXPECT_EQ(links().size(), 3);
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 1);

    const ProgramRun removed = run_program({u"cleanup"_s, history, u"--yes"_s});

    EXPECT_EQ(removed.status, 0) << removed.out.toStdString();
    EXPECT_THAT(removed.out.toStdString(), HasSubstr("✓ removed 3 symlinks."));
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
    EXPECT_TRUE(nml::sidecar_files_in(history_path()).isEmpty());
    EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(history));
    EXPECT_TRUE(QFileInfo::exists(path_of(u"Crate/Nobody 0 - Nothing.mp3"_s)));

    EXPECT_EQ(run_program({u"cleanup"_s, history}).out_lines(),
              QStringList{u"nothing to clean up."_s});
}

TEST_F(Program, a_usage_error_is_one_line_naming_the_argument_and_status_2)
{
    const QString history = history_of(1);
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{u"generat"_s, history}, "'generat'"},
        {{u"generate"_s, history, u"--trakcs"_s, u"5"_s}, "'--trakcs'"},
        {{u"generate"_s, history, u"--tracks"_s, u"many"_s}, "--tracks"},
        {{u"preview"_s, history, u"--method"_s, u"chatgpt"_s}, "'chatgpt'"},
        {{u"cleanup"_s}, "HISTORY.nml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = run_program(c.arguments);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.err_lines().size(), 1) << run.err.toStdString();
        EXPECT_THAT(run.err.toStdString(), HasSubstr(c.named));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(Program, a_missing_playlist_is_one_line_naming_it_and_status_1)
{
    const QString missing = history_path() + u"/history_missing.nml"_s;
    for (const QString& command : {u"generate"_s, u"preview"_s}) {
        SCOPED_TRACE(command.toStdString());
        const ProgramRun run = run_program({command, missing});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err_lines(),
                  QStringList{u"kestrine-mockup: no such history playlist: "_s + missing});
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Cleanup finds a history's mockups also once the history is gone; only a folder that is
    // not there names nothing.
    const QString nowhere = history_path() + u"/gone/history_missing.nml"_s;
    const ProgramRun run = run_program({u"cleanup"_s, nowhere});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err_lines(),
        QStringList{u"kestrine-mockup: no such history playlist, mockup or folder: "_s + nowhere});
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run_program({u"cleanup"_s, missing}).out_lines(),
              QStringList{u"nothing to clean up."_s});
}

TEST_F(Program, a_failed_job_says_why_on_standard_error_too_and_exits_1)
{
    history_of(2);
    const QString damaged = history_path() + u"/history_damaged.nml"_s;
    write_file(damaged, "<NML>\xff\xfe</NML>");
    const QString history = history_path() + u'/' + HISTORY;
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{u"generate"_s, damaged}, "Error: "},
        {{u"generate"_s, history, u"--list"_s, history_path() + u"/gone.txt"_s}, "txt not found: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun run = run_program(c.arguments);
        EXPECT_EQ(run.status, 1);
        ASSERT_FALSE(run.err_lines().isEmpty());
        EXPECT_THAT(run.err_lines().last().toStdString(), HasSubstr(c.reason));
        EXPECT_EQ(run.out_lines().last(), run.err_lines().last());
    }
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

TEST_F(Program, check_says_in_one_line_per_service_what_works_and_exits_1_if_not)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString base = u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort());
    closed.close();
    const ScopedEnv address("KESTRINE_MOCKUP_OPENAI_BASE_URL", base.toUtf8());
    const ScopedEnv key("OPENAI_API_KEY", QByteArray("sk-never-shown"));

    const ProgramRun run = run_program({u"check"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out_lines(),
              (QStringList{u"claude: ✗ no key: ANTHROPIC_API_KEY is not set"_s,
                           u"gemini: ✗ no key: GEMINI_API_KEY is not set"_s,
                           u"openai: ✗ no connection: nothing answers at the model server's "
                           u"address: is the model server running?"_s}));
    EXPECT_FALSE((run.out + run.err).contains(u"sk-never-shown"_s));
    EXPECT_EQ(run_program({u"check"_s, u"claude"_s}).out_lines().size(), 1);
}

TEST_F(Program, without_a_display_the_window_says_to_use_a_command)
{
    // The tests' environment has no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
    const ProgramRun run = run_program({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.err_lines(),
        QStringList{u"kestrine-mockup: no display: use a command (see kestrine-mockup --help)"_s});
    EXPECT_TRUE(run.out.isEmpty());
}

#ifdef __linux__
TEST_F(Program, a_command_loads_no_widget_or_gui_library)
{
    // The dynamic loader names every library it maps; the window's stay unloaded.
    const ScopedEnv debug("LD_DEBUG", QByteArray("files"));
    for (const QStringList& arguments :
         {QStringList{u"--version"_s}, QStringList{u"generate"_s, history_of(2), u"-q"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun run = run_program(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.err.toStdString(), HasSubstr("libQt6Core"));
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "kestrine-mockup-window"}) {
            EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(library)));
        }
    }
}
#endif

TEST_F(Program, help_for_each_command_and_the_version)
{
    const ScopedEnv key("OPENAI_API_KEY", QByteArray("sk-never-in-help"));
    for (const QString& command : {u"generate"_s, u"preview"_s, u"cleanup"_s, u"check"_s}) {
        const ProgramRun run = run_program({command, u"--help"_s});
        EXPECT_FALSE(run.out.contains(u"sk-never-in-help"_s));
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith(u"Usage: kestrine-mockup "_s + command))
            << run.out.toStdString();
    }
    const ProgramRun help = run_program({u"--help"_s});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out.toStdString(), HasSubstr("cleanup HISTORY.nml"));
    for (const char* part : {"Environment:", "XDG_CONFIG_HOME", "KESTRINE_MOCKUP_VOLUME_ROOT",
                             "Exit status:", "128+N"}) {
        EXPECT_THAT(help.out.toStdString(), HasSubstr(part));
    }

    const ProgramRun version = run_program({u"--version"_s});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(QRegularExpression(u"^kestrine-mockup \\d+\\.\\d+\\.\\d+\n$"_s)
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

TEST_F(Program, verify_says_a_mockup_is_safe_to_share_or_what_is_wrong)
{
    const QString history = history_of(3);
    const ProgramRun made =
        run_program({u"generate"_s, history, u"-t"_s, u"3"_s, u"-m"_s, u"auto"_s});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QString mockup = made.out_lines().last();
    EXPECT_THAT(made.out.toStdString(), HasSubstr("✓ safe to share: 3 entries"));

    const ProgramRun good = run_program({u"verify"_s, mockup});
    EXPECT_EQ(good.status, 0) << good.out.toStdString();
    EXPECT_THAT(
        good.out_lines(),
        ElementsAre(u"✓ safe to share: “%1” — 3 entries, each whole, no real name, times "
                    u"in order, 3 of 3 linked to their audio"_s.arg(QFileInfo(mockup).fileName())));

    // Edited by hand to show a real title again.
    const QString text = read_utf8_file(mockup);
    const QString first_name = sidecar_names(mockup).first();
    QString edited = text;
    edited.replace(u"TITLE=\""_s + nml::xml_escape(first_name.section(u" - "_s, 1)) +
                       u"\" ARTIST=\""_s + nml::xml_escape(first_name.section(u" - "_s, 0, 0)) +
                       u'"',
                   u"TITLE=\"Nothing\" ARTIST=\"Nobody 0\""_s);
    ASSERT_NE(edited, text);
    write_file(mockup, edited.toUtf8());
    const ProgramRun shows_real = run_program({u"verify"_s, mockup});
    EXPECT_EQ(shows_real.status, 1);
    EXPECT_THAT(shows_real.out.toStdString(), HasSubstr("is not safe to share"));
    EXPECT_THAT(shows_real.out.toStdString(),
                HasSubstr("the real name “Nobody 0 - Nothing” (an entry of its collection)"));

    // A link removed: its entry leads nowhere.
    write_file(mockup, text.toUtf8());
    const QStringList made_links = links();
    ASSERT_EQ(made_links.size(), 3);
    ASSERT_TRUE(QFile::remove(path_of(u"Crate/"_s + made_links.first())));
    const ProgramRun broken = run_program({u"verify"_s, mockup});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.err.toStdString(), HasSubstr("leads nowhere"));
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

TEST_F(Program, a_seed_gives_the_same_names_again)
{
    const QString history = history_of(8);
    for (const QString& method : {u"shuffle_mix"_s, u"auto"_s, u"word_scramble"_s}) {
        SCOPED_TRACE(method.toStdString());
        const QStringList args = {u"preview"_s, history, u"-m"_s, method, u"-q"_s};
        const ProgramRun first = run_program(args + QStringList{u"--seed"_s, u"7"_s});
        const ProgramRun again = run_program(args + QStringList{u"--seed"_s, u"7"_s});
        ASSERT_EQ(first.status, 0) << first.err.toStdString();
        EXPECT_EQ(first.out_lines().size(), 8);
        EXPECT_EQ(again.out, first.out);
    }
    const ProgramRun refused = run_program({u"preview"_s, history, u"--seed"_s, u"seven"_s});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("--seed wants a whole number"));
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

// Settings from the terminal: a key only from standard input and never shown; a damaged file
// named where it is damaged, and never replaced.
TEST_F(Program, config_shows_sets_and_unsets_settings_and_never_shows_a_key)
{
    const QString xdg = history_path() + u"/xdg"_s;
    const ScopedEnv config_home("XDG_CONFIG_HOME", xdg.toUtf8());
    const QString file = xdg + u"/kestrine-mockup/config.json"_s;

    const ProgramRun empty = run_program({u"config"_s});
    ASSERT_EQ(empty.status, 0) << empty.err.toStdString();
    EXPECT_THAT(empty.out_lines(), testing::Contains(u"  claude_model: not set"_s));

    EXPECT_EQ(run_program({u"config"_s, u"set"_s, u"claude_model"_s, u"claude-x-1"_s}).status, 0);
    const ProgramRun key =
        run_program({u"config"_s, u"set"_s, u"ANTHROPIC_API_KEY"_s}, "sk-ant-secret\n");
    ASSERT_EQ(key.status, 0) << key.err.toStdString();
    EXPECT_FALSE(key.out.contains(u"secret"_s));
    const ProgramRun shown = run_program({u"config"_s});
    EXPECT_THAT(shown.out_lines(), testing::Contains(u"  claude_model: claude-x-1"_s));
    EXPECT_THAT(shown.out_lines(),
                testing::Contains(u"  ANTHROPIC_API_KEY: set (13 characters, in the file)"_s));
    EXPECT_FALSE(shown.out.contains(u"secret"_s));
    EXPECT_TRUE(read_utf8_file(file).contains(u"sk-ant-secret"_s));

    // Never from the command line, where the shell's history would keep it.
    const ProgramRun on_the_line =
        run_program({u"config"_s, u"set"_s, u"GEMINI_API_KEY"_s, u"gm-secret"_s});
    EXPECT_EQ(on_the_line.status, 2);
    EXPECT_FALSE(read_utf8_file(file).contains(u"gm-secret"_s));

    EXPECT_EQ(run_program({u"config"_s, u"unset"_s, u"claude_model"_s}).status, 0);
    EXPECT_FALSE(read_utf8_file(file).contains(u"claude-x-1"_s));

    // Damaged: named with its line and column by every command that reads it, and kept.
    write_file(file, "{\n  \"claude_model\": \"x\",\n}\n");
    const ProgramRun refused = run_program({u"config"_s, u"set"_s, u"claude_model"_s, u"y"_s});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("line 3"));
    EXPECT_EQ(read_utf8_file(file), u"{\n  \"claude_model\": \"x\",\n}\n"_s);
    const ProgramRun preview = run_program({u"preview"_s, history_of(2), u"-m"_s, u"auto"_s});
    EXPECT_THAT(preview.err.toStdString(), HasSubstr("line 3"));
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

TEST_F(Program, no_fallback_ends_a_failed_ai_method_with_its_reason_and_writes_nothing)
{
    const QString history = history_of(3);
    for (const QString& command : {u"preview"_s, u"generate"_s}) {
        SCOPED_TRACE(command.toStdString());
        const ProgramRun run = run_program(
            {command, history, u"-m"_s, u"claude"_s, u"-t"_s, u"3"_s, u"--no-fallback"_s});
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err.toStdString(),
                    HasSubstr("Claude failed: ANTHROPIC_API_KEY not set — no other method was "
                              "allowed, so nothing was made."));
        EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
        EXPECT_TRUE(links().isEmpty());
    }
    // Without it, the names come from auto, as before.
    EXPECT_EQ(run_program({u"generate"_s, history, u"-m"_s, u"claude"_s, u"-t"_s, u"3"_s}).status,
              0);
}

}  // namespace
}  // namespace km::test
