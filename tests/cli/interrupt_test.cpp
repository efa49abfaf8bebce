#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::test {
namespace {

// The job is held where it reads its list file, a named pipe that gives nothing until the
// test writes to it; a signal sent meanwhile finds the job at work, every time.
class Interrupt : public VolumeFixture {
protected:
    void SetUp() override
    {
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            keys.append(add_audio(u"Crate/Nobody %1 - Nothing.mp3"_s.arg(i)));
        }
        m_history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, keys);
        m_list = history_path() + u"/list.fifo"_s;
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_list).constData(), 0600), 0);
    }

    // Starts generate and waits until its job is at work; `child_setup` runs in the new
    // process before the program starts.
    void start(const std::function<void()>& child_setup = {})
    {
        set_up_program(m_process, built_program(),
                       {u"generate"_s, m_history, u"--tracks"_s, u"3"_s, u"--list"_s, m_list});
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier(child_setup);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted());
        wait_for_output(m_process, u"found 3 tracks."_s);
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the program's standard output holds `text`.
    void wait_for_output(QProcess& process, const QString& text)
    {
        const QDeadlineTimer deadline(10000);
        while (!m_seen.contains(text) && !deadline.hasExpired() &&
               process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            m_seen += QString::fromUtf8(process.readAllStandardOutput());
        }
        ASSERT_TRUE(m_seen.contains(text)) << m_seen.toStdString();
    }

    // Gives the job its list, if it is still there to read it.
    void release_the_list()
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            const int fd = ::open(QFile::encodeName(m_list).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                const char names[] = "A - One\nB - Two\nC - Three\n";
                ASSERT_EQ(::write(fd, names, sizeof names - 1), ssize_t(sizeof names - 1));
                ::close(fd);
                return;
            }
            m_process.waitForFinished(20);  // no reader yet: the job has not opened it
        }
    }

    void expect_nothing_left() const
    {
        EXPECT_EQ(QDir(path_of(u"Crate"_s)).entryList(QDir::Files | QDir::System).size(), 3);
        EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
        EXPECT_TRUE(nml::sidecar_files_in(history_path()).isEmpty());
    }

    QString m_history;
    QString m_list;
    QProcess m_process;
    QString m_seen;
};

class InterruptBy : public Interrupt, public testing::WithParamInterface<int> {};

TEST_P(InterruptBy, a_signal_stops_the_job_which_leaves_nothing_and_the_process_ends_by_it)
{
    start();
    ::kill(pid_t(m_process.processId()), GetParam());
    wait_for_output(m_process, u"stopping…"_s);
    release_the_list();

    const ProgramRun run = ended(m_process);

    EXPECT_EQ(run.signal, GetParam()) << "status " << run.status;
    EXPECT_THAT((m_seen + run.out).toStdString(), HasSubstr("\nstopped.\n"));
    expect_nothing_left();
}

// Ctrl+C, a plain kill, and the hang-up of a terminal reached over ssh.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptBy, testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(Interrupt, a_second_ctrl_c_ends_the_process_at_once)
{
    start();
    ::kill(pid_t(m_process.processId()), SIGINT);
    wait_for_output(m_process, u"stopping…"_s);
    ::kill(pid_t(m_process.processId()), SIGINT);

    // The job still waits for its list: only the second signal can have ended the process.
    const ProgramRun run = ended(m_process, 5000);

    EXPECT_EQ(run.signal, SIGINT);
    expect_nothing_left();
}

TEST_F(Interrupt, a_hang_up_ignored_from_the_start_stays_ignored_as_under_nohup)
{
    start([] { ::signal(SIGHUP, SIG_IGN); });
    ::kill(pid_t(m_process.processId()), SIGHUP);
    release_the_list();

    const ProgramRun run = ended(m_process);

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(nml::mockup_files_in(history_path()).size(), 1);
}

}  // namespace
}  // namespace km::test
