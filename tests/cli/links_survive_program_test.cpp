// The program as a DJ's week runs it: kills at any step, two runs at once, the window and a
// terminal on one folder, mockups thrown away by hand. After each, every mockup on disk plays
// its own audio and every link the tool made is listed where the next run and cleanup look.

#include "base/utf8_file.h"
#include "jobs/folder_lock.h"
#include "jobs/link_ledger.h"
#include "jobs/mockup_groups.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::test {
namespace {

const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;
constexpr int TRACKS = 4;

// Gives each test a crate of four audio files, a history that names them and one link that is not
// the tool's. The tests compare three views of the result: the links on disk, the links listed in
// records, journals and the ledger, and the audio each mockup entry leads to. A link on disk that
// is not listed is a failure even after a kill, since cleanup could not find it.
class LinksSurviveProgram : public VolumeFixture {
protected:
    void SetUp() override
    {
        QStringList keys;
        for (int i = 0; i < TRACKS; ++i) {
            keys.append(add_audio(u"Crate/%1.mp3"_s.arg(i)));
        }
        history = write_history(HISTORY, keys);
        // The DJ's own link, which nothing may touch.
        ASSERT_TRUE(QFile::link(path_of(u"Crate/0.mp3"_s), path_of(u"Crate/My alias.mp3"_s)));
    }

    // The file lies beside the history, one name to a line. Its name must not contain "mockup_",
    // or leftovers() would count it.
    QString names_file(const QString& name, const QStringList& names)
    {
        const QString path = history_path() + u"/"_s + name;
        write_file(path, names.join(u'\n').toUtf8());
        return path;
    }

    // The track count is taken from the list, so four names ask for four tracks and none is left
    // without a name.
    QStringList generate_args(const QStringList& names, const QString& file) const
    {
        return {u"generate"_s, history, u"--tracks"_s, QString::number(names.size()),
                u"--names"_s,  file};
    }

    // Starts the program; `kill_at_step` ends it at that step of its run.
    std::unique_ptr<QProcess> start(const QStringList& arguments, int kill_at_step = 0)
    {
        // A QProcess can be neither copied nor moved, so the caller gets it by pointer. Destroying
        // it while the program still runs kills the program.
        auto process = std::make_unique<QProcess>();
        set_up_program(*process, built_program(), arguments);
        QProcessEnvironment environment = program_environment();
        // Steps count from 1; with 0 the variable is not set here and the run goes to its end.
        if (kill_at_step > 0) {
            environment.insert(u"KESTRINE_MOCKUP_TEST_KILL_AT_STEP"_s,
                               QString::number(kill_at_step));
        }
        process->setProcessEnvironment(environment);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Reads the process's output until `text` shows, and gives all it read.
    static QString wait_for(QProcess& process, const QString& text)
    {
        // Stops at the text, at the end of the process or after 20 seconds, and fails in none of
        // these cases: a caller that needs the text must check what is returned. Output read here
        // is taken from the process's buffer and cannot be read from it again.
        QString seen;
        const QDeadlineTimer deadline(20000);
        while (!seen.contains(text) && !deadline.hasExpired() &&
               process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            seen += QString::fromUtf8(process.readAllStandardOutput());
        }
        return seen;
    }

    // The tool's links: every link in the crate but the DJ's own.
    QSet<QString> tool_links() const
    {
        QSet<QString> links;
        // QDir::System brings in links whose target is gone, which QDir::Files alone leaves out;
        // without it a dangling link would go unnoticed.
        for (const QFileInfo& entry :
             QDir(path_of(u"Crate"_s)).entryInfoList(QDir::System | QDir::Files)) {
            if (entry.isSymLink() && entry.fileName() != u"My alias.mp3"_s) {
                links.insert(entry.filePath());
            }
        }
        return links;
    }

    // What records, journals and the ledger list.
    QSet<QString> listed_links() const
    {
        QSet<QString> links;
        for (const jobs::MockupGroup& group : jobs::mockups_in(history_path()).mockups) {
            for (const jobs::RecordedLink& link : group.content.links) {
                links.insert(link.path());
            }
        }
        // No ledger file counts as an empty ledger.
        if (QFileInfo::exists(jobs::ledger_path())) {
            for (const QByteArray& line : read_utf8_bytes(jobs::ledger_path()).split('\n')) {
                // A ledger line has four fields parted by tabs, the second being the link's folder
                // and the third its name. value() gives an empty field where one is missing, so a
                // short or empty line is harmless until the size check drops it.
                const QList<QByteArray> fields = line.split('\t');
                // The ledger is the whole sandbox's: this test's volume only.
                const QString path = QString::fromUtf8(fields.value(1) + '/' + fields.value(2));
                if (fields.size() == 4 && path.startsWith(volume_path() + u'/')) {
                    links.insert(path);
                }
            }
        }
        return links;
    }

    // Each entry of each mockup leads through a link to the history's audio at its place.
    QStringList mockups_that_play_wrong() const
    {
        // The history is the measure for every mockup in the folder, so it must hold at least one
        // track: its size is the divisor below.
        const QList<nml::TrackRecord> real =
            nml::get_history_tracks(nml::read_history_file(history), 9999);
        QStringList wrong;
        for (const QString& mockup : nml::mockup_files_in(history_path())) {
            const QList<nml::TrackRecord> shown =
                nml::get_history_tracks(nml::read_history_file(mockup), 9999);
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QFileInfo link(nml::key_to_real_path(shown[i].key));
                // A mockup longer than the history starts over at its first track: with 4 real
                // tracks, entry 5 is held against 5 % 4 = 1, the second one.
                const QString audio = nml::key_to_real_path(real[i % real.size()].key);
                // canonicalFilePath() is empty when the target does not exist, so a dangling link
                // counts as wrong, as does a plain file in the link's place.
                if (!link.isSymLink() || link.canonicalFilePath() != audio) {
                    wrong.append(mockup + u": "_s + link.filePath());
                }
            }
        }
        return wrong;
    }

