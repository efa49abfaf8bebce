#include "base/utf8_file.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::test {
namespace {

const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

// The one JSON object a run printed on standard output; a failure when there is anything else.
QJsonObject json_of(const ProgramRun& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in: " << run.out.toStdString();
    EXPECT_TRUE(document.isObject());
    EXPECT_EQ(run.out.count(u'\n'), 1) << "one line, the object alone";
    return document.object();
}

// Every file, folder and link below `root` with what it holds or leads to, and its time.
QStringList tree_of(const QString& root)
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString what =
            info.filePath() + u' ' + QString::number(info.lastModified().toMSecsSinceEpoch());
        if (info.isSymLink()) {
            what += u" -> "_s + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(info.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            what += u' ' +
                    QString::fromLatin1(
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
        tree.append(what);
    }
    tree.sort();
    return tree;
}

class Scripting : public VolumeFixture {
protected:
    QString names_file(const QString& text)
    {
        const QString path = history_path() + u"/names.txt"_s;
        write_file(path, text.toUtf8());
        return path;
    }
};

TEST_F(Scripting, generate_json_is_one_object_and_the_text_names_the_method)
{
    const QString history = history_of(3);

    const ProgramRun run =
        run_program({u"generate"_s, history, u"-t"_s, u"3"_s, u"-m"_s, u"auto"_s, u"--json"_s});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject result = json_of(run);
    EXPECT_EQ(result[u"command"_s].toString(), u"generate"_s);
    EXPECT_TRUE(result[u"ok"_s].toBool());
    EXPECT_TRUE(QFileInfo(result[u"mockup"_s].toString()).isFile());
    EXPECT_EQ(result[u"links_made"_s].toInt(), 3);
    EXPECT_EQ(result[u"links_taken_over"_s].toInt(), 0);
    EXPECT_EQ(result[u"links_missing"_s].toInt(), 0);
    EXPECT_EQ(result[u"problems"_s].toArray(), QJsonArray());
    const QJsonObject names = result[u"names"_s].toObject();
    EXPECT_EQ(names[u"method"_s].toString(), u"auto"_s);
    EXPECT_TRUE(names[u"model"_s].isNull());
    EXPECT_FALSE(names[u"fallback"_s].toBool());
    // The log, the summary and the path are on standard error.
    EXPECT_THAT(run.err.toStdString(), HasSubstr("names by swap rules (auto)."));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("✓ Done"));

    // Run again, the same names: every link is taken over.
    const QString names_path =
        names_file(read_utf8_file(nml::sidecar_path(result[u"mockup"_s].toString())));
    const ProgramRun again = run_program(
        {u"generate"_s, history, u"-t"_s, u"3"_s, u"--names"_s, names_path, u"--json"_s});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    const QJsonObject taken = json_of(again);
    EXPECT_EQ(taken[u"links_taken_over"_s].toInt(), 3);
    EXPECT_EQ(taken[u"names"_s].toObject()[u"method"_s].toString(), u"names"_s);
}

TEST_F(Scripting, a_fallback_is_said_and_no_fallback_fails_with_its_reason)
{
    const QString history = history_of(2);
    const ScopedEnv no_key("ANTHROPIC_API_KEY", QByteArray());

    const ProgramRun fell_back =
        run_program({u"generate"_s, history, u"-t"_s, u"2"_s, u"-m"_s, u"claude"_s, u"--json"_s});

    ASSERT_EQ(fell_back.status, 0) << fell_back.err.toStdString();
    const QJsonObject names = json_of(fell_back)[u"names"_s].toObject();
    EXPECT_EQ(names[u"chosen"_s].toString(), u"claude"_s);
    EXPECT_EQ(names[u"method"_s].toString(), u"auto"_s);
    EXPECT_TRUE(names[u"fallback"_s].toBool());
    EXPECT_THAT(names[u"fallback_reason"_s].toString().toStdString(),
                HasSubstr("ANTHROPIC_API_KEY"));
    const ProgramRun text =
        run_program({u"preview"_s, history, u"-t"_s, u"2"_s, u"-m"_s, u"claude"_s});
    EXPECT_THAT(text.err.toStdString(),
                HasSubstr("names by swap rules (auto), since Claude failed"));

    const QStringList before = tree_of(history_path());
    const ProgramRun strict = run_program({u"generate"_s, history, u"-t"_s, u"2"_s, u"-m"_s,
                                           u"claude"_s, u"--no-fallback"_s, u"--json"_s});

    EXPECT_EQ(strict.status, 1);
    const QJsonObject failed = json_of(strict);
    EXPECT_FALSE(failed[u"ok"_s].toBool());
    EXPECT_TRUE(failed[u"mockup"_s].isNull());
    EXPECT_THAT(QJsonDocument(failed[u"problems"_s].toArray()).toJson().toStdString(),
                HasSubstr("no other method was allowed"));
    EXPECT_EQ(tree_of(history_path()), before);
}

TEST_F(Scripting, preview_verify_cleanup_and_check_each_print_one_object)
{
    const QString history = history_of(2);
    const ProgramRun preview =
        run_program({u"preview"_s, history, u"-t"_s, u"2"_s, u"-m"_s, u"auto"_s, u"--json"_s});
    ASSERT_EQ(preview.status, 0) << preview.err.toStdString();
    EXPECT_EQ(json_of(preview)[u"fake_names"_s].toArray().size(), 2);

    const ProgramRun generate =
        run_program({u"generate"_s, history, u"-t"_s, u"2"_s, u"-m"_s, u"auto"_s, u"-q"_s});
    ASSERT_EQ(generate.status, 0) << generate.err.toStdString();
    const QString mockup = generate.out_lines().last();
    const ProgramRun verify = run_program({u"verify"_s, mockup, u"--json"_s});
    EXPECT_EQ(verify.status, 0) << verify.err.toStdString();
    const QJsonObject verified = json_of(verify);
    EXPECT_TRUE(verified[u"safe"_s].toBool());
    EXPECT_EQ(verified[u"mockup"_s].toString(), mockup);

    const ProgramRun cleanup = run_program({u"cleanup"_s, history, u"--yes"_s, u"--json"_s});
    EXPECT_EQ(cleanup.status, 0) << cleanup.err.toStdString();
    const QJsonObject cleaned = json_of(cleanup);
    EXPECT_EQ(cleaned[u"links_removed"_s].toInt(), 2);
    EXPECT_EQ(cleaned[u"files_deleted"_s].toArray().size(), 3);
    EXPECT_FALSE(cleaned[u"stopped"_s].toBool());
    EXPECT_TRUE(links_on_volume().isEmpty());

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const ScopedEnv address("KESTRINE_MOCKUP_OPENAI_BASE_URL",
                            u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort()).toUtf8());
    closed.close();
    const ProgramRun check = run_program({u"check"_s, u"openai"_s, u"--json"_s});
    EXPECT_EQ(check.status, 1);
    const QJsonArray services = json_of(check)[u"services"_s].toArray();
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].toObject()[u"service"_s].toString(), u"openai"_s);
    EXPECT_FALSE(services[0].toObject()[u"works"_s].toBool());
}

