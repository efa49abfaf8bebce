#include "jobs/host_probes.h"

#include "base/utf8_file.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

// Fake host tools in a folder of their own that alone makes up PATH while the test runs,
// so the real system's tools are never reached.
class FakeTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bin.isValid());
        m_saved_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }

    void TearDown() override { qputenv("PATH", m_saved_path); }

    QString bin(const QString& name) const { return m_bin.filePath(name); }

    void write_tool(const QString& name, const QString& body, bool executable = true)
    {
        const QString path = bin(name);
        test::write_file(path, (u"#!/bin/sh\n"_s + body + u'\n').toUtf8());
        if (executable) {
            ASSERT_TRUE(QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

    // A tool that writes its arguments, one a line, to `record` once it has them all.
    void write_recording_tool(const QString& name, const QString& record)
    {
        write_tool(name,
                   uR"~(printf '%s\n' "$@" > "%1.part" && /bin/mv "%1.part" "%1")~"_s.arg(record));
    }

    // The lines a detached tool recorded; fails the test when nothing came within 10 s.
    static QStringList wait_for_record(const QString& record)
    {
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(record) && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        if (!QFileInfo::exists(record)) {
            ADD_FAILURE() << "nothing recorded in " << record.toStdString();
            return {};
        }
        QStringList lines = read_utf8_file(record).split(u'\n');
        lines.removeLast();
        return lines;
    }

    QTemporaryDir m_bin;
    QByteArray m_saved_path;
};

using LexiconProbe = FakeTools;

TEST_F(LexiconProbe, answer_follows_the_exit_status_of_an_exact_name_query)
{
    const struct {
        QString body;
        bool running;
    } cases[] = {
        {uR"~([ "$#" -eq 2 ] && [ "$1" = "-x" ] && [ "$2" = "Lexicon" ])~"_s, true},
        {u"exit 1"_s, false},
        {u"exit 2"_s, false},
        {u"kill -9 $$"_s, false},
        // Much output must not stall the probe: nobody reads it.
        {u"/bin/dd if=/dev/zero bs=1024 count=2048 2>/dev/null; exit 0"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        write_tool(u"pgrep"_s, c.body);
        EXPECT_EQ(is_lexicon_running(), c.running);
    }
}

// No clock is read: were the probe to wait for its limit, the test would run into ctest's
// time limit, far below this one.
constexpr int TEN_MINUTES_MS = 10 * 60 * 1000;

TEST_F(LexiconProbe, a_missing_or_unstartable_probe_answers_false_at_once)
{
    EXPECT_FALSE(is_lexicon_running_within(TEN_MINUTES_MS));
    write_tool(u"pgrep"_s, u"exit 0"_s, false);
    EXPECT_FALSE(is_lexicon_running_within(TEN_MINUTES_MS));
}

TEST_F(LexiconProbe, a_probe_that_hangs_is_stopped_at_its_limit_and_reaped)
{
    // Hangs far longer than ctest lets the test run, so that only the limit can end it; a
    // second is ample for the shell to leave its process id first.
    const QString pid_file = bin(u"pid"_s);
    write_tool(u"pgrep"_s, u"echo $$ > '%1'; exec /bin/sleep 3600"_s.arg(pid_file));
    EXPECT_FALSE(is_lexicon_running_within(1000));
    const QString pid = read_utf8_file(pid_file).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_NE(::kill(pid_t(pid.toLongLong()), 0), 0) << pid.toStdString();
}

using OpenInKestrine = FakeTools;

#ifdef Q_OS_MACOS
TEST_F(OpenInKestrine, the_launcher_gets_the_path_as_one_argument)
{
    if (!find_kestrine({u"/Applications"_s, QDir::homePath() + u"/Applications"_s})) {
        GTEST_SKIP() << "Kestrine is not installed on this Mac";
    }
    const QString record = bin(u"open.args"_s);
    write_recording_tool(u"open"_s, record);
    const QString path = test::home_dir() + u"/My Sets/mockup_history 2024 #1.nml"_s;
    EXPECT_EQ(open_in_kestrine(path), std::nullopt);
    EXPECT_EQ(wait_for_record(record), (QStringList{u"-a"_s, u"Kestrine"_s, path}));
}
#else
// Where Kestrine cannot run, the DJ is told so in words, and nothing else is started in its
// place.
TEST_F(OpenInKestrine, elsewhere_than_on_a_mac_it_says_kestrine_is_not_there_and_starts_nothing)
{
    const QString open_record = bin(u"open.args"_s);
    const QString desktop_record = bin(u"xdg-open.args"_s);
    write_recording_tool(u"open"_s, open_record);
    write_recording_tool(u"xdg-open"_s, desktop_record);
    const std::optional<QString> why = open_in_kestrine(test::home_dir() + u"/mockup_x.nml"_s);
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->startsWith(u"Kestrine runs on macOS only"_s)) << why->toStdString();
    // A program started after the call has left its record: one that the call started would
    // have had at least as long to leave its own.
    const QString sentinel_record = bin(u"sentinel.args"_s);
    write_recording_tool(u"sentinel"_s, sentinel_record);
    ASSERT_TRUE(QProcess::startDetached(bin(u"sentinel"_s), {u"ran"_s}));
    EXPECT_EQ(wait_for_record(sentinel_record), QStringList{u"ran"_s});
    EXPECT_FALSE(QFileInfo::exists(open_record));
    EXPECT_FALSE(QFileInfo::exists(desktop_record));
}
#endif

TEST(FindKestrine, the_first_folder_that_holds_its_bundle)
{
    const QTemporaryDir system;
    const QTemporaryDir home;
    EXPECT_EQ(find_kestrine({system.path(), home.path()}), std::nullopt);
    QDir(home.path()).mkdir(u"Kestrine.app"_s);
    EXPECT_EQ(find_kestrine({system.path(), home.path()}), home.path() + u"/Kestrine.app"_s);
    QDir(system.path()).mkdir(u"Kestrine.app"_s);
    EXPECT_EQ(find_kestrine({system.path(), home.path()}), system.path() + u"/Kestrine.app"_s);
}

TEST(ResourcePath, resources_of_a_bundle_sit_in_its_resources_folder)
{
    const struct {
        QString program_folder;
        QString resource_folder;
    } cases[] = {
        {u"/Applications/Kestrine Mockup.app/Contents/MacOS"_s,
         u"/Applications/Kestrine Mockup.app/Contents/Resources"_s},
        {u"/Applications/Kestrine Mockup.app/Contents/MacOS/"_s,
         u"/Applications/Kestrine Mockup.app/Contents/Resources"_s},
        {u"/home/dj/kestrine-mockup/build/src/app"_s, u"/home/dj/kestrine-mockup/build/src/app"_s},
        {u"/opt/Contents/MacOS"_s, u"/opt/Contents/MacOS"_s},
        {u"/opt/X.app/MacOS"_s, u"/opt/X.app/MacOS"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program_folder.toStdString());
        EXPECT_EQ(resource_folder_for(c.program_folder), c.resource_folder);
    }
}

TEST(ResourcePath, the_default_name_list_ships_beside_the_program)
{
    const QString path = resource_path(u"mockup-fake-names.txt"_s);
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    const QString text = read_utf8_file(path);
    EXPECT_TRUE(text.endsWith(u'\n'));
    const QStringList names = non_blank_lines(text);
    EXPECT_GE(names.size(), 150);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const QString& name : names) {
        EXPECT_TRUE(name.contains(u" - "_s)) << name.toStdString();
    }
}

class TraktorHistory : public ::testing::Test {
protected:
    void TearDown() override { QDir(documents()).removeRecursively(); }

    static QString documents() { return test::home_dir() + u"/Documents"_s; }
    static QString ni(const QString& name)
    {
        return documents() + u"/Native Instruments/"_s + name;
    }
    static void make_folder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }
};

TEST_F(TraktorHistory, without_a_native_instruments_folder_there_is_none)
{
    EXPECT_EQ(find_traktor_history_folder(), std::nullopt);
    make_folder(ni(u"Traktor 3.9.1"_s));  // no History in it
    EXPECT_EQ(find_traktor_history_folder(), std::nullopt);
}

TEST_F(TraktorHistory, the_last_history_folder_by_text_order_wins)
{
    make_folder(ni(u"Traktor 3.9.1/History"_s));
    make_folder(ni(u"Traktor 3.10.0/History"_s));
    test::write_file(ni(u"Traktor 4.0.0/History"_s), "not a folder");
    make_folder(ni(u"Traktor 5.0.0"_s));
    make_folder(ni(u"traktor 6/History"_s));
    make_folder(ni(u"Traktor/History"_s));
    make_folder(ni(u"TraktorX 7/History"_s));
    EXPECT_EQ(find_traktor_history_folder(), ni(u"Traktor 3.9.1/History"_s));

    // A Traktor folder that is a link to a folder elsewhere counts.
    make_folder(documents() + u"/elsewhere/History"_s);
    ASSERT_TRUE(QFile::link(documents() + u"/elsewhere"_s, ni(u"Traktor 3.9.9"_s)));
    EXPECT_EQ(find_traktor_history_folder(), ni(u"Traktor 3.9.9/History"_s));
}

}  // namespace
}  // namespace km::jobs