    // Takes in hidden files and matches "mockup_" anywhere in the name, so that temporary files
    // and records are found as well as mockups.
    QStringList leftovers() const
    {
        return QDir(history_path())
            .entryList(QDir::Files | QDir::Hidden | QDir::System)
            .filter(u"mockup_"_s);
    }

    QString history;
};

// Each round makes a whole mockup, runs generate again with other names, kills that run one step
// later than the round before, and cleans up. The rounds end with the first re-run that finishes
// before its kill step, so every step up to there has been tried.
TEST_F(LinksSurviveProgram, a_kill_at_any_step_of_a_re_run_leaves_nothing_cleanup_cannot_find)
{
    const QStringList first{u"Keep - One"_s, u"Old - Two"_s, u"Old - Three"_s, u"Old - Four"_s};
    // One name is shared with the first list and three differ, so the re-run meets a link name
    // already in use as well as new and outdated ones.
    const QStringList second{u"Keep - One"_s, u"New - Two"_s, u"New - Three"_s, u"New - Four"_s};
    const QString first_file = names_file(u"first.txt"_s, first);
    const QString second_file = names_file(u"second.txt"_s, second);
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(run_program(generate_args(first, first_file)).status, 0);
        const std::unique_ptr<QProcess> rerun = start(generate_args(second, second_file), step);
        const ProgramRun ended_run = ended(*rerun);
        // SIGKILL tells the planned kill from a failure: an end by any other signal, or a status
        // other than 0, fails the next check.
        const bool killed = ended_run.signal == SIGKILL;
        EXPECT_TRUE(killed || ended_run.status == 0) << ended_run.err.toStdString();

        // Listed may be more than what is on disk, as a run can be killed between listing a link
        // and making it. The reverse would be a lost link.
        EXPECT_TRUE(listed_links().contains(tool_links()));
        EXPECT_EQ(mockups_that_play_wrong(), QStringList());
        // A later run finishes what the killed one left, and cleanup then leaves nothing.
        if (step % 2 == 0) {
            ASSERT_EQ(run_program(generate_args(second, second_file)).status, 0);
            EXPECT_EQ(listed_links(), tool_links());
        }
        const ProgramRun cleaned = run_program({u"cleanup"_s, history, u"--yes"_s});
        EXPECT_EQ(cleaned.status, 0) << cleaned.out.toStdString();
        EXPECT_EQ(tool_links(), QSet<QString>());
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_TRUE(QFileInfo(path_of(u"Crate/My alias.mp3"_s)).isSymLink());
        if (!killed) {
            break;
        }
    }
    // The run has more steps than its links: each file, each removal.
    EXPECT_GT(step, 2 * TRACKS);
}

