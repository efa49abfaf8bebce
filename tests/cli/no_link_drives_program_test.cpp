// The program on a set whose music is partly on a drive that holds no links (played by the
// link seam), and with --links-in-one-folder: killed at any step, generated again and cleaned
// up, it leaves every link it made listed, and in the end nothing at all.

#include "base/utf8_file.h"
#include "home_drive_fixture.h"
#include "jobs/link_ledger.h"
#include "jobs/mockup_groups.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;
using testing::Not;

namespace km::test {
namespace {

const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

// Two of the three tracks are on the USB drive and one is on the volume, so a single run has to
// deal with both kinds of drive.
class NoLinkDrivesProgram : public HomeDriveFixture {
protected:
    void SetUp() override
    {
        history =
            write_history(HISTORY, {add_usb_audio(u"Techno/a.mp3"_s), add_audio(u"Crate/b.mp3"_s),
                                    add_usb_audio(u"Techno/c.mp3"_s)});
    }

    // The file is named after the first name in the list. Lists that begin alike share one file,
    // and each call overwrites it, so build the arguments just before the run that uses them.
    QStringList generate_args(const QStringList& names) const
    {
        const QString file = history_path() + u"/names "_s + names.first() + u".txt"_s;
        write_file(file, names.join(u'\n').toUtf8());
        return {u"generate"_s, history, u"--tracks"_s, QString::number(names.size()),
                u"--names"_s,  file};
    }

    // Ends by SIGKILL if the run gets as far as the given step; otherwise the program finishes and
    // its own status comes back.
    ProgramRun run_killed_at(const QStringList& arguments, int step)
    {
        QProcess process;
        set_up_program(process, built_program(), arguments);
        QProcessEnvironment environment = program_environment();
        environment.insert(u"KESTRINE_MOCKUP_TEST_KILL_AT_STEP"_s, QString::number(step));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        EXPECT_TRUE(process.waitForStarted());
        return ended(process);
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
            for (const jobs::LedgerEntry& entry :
                 jobs::read_ledger_text(read_utf8_bytes(jobs::ledger_path()))) {
                links.insert(entry.link.path());
            }
        }
        return links;
    }

    // The USB drive is looked at even where it refuses links, so one that got there all the same
    // would be noticed.
    QSet<QString> tool_links() const { return home_links() + links_on_volume() + usb_links(); }

    QString history;
};

TEST_F(NoLinkDrivesProgram, a_kill_at_any_step_across_a_drive_without_links_leaves_nothing_behind)
{
    // Held in a named variable so that it lives through every run of the test.
    const auto refusing = refuse_links_on_usb();
    const QStringList first{u"Keep - One"_s, u"Old - Two"_s, u"Old - Three"_s};
    // Shares its first name with the first list, so the re-run meets a name already in use beside
    // two new ones.
    const QStringList second{u"Keep - One"_s, u"New - Two"_s, u"New - Three"_s};
    int step = 1;
    // The kill moves one step later each round, until a re-run finishes before reaching it. Each
    // round ends with a cleanup, so the next starts with no links.
    for (;; ++step) {
        SCOPED_TRACE(step);
        const ProgramRun made = run_program(generate_args(first));
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const ProgramRun rerun = run_killed_at(generate_args(second), step);
        const bool killed = rerun.signal == SIGKILL;
        EXPECT_TRUE(killed || rerun.status == 0) << rerun.err.toStdString();
        // A killed run may have listed more than it made, but a link on disk that is not listed
        // would be lost to cleanup.
        EXPECT_TRUE(listed_links().contains(tool_links()));
        if (!killed) {
            const QString mockup = nml::mockup_path_for(history);
            EXPECT_EQ(run_program({u"verify"_s, mockup}).status, 0);
            // The two USB tracks have their links in the home folder; the third track's drive
            // takes links itself.
            EXPECT_EQ(home_links().size(), 2);
        }

        const ProgramRun cleaned = run_program({u"cleanup"_s, history, u"--yes"_s});
        EXPECT_EQ(cleaned.status, 0) << cleaned.out.toStdString();
        EXPECT_EQ(tool_links(), QSet<QString>());
        EXPECT_FALSE(QFileInfo::exists(links_folder()));
        EXPECT_EQ(nml::mockup_files_in(history_path()), QStringList());
        if (!killed) {
            break;
        }
    }
    // The first run to finish came after step 3, so at least three different kills were tried.
    EXPECT_GT(step, 3);
}

// No drive refuses links here: the option alone must bring all three together, the volume's track
// included.
TEST_F(NoLinkDrivesProgram, links_in_one_folder_on_the_terminal_show_no_folder_of_the_music)
{
    const ProgramRun made = run_program(generate_args({u"A - 1"_s, u"B - 2"_s, u"C - 3"_s})
                                        << u"--links-in-one-folder"_s);
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    // The last line of generate's output is the path of the mockup.
    const QString mockup = made.out_lines().last();
    const QString text = read_utf8_file(mockup);
    // Neither the music folders nor the drive names may appear anywhere in the mockup's text, not
    // only in its track entries.
    for (const QString& folder : {u"Techno"_s, u"Crate"_s, volume(), usb()}) {
        EXPECT_THAT(text.toStdString(), Not(HasSubstr(folder.toStdString())));
    }
    EXPECT_EQ(run_program({u"verify"_s, mockup}).status, 0);
    EXPECT_EQ(home_links().size(), 3);

    EXPECT_EQ(run_program({u"cleanup"_s, history, u"--yes"_s}).status, 0);
    EXPECT_EQ(home_links(), QSet<QString>());
    // The folder made for the links goes with the last of them.
    EXPECT_FALSE(QFileInfo::exists(links_folder()));
}

}  // namespace
}  // namespace km::test