TEST_F(Scripting, a_dry_run_says_what_it_would_make_and_changes_nothing)
{
    const QStringList keys = {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s),
                              add_audio(u"Crate/c.mp3"_s), key_of(u"Crate/gone.mp3"_s)};
    const QString history = write_history(HISTORY, keys);
    // An earlier mockup with a link that the dry run would take over, and a name in the
    // way of another.
    const QString names =
        names_file(u"Keep Me - Here\nTaken - Name\nTaken - Name\nLost - Track\n"_s);
    ASSERT_EQ(run_program({u"generate"_s, history, u"-t"_s, u"1"_s, u"--names"_s, names}).status,
              0);
    const QStringList before =
        tree_of(history_path()) + tree_of(volume_path()) + tree_of(QDir::homePath());

    const ProgramRun run = run_program({u"generate"_s, history, u"-t"_s, u"4"_s, u"--names"_s,
                                        names, u"--dry-run"_s, u"--json"_s});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(tree_of(history_path()) + tree_of(volume_path()) + tree_of(QDir::homePath()), before);
    const QJsonObject result = json_of(run);
    EXPECT_TRUE(result[u"dry_run"_s].toBool());
    EXPECT_EQ(QFileInfo(result[u"mockup"_s].toString()).path(), history_path());
    QStringList states;
    for (const auto& link : result[u"links"_s].toArray()) {
        states.append(link.toObject()[u"state"_s].toString() + u' ' +
                      QFileInfo(link.toObject()[u"link"_s].toString()).fileName() + u' ' +
                      QFileInfo(link.toObject()[u"target"_s].toString()).fileName());
    }
    EXPECT_EQ(states, (QStringList{
                          u"taken over Keep Me - Here.mp3 a.mp3"_s, u"new Taken - Name.mp3 b.mp3"_s,
                          u"renumbered Taken - Name (2).mp3 c.mp3"_s, u"missing  gone.mp3"_s}));
    EXPECT_EQ(result[u"missing_files"_s].toArray(), QJsonArray{path_of(u"Crate/gone.mp3"_s)});

    // As text, the same plan, and still nothing changed.
    const ProgramRun text =
        run_program({u"generate"_s, history, u"-t"_s, u"4"_s, u"--names"_s, names, u"--dry-run"_s});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_THAT(text.out.toStdString(), HasSubstr("renumbered"));
    EXPECT_THAT(text.out.toStdString(), HasSubstr("nothing was made: a dry run"));
    EXPECT_EQ(tree_of(history_path()) + tree_of(volume_path()) + tree_of(QDir::homePath()), before);
}