// The test itself holds the folder's lock, so a started program has to wait until the lock is
// given back or a signal ends it.
TEST_F(LinksSurviveProgram, a_run_waits_for_the_folder_and_ctrl_c_ends_the_wait)
{
    const QStringList names{u"A - 1"_s, u"B - 2"_s, u"C - 3"_s, u"D - 4"_s};
    const QString file = names_file(u"names.txt"_s, names);
    {
        // Another run holds the folder, as a cleanup in the window would.
        std::optional<jobs::FolderLock> held;
        // An empty stop token never asks for a stop, and the lock's messages are dropped.
        held.emplace(history_path(), std::stop_token(), [](const QString&, LogTag) {});
        const std::unique_ptr<QProcess> generate = start(generate_args(names, file));
        EXPECT_THAT(wait_for(*generate, jobs::WAITING_FOR_FOLDER).toStdString(),
                    HasSubstr(jobs::WAITING_FOR_FOLDER.toStdString()));
        // The wait comes before the first link, so stopping here leaves nothing to take back.
        EXPECT_EQ(tool_links(), QSet<QString>());
        ::kill(pid_t(generate->processId()), SIGINT);
        const ProgramRun stopped = ended(*generate);
        EXPECT_EQ(stopped.signal, SIGINT);
        EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());

        const std::unique_ptr<QProcess> waiting = start(generate_args(names, file));
        EXPECT_THAT(wait_for(*waiting, jobs::WAITING_FOR_FOLDER).toStdString(),
                    HasSubstr(jobs::WAITING_FOR_FOLDER.toStdString()));
        // Two cleanups wait behind it, as a window and a terminal might.
        const std::unique_ptr<QProcess> first_cleanup = start({u"cleanup"_s, history, u"--yes"_s});
        const std::unique_ptr<QProcess> second_cleanup = start({u"cleanup"_s, history, u"--yes"_s});
        // Both cleanups are given time to reach the lock before it is released, so that three
        // processes want it at once.
        wait_for(*first_cleanup, jobs::WAITING_FOR_FOLDER);
        wait_for(*second_cleanup, jobs::WAITING_FOR_FOLDER);
        // Released: each runs in turn.
        held.reset();
        EXPECT_EQ(ended(*waiting).status, 0);
        EXPECT_EQ(ended(*first_cleanup).status, 0);
        EXPECT_EQ(ended(*second_cleanup).status, 0);
    }
    // These checks hold whichever process came last: after a cleanup both sets are empty, after
    // generate both name the same links.
    EXPECT_EQ(listed_links(), tool_links());
    EXPECT_EQ(mockups_that_play_wrong(), QStringList());
}

// The two lists share no name, so a mockup or a set of links mixed from both runs would show.
TEST_F(LinksSurviveProgram, two_generates_and_a_cleanup_at_once_leave_every_mockup_whole)
{
    const QStringList first{u"A - 1"_s, u"B - 2"_s, u"C - 3"_s, u"D - 4"_s};
    const QStringList second{u"E - 5"_s, u"F - 6"_s, u"G - 7"_s, u"H - 8"_s};
    const QString first_file = names_file(u"first.txt"_s, first);
    const QString second_file = names_file(u"second.txt"_s, second);
    // Nothing is cleaned between rounds: the second and third start on the mockup the round before
    // left. The third adds a cleanup to the race.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::unique_ptr<QProcess> one = start(generate_args(first, first_file));
        const std::unique_ptr<QProcess> two = start(generate_args(second, second_file));
        std::unique_ptr<QProcess> cleanup;
        if (round == 2) {
            cleanup = start({u"cleanup"_s, history, u"--yes"_s});
        }
        EXPECT_EQ(ended(*one).status, 0);
        EXPECT_EQ(ended(*two).status, 0);
        if (cleanup) {
            EXPECT_EQ(ended(*cleanup).status, 0);
        }
        // Both runs write the mockup of the same history, so one replaces the other's. There may
        // be none in the third round, if cleanup ran last.
        EXPECT_LE(nml::mockup_files_in(history_path()).size(), 1);
        EXPECT_EQ(mockups_that_play_wrong(), QStringList());
        EXPECT_EQ(listed_links(), tool_links());
    }
}

