#include "base/counts.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDeadlineTimer>
#include <QDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::test {
namespace {

// A generate of many tracks, each its own audio file, so that the job is still making links
// when the signal comes; whenever it comes, the job must leave all or nothing.
class Interrupt : public VolumeFixture {
protected:
    static constexpr int TRACKS = 3000;

    void SetUp() override
    {
        QStringList keys;
        for (int i = 0; i < TRACKS; ++i) {
            keys.append(add_audio(u"Crate/Nobody %1 - Nothing.mp3"_s.arg(i)));
        }
        m_history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, keys);
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts generate and waits until its job is at work; `child_setup` runs in the new
    // process before the program starts. `after` are histories given after the long one.
    void start(const std::function<void()>& child_setup = {}, const QStringList& after = {})
    {
        set_up_program(
            m_process, built_program(),
            QStringList{u"generate"_s, m_history} + after +
                QStringList{u"--tracks"_s, QString::number(TRACKS), u"--method"_s, u"auto"_s});
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier(child_setup);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted());
        const QString found = u"found "_s + counted(TRACKS, u"track", u"tracks") + u'.';
        const QDeadlineTimer deadline(10000);
        while (!m_seen.contains(found) && !deadline.hasExpired() &&
               m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            m_seen += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        ASSERT_TRUE(m_seen.contains(found)) << m_seen.toStdString();
    }

    void send(int signal)
    {
        // A process id of 0 would signal the whole process group, the test runner with it.
        ASSERT_EQ(m_process.state(), QProcess::Running);
        ASSERT_GT(m_process.processId(), 0);
        ::kill(pid_t(m_process.processId()), signal);
    }

    QStringList links() const
    {
        QStringList links;
        for (const QFileInfo& entry :
             QDir(path_of(u"Crate"_s)).entryInfoList(QDir::System | QDir::Files)) {
            if (entry.isSymLink()) {
                links.append(entry.fileName());
            }
        }
        return links;
    }

    QString m_history;
    QProcess m_process;
    QString m_seen;
};

class InterruptBy : public Interrupt, public testing::WithParamInterface<int> {};

TEST_P(InterruptBy, the_job_leaves_all_or_nothing_and_the_process_ends_by_the_signal)
{
    start();
    send(GetParam());

    const ProgramRun run = ended(m_process);

    const QString output = m_seen + run.out;
    if (nml::mockup_files_in(history_path()).isEmpty()) {
        EXPECT_EQ(run.signal, GetParam()) << "status " << run.status;
        EXPECT_THAT(output.toStdString(), HasSubstr("\nstopped.\n"));
        EXPECT_TRUE(nml::sidecar_files_in(history_path()).isEmpty());
        EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
        EXPECT_EQ(links(), QStringList());
    } else {  // the signal came once the mockup was in place: the run is done
        EXPECT_EQ(run.status, 0) << "signal " << run.signal;
        if (output.contains(u"stopping…"_s)) {
            EXPECT_THAT(output.toStdString(),
                        HasSubstr("the stop came too late: the mockup was already in place."));
        }
        EXPECT_EQ(nml::sidecar_files_in(history_path()).size(), 1);
        EXPECT_EQ(nml::record_files_in(history_path()).size(), 1);
        EXPECT_FALSE(links().isEmpty());
    }
}

// Ctrl+C, a plain kill, and the hang-up of a terminal reached over ssh.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptBy, testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(Interrupt, a_second_ctrl_c_leaves_its_links_listed_and_says_how_to_remove_them)
{
    start();
    send(SIGINT);
    send(SIGINT);

    const ProgramRun run = ended(m_process);

    EXPECT_EQ(run.signal, SIGINT) << "status " << run.status;
    if (!links().isEmpty()) {
        EXPECT_THAT(run.err.toStdString(),
                    HasSubstr("the links made so far were left: kestrine-mockup cleanup '" +
                              m_history.toStdString() + "' --yes removes them."));
    }
    const ProgramRun cleanup = run_program({u"cleanup"_s, m_history, u"--yes"_s});
    EXPECT_EQ(cleanup.status, 0) << cleanup.err.toStdString();
    EXPECT_EQ(links(), QStringList());
    EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
}

TEST_F(Interrupt, of_several_histories_the_one_under_way_is_made_and_the_rest_listed)
{
    const QString later = history_of(2, u"history_2024y05m18d_22h00m00s.nml"_s);
    start({}, {later});
    send(SIGINT);

    const ProgramRun run = ended(m_process);

    EXPECT_EQ(run.signal, SIGINT) << "status " << run.status;
    const QString output = m_seen + run.out;
    // The history under way is finished whole, not taken back half made.
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 1);
    EXPECT_EQ(nml::record_files_in(history_path()).size(), 1);
    EXPECT_EQ(links().size(), TRACKS);
    EXPECT_THAT(output.toStdString(), HasSubstr("stopping after this one…"));
    EXPECT_THAT(output.toStdString(),
                HasSubstr("stopped: 1 of 2 done; not started: history_2024y05m18d_22h00m00s.nml."));
    // The same call again makes the one left and replaces the other.
    const ProgramRun again = run_program(
        {u"generate"_s, m_history, later, u"--tracks"_s, u"2"_s, u"--method"_s, u"auto"_s});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 2);
}

TEST_F(Interrupt, a_hang_up_ignored_from_the_start_stays_ignored_as_under_nohup)
{
    start([] { ::signal(SIGHUP, SIG_IGN); });
    send(SIGHUP);

    const ProgramRun run = ended(m_process);

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 1);
}

}  // namespace
}  // namespace km::test