TEST_F(Scripting, a_mockup_under_a_history_name_is_refused_by_its_mark)
{
    const QString history = history_of(2);
    const ProgramRun made = run_program({u"generate"_s, history, u"-t"_s, u"2"_s, u"-q"_s});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QString mockup = made.out_lines().last();
    // The tool's own check passes the mark: it names nothing of the set.
    EXPECT_EQ(run_program({u"verify"_s, mockup}).status, 0);

    const QString copy = history_path() + u"/history_2024y05m19d_01h00m00s.nml"_s;
    ASSERT_TRUE(QFile::copy(mockup, copy));
    for (const QString& command : {u"generate"_s, u"preview"_s}) {
        const ProgramRun refused = run_program({command, copy});
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err.toStdString(),
                    HasSubstr("history_2024y05m19d_01h00m00s.nml” is a mockup made by "
                              "kestrine-mockup, not a history: give the history it was made "
                              "from"));
    }
}

// What a run wrote to a pseudo-terminal as its standard error, with its standard output
// going to a pipe, and its exit status.
struct TerminalRun {
    int status = -1;
    QByteArray terminal;
    QByteArray out;
};

TerminalRun run_on_terminal(const QStringList& arguments)
{
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    QProcessEnvironment environment = program_environment();
    environment.insert(u"KESTRINE_MOCKUP_TEST_PROGRESS_MS"_s, u"0"_s);
    std::vector<QByteArray> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(built_program().toUtf8());
    for (const QString& argument : arguments) {
        strings.push_back(argument.toUtf8());
    }
    std::vector<char*> argv;
    argv.reserve(strings.size() + 1);
    for (QByteArray& s : strings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const QStringList entries = environment.toStringList();
    std::vector<QByteArray> env_strings;
    env_strings.reserve(entries.size());
    for (const QString& entry : entries) {
        env_strings.push_back(entry.toUtf8());
    }
    std::vector<char*> envp;
    envp.reserve(env_strings.size() + 1);
    for (QByteArray& s : env_strings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(master);
        ::close(out[0]);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(out[1]);
    TerminalRun run;
    pollfd fds[2] = {{master, POLLIN, 0}, {out[0], POLLIN, 0}};
    int open_fds = 2;
    while (open_fds > 0 && ::poll(fds, 2, 30000) > 0) {
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
            if (got <= 0) {
                // A terminal whose last writer has gone says so by EIO.
                ::close(fd.fd);
                fd.fd = -1;
                --open_fds;
                continue;
            }
            (fd.fd == master ? run.terminal : run.out).append(buffer, got);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(Scripting, progress_is_one_rewritten_line_on_a_terminal_and_never_when_quiet)
{
    const QString history = history_of(600);

    const TerminalRun run =
        run_on_terminal({u"generate"_s, history, u"-t"_s, u"600"_s, u"-m"_s, u"auto"_s});

    ASSERT_EQ(run.status, 0) << run.terminal.toStdString();
    EXPECT_THAT(run.terminal.toStdString(), HasSubstr("\rmade "));
    EXPECT_THAT(run.terminal.toStdString(), HasSubstr(" of 600 links\x1b[K"));
    EXPECT_FALSE(run.terminal.contains('\n')) << "one line, rewritten in place";
    EXPECT_TRUE(run.terminal.endsWith("\r\x1b[K")) << "cleared at the end";
    EXPECT_FALSE(run.out.contains('\r')) << "none in the log on standard output";

    const TerminalRun quiet =
        run_on_terminal({u"generate"_s, history, u"-t"_s, u"600"_s, u"-m"_s, u"auto"_s, u"-q"_s});
    ASSERT_EQ(quiet.status, 0) << quiet.terminal.toStdString();
    EXPECT_FALSE(quiet.terminal.contains('\r')) << quiet.terminal.toStdString();
    // Into a pipe, never: the other program tests read standard error whole.
    const ProgramRun piped =
        run_program({u"generate"_s, history, u"-t"_s, u"600"_s, u"-m"_s, u"auto"_s});
    EXPECT_FALSE(piped.err.contains(u'\r'));
}

}  // namespace
}  // namespace km::test