TEST_F(LinksSurviveProgram, a_drive_away_during_a_re_run_and_a_cleanup_keeps_its_links_listed)
{
    // One more track, on a second drive.
    const QString drive_name = volume() + u" B"_s;
    const QString drive = volume_dir() + u'/' + drive_name;
    const QString away = drive + u" (away)"_s;
    // Either name may exist when a failed assertion leaves the test, so both are removed. The
    // paths are captured by value.
    const auto unmount = qScopeGuard([=] {
        QDir(drive).removeRecursively();
        QDir(away).removeRecursively();
    });
    write_file(drive + u"/Crate/b.mp3"_s, "audio");
    QStringList keys;
    for (int i = 0; i < TRACKS; ++i) {
        keys.append(key_of(u"Crate/%1.mp3"_s.arg(i)));
    }
    // Replaces the history from SetUp with one of five tracks, the fifth on the second drive.
    write_file(history,
               history_with_keys(keys + QStringList{drive_name + u"/:Crate/:b.mp3"_s}).toUtf8());
    const QStringList first{u"A - 1"_s, u"B - 2"_s, u"C - 3"_s, u"D - 4"_s, u"E - 5"_s};
    const QStringList second{u"F - 6"_s, u"G - 7"_s, u"H - 8"_s, u"I - 9"_s, u"J - 10"_s};
    ASSERT_EQ(run_program(generate_args(first, names_file(u"1.txt"_s, first))).status, 0);
    // The fifth name belongs to the fifth track, b.mp3, so its link lies beside that file on the
    // second drive.
    const QString on_drive = drive + u"/Crate/E - 5.mp3"_s;
    ASSERT_TRUE(QFileInfo(on_drive).isSymLink());

    // Renaming the folder plays the unplugged drive: its path is gone, but the link on it lives
    // on.
    ASSERT_TRUE(QDir().rename(drive, away));
    const ProgramRun rerun = run_program(generate_args(second, names_file(u"2.txt"_s, second)));
    EXPECT_EQ(rerun.status, 0) << rerun.err.toStdString();
    const std::string not_connected =
        "the drive “" + drive_name.toStdString() + "” is not connected";
    EXPECT_THAT(rerun.out.toStdString(), HasSubstr(not_connected));
    EXPECT_EQ(mockups_that_play_wrong().size(), 1);  // the track on the drive that is away

    const ProgramRun away_cleanup = run_program({u"cleanup"_s, history, u"--yes"_s});
    // The link on the absent drive cannot be removed, so cleanup reports failure. It still clears
    // the first drive and keeps one record, from which the later cleanup knows the link.
    EXPECT_EQ(away_cleanup.status, 1);
    EXPECT_THAT(away_cleanup.err.toStdString(), HasSubstr(not_connected));
    EXPECT_EQ(tool_links(), QSet<QString>());
    EXPECT_EQ(nml::record_files_in(history_path()).size(), 1);

    ASSERT_TRUE(QDir().rename(away, drive));
    EXPECT_TRUE(listed_links().contains(on_drive));
    const ProgramRun back = run_program({u"cleanup"_s, history, u"--yes"_s});
    EXPECT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_FALSE(QFileInfo(on_drive).isSymLink());
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(LinksSurviveProgram, mockups_deleted_by_hand_are_found_by_cleanup_lost)
{
    const QStringList names{u"A - 1"_s, u"B - 2"_s, u"C - 3"_s, u"D - 4"_s};
    const ProgramRun generated = run_program(generate_args(names, names_file(u"n.txt"_s, names)));
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    // This takes the records along with the mockups, so nothing in the history folder names the
    // links any more. A cleanup of that history finds nothing; the ledger, kept elsewhere, still
    // lists them.
    for (const QString& file : leftovers()) {
        ASSERT_TRUE(QFile::remove(history_path() + u'/' + file));
    }
    EXPECT_THAT(run_program({u"cleanup"_s, history}).out.toStdString(),
                HasSubstr("nothing to clean up."));

    const ProgramRun listed = run_program({u"cleanup"_s, u"--lost"_s});
    EXPECT_EQ(listed.status, 0);
    // --lost takes no history and the ledger is shared by the whole sandbox, so the count of 4
    // needs other tests to leave no lost links.
    EXPECT_THAT(listed.out.toStdString(),
                HasSubstr("found: 4 links of mockups that no longer exist"));
    EXPECT_EQ(tool_links().size(), 4);

    const ProgramRun removed = run_program({u"cleanup"_s, u"--lost"_s, u"--yes"_s});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_EQ(tool_links(), QSet<QString>());
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/My alias.mp3"_s)).isSymLink());
    EXPECT_THAT(run_program({u"cleanup"_s, u"--lost"_s}).out.toStdString(),
                HasSubstr("no lost links"));
}

}  // namespace
}  // namespace km::test
