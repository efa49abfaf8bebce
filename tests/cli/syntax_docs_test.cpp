/*
 * Holds the man page and the shell completions to the program's own syntax tables and to the
 * behaviour of real shells. One test searches the four files for the names in the tables; others
 * source a completion in bash or fish and read the candidates it prints, or check the zsh file by
 * its text and its syntax. The files are found through KM_DOCS_DIR, and shells are run through one
 * helper that tells a missing shell apart from one that failed.
 */
#include "cli/command_syntax.h"
#include "names/name_methods.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::cli {
namespace {

QString docs_file(const QString& name)
{
    return QString::fromUtf8(KM_DOCS_DIR) + u'/' + name;
}

// A file that cannot be opened fails the test but does not end it: the text comes back empty.
QString read(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Runs a shell on a script; its standard output, or nothing when the shell is missing.
std::optional<QString> shell_output(const QString& shell, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(shell);
    if (program.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds. These are EXPECTs, so a hanging or failing shell marks the test as
    // failed while the caller still gets whatever was printed; nullopt is kept for a shell that is
    // not installed.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SyntaxDocs, the_man_page_and_every_completion_know_every_option_and_command)
{
    const QStringList files = {u"kestrine-mockup.1"_s, u"kestrine-mockup.bash"_s,
                               u"_kestrine-mockup"_s, u"kestrine-mockup.fish"_s};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // The man page writes its dashes as \-.
        const QString text = read(docs_file(name)).replace(u"\\-"_s, u"-"_s);
        // The names come from the tables, so a new option or command fails here until all four
        // files mention it.
        for (const OptionSyntax& option : option_syntaxes()) {
            EXPECT_THAT(text.toStdString(), HasSubstr(option.name.toStdString()));
        }
        for (const CommandSyntax& command : command_syntaxes()) {
            EXPECT_THAT(text.toStdString(), HasSubstr(command.name.toStdString()));
        }
    }
}

TEST(SyntaxDocs, bash_completes_commands_options_and_methods)
{
    const struct {
        QString words;  // the line, the word being completed last
        QStringList expected;
    } cases[] = {
        {u"kestrine-mockup pre"_s, {u"preview"_s}},
        {u"kestrine-mockup cleanup h.nml --y"_s, {u"--yes"_s}},
        {u"kestrine-mockup generate h.nml -m word"_s, {u"word_scramble"_s}},
        // As bash splits "--method=tx" at its "=".
        {u"kestrine-mockup generate h.nml --method = tx"_s, {u"txt_default"_s, u"txt_custom"_s}},
        {u"kestrine-mockup check g"_s, {u"gemini"_s}},
        {u"kestrine-mockup help ch"_s, {u"check"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        // Plays the part of bash's completion: the word after the script becomes $0, the
        // completion file $1 and the line $2. The line is split at blanks and COMP_CWORD points at
        // the last word; "kestrine-mockup pre" gives two words and COMP_CWORD 1.
        const QString script =
            u"source \"$1\"; read -ra COMP_WORDS <<< \"$2\"; "
            u"COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            u"_kestrine_mockup; printf '%s\\n' \"${COMPREPLY[@]}\""_s;
        const std::optional<QString> out = shell_output(
            u"bash"_s, {u"-c"_s, script, u"bash"_s, docs_file(u"kestrine-mockup.bash"_s), c.words});
        // Bash is required: without it the test fails instead of being skipped.
        ASSERT_TRUE(out);
        // The order of candidates counts too. Skipping empty parts drops the end of the last line,
        // and also the blank line printf writes when there are no candidates.
        EXPECT_EQ(out->split(u'\n', Qt::SkipEmptyParts), c.expected);
    }
}

TEST(SyntaxDocs, zsh_completes_every_history_of_several)
{
    // Of generate and cleanup each word after the command may be one more history; of
    // preview only the first.
    const QString zsh = read(docs_file(u"_kestrine-mockup"_s));
    // In zsh's _arguments "*:" stands for each remaining word and "1:" for the first one alone.
    EXPECT_THAT(zsh.toStdString(), HasSubstr("'*:HISTORY.nml...:_files -g \"*.nml(-.)\"' ;;"));
    EXPECT_THAT(zsh.toStdString(), HasSubstr("'1:HISTORY.nml:_files -g \"*.nml(-.)\"' ;;"));
}

TEST(SyntaxDocs, zsh_and_fish_read_their_completions)
{
    // Each shell is asked only where it is installed; fish also completes a line.
    if (!shell_output(u"zsh"_s, {u"-n"_s, docs_file(u"_kestrine-mockup"_s)})) {
        std::puts("zsh is not installed: its completion was not read");
    }
    const std::optional<QString> fish = shell_output(
        u"fish"_s, {u"-c"_s, u"source $argv[1]; complete -C 'kestrine-mockup generate --scr'"_s,
                    docs_file(u"kestrine-mockup.fish"_s)});
    if (!fish) {
        GTEST_SKIP() << "fish is not installed";
    }
    // Fish prints a candidate, a tab and its description, so the tab proves that the option's name
    // ends there.
    EXPECT_TRUE(fish->startsWith(u"--scramble\t"_s)) << fish->toStdString();
}

}  // namespace
}  // namespace km::cli
