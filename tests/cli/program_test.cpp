#include "base/utf8_file.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace km::test {
namespace {

const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

class Program : public VolumeFixture {
protected:
    // A history of `count` tracks "Nobody N - Nothing", each its own file on the volume.
    QString history_of(int count)
    {
        QStringList keys;
        for (int i = 0; i < count; ++i) {
            keys.append(add_audio(u"Crate/Nobody %1 - Nothing.mp3"_s.arg(i)));
        }
        return write_history(HISTORY, keys);
    }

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
    EXPECT_TRUE(QFileInfo(mockup).fileName().startsWith(u"mockup_history_2024y05m17d_"_s))
        << mockup.toStdString();
    EXPECT_EQ(nml::get_history_tracks(read_utf8_file(mockup), 9999).size(), 35);
    EXPECT_THAT(run.out.toStdString(), HasSubstr("Claude"));
    EXPECT_FALSE(run.out.contains(u'\x1b')) << "no colours into a pipe";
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
              u"found: 3 symlink(s) in music folders, 3 mockup NML/sidecar file(s) in History "
              u"folder."_s);
    EXPECT_EQ(links().size(), 3);
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 1);

    const ProgramRun removed = run_program({u"cleanup"_s, history, u"--yes"_s});

    EXPECT_EQ(removed.status, 0) << removed.out.toStdString();
    EXPECT_THAT(removed.out.toStdString(), HasSubstr("✓ removed 3 symlink(s)."));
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
    for (const QString& command : {u"generate"_s, u"preview"_s, u"cleanup"_s}) {
        SCOPED_TRACE(command.toStdString());
        const ProgramRun run = run_program({command, missing});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err_lines(),
                  QStringList{u"kestrine-mockup: no such history playlist: "_s + missing});
        EXPECT_TRUE(run.out.isEmpty());
    }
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

    const ProgramRun version = run_program({u"--version"_s});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(QRegularExpression(u"^kestrine-mockup \\d+\\.\\d+\\.\\d+\n$"_s)
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
}

}  // namespace
}  // namespace km::test
