/*
 * Runs the built program under a German locale and checks the wording of its help, results and
 * refusals, while exit statuses and the command name in the JSON stay the same in any language.
 * Both tests go through run_german, which starts a fresh process for each call and hands back its
 * status, output and errors. The second test keeps one history throughout: generate makes three
 * links, cleanup with --json counts them and cleanup with --yes removes them, so each step needs
 * the one before.
 */
#include "program_run.h"
#include "volume_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ::testing::HasSubstr;

namespace km::test {
namespace {

// The program as a DJ whose system speaks German runs it.
class GermanProgram : public VolumeFixture {
protected:
    static ProgramRun run_german(const QStringList& arguments)
    {
        QProcess process;
        set_up_program(process, built_program(), arguments);
        // The child gets the shared test environment with LANG changed on a copy; the test process
        // keeps its own language.
        QProcessEnvironment environment = program_environment();
        environment.insert(u"LANG"_s, u"de_DE.UTF-8"_s);
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        return ended(process);
    }
};

TEST_F(GermanProgram, help_is_german)
{
    const ProgramRun help = run_german({u"--help"_s});

    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(u"Aufruf: kestrine-mockup [BEFEHL HISTORY.nml [Optionen]]\n"_s))
        << help.out.toStdString();
    EXPECT_THAT(help.out.toStdString(),
                HasSubstr("\n  -h, --help            Zeigt diese Hilfe.\n"));
    EXPECT_THAT(help.out.toStdString(),
                HasSubstr("\nExit-Status:\n  0                     Erfolg.\n"));
}

// Result lines, counts and refusals in German; what a script reads stays as it is.
TEST_F(GermanProgram, a_run_is_worded_in_german)
{
    const QString history = history_of(3);
    const ProgramRun made =
        run_german({u"generate"_s, history, u"--method"_s, u"auto"_s, u"--tracks"_s, u"3"_s});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out_lines().contains(u"3 Tracks gefunden."_s)) << made.out.toStdString();

    // Without --yes nothing is removed, so the next call still finds three symlinks. Standard
    // output is parsed whole as JSON, which is why the counts are looked for among the errors.
    const ProgramRun shown = run_german({u"cleanup"_s, history, u"--json"_s});
    EXPECT_EQ(shown.status, 0);
    const QJsonObject result = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(result.value(u"command"_s).toString(), u"cleanup"_s);
    EXPECT_TRUE(shown.err_lines().contains(
        u"gefunden: 3 Symlinks in Musikordnern, 3 Mockup-Dateien im History-Ordner."_s))
        << shown.err.toStdString();

    const ProgramRun removed = run_german({u"cleanup"_s, history, u"--yes"_s});
    EXPECT_EQ(removed.status, 0);
    EXPECT_THAT(removed.out.toStdString(), HasSubstr("✓ 3 Symlinks entfernt.\n"));

    // 0 lies just below the allowed range of 1 to 9999.
    const ProgramRun refused = run_german({u"generate"_s, history, u"--tracks"_s, u"0"_s});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err.toStdString(),
                HasSubstr("--tracks braucht eine ganze Zahl von 1 bis 9999, nicht"));
}

}  // namespace
}  // namespace km::test
