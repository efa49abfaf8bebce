// A set on a real exFAT drive: a 64 MB image made with mkfs.exfat, on a loop device, mounted
// through FUSE (exfat-fuse) where the USB drive of the fixture stands. Only a machine that lets
// the test do that runs it (the superuser, a loop device, FUSE, Debian's exfatprogs and
// exfat-fuse); elsewhere it says why it skips.

#include "base/utf8_file.h"
#include "home_drive_fixture.h"
#include "job_test_support.h"
#include "jobs/cleanup.h"
#include "jobs/generate_job.h"
#include "jobs/mockup_check.h"
#include "nml/nml.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::jobs {
namespace {

// Runs a system tool; its standard error when it fails, nothing when it worked.
std::optional<QString> run_tool(const QString& program, const QStringList& arguments,
                                QString* out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false when the tool cannot be started as well as when 30 seconds pass, so
    // both count as failures. The message may then end at the colon, with no standard error to
    // show.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return program + u": "_s + QString::fromUtf8(process.readAllStandardError()).trimmed();
    }
    // The output is handed over on success alone, so a failed losetup leaves m_loop empty and
    // TearDown has no device to detach. Trimming drops the closing newline, which would otherwise
    // become part of the device path.
    if (out) {
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return std::nullopt;
}

// SetUp builds the drive in steps: image file, file system, loop device, mount. GoogleTest calls
// TearDown even when SetUp skips or fails, so m_loop and m_mounted record how far it came and
// which steps must be undone.
class ExfatDrive : public test::HomeDriveFixture {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "mounting an exFAT image needs the superuser";
        }
        for (const char* device : {"/dev/loop-control", "/dev/fuse"}) {
            if (!QFileInfo::exists(QString::fromUtf8(device))) {
                GTEST_SKIP() << device << " is missing: no loop device or FUSE here";
            }
        }
        for (const QString& tool : {u"mkfs.exfat"_s, u"mount.exfat-fuse"_s, u"losetup"_s}) {
            // With folders given, findExecutable searches these and not PATH, which often lacks
            // the sbin folders.
            const QString found = QStandardPaths::findExecutable(
                tool, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s, u"/bin"_s});
            if (found.isEmpty()) {
                GTEST_SKIP() << tool.toStdString()
                             << " is missing (Debian's exfatprogs, exfat-fuse, mount)";
            }
            m_tools.insert(tool, found);
        }
        const QString image = m_images.filePath(u"usb.img"_s);
        QFile file(image);
        // resize sets the length, 67108864 bytes, without the test writing any content. The file
        // is closed before mkfs.exfat opens it by name.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024));
        file.close();
        if (const auto failed = run_tool(m_tools[u"mkfs.exfat"_s], {u"-L"_s, u"USB"_s, image})) {
            GTEST_SKIP() << failed->toStdString();
        }
        // --find takes the first free loop device and --show prints its name, which run_tool puts
        // into m_loop for the mount and for TearDown.
        if (const auto failed =
                run_tool(m_tools[u"losetup"_s], {u"--find"_s, u"--show"_s, image}, &m_loop)) {
            GTEST_SKIP() << "no loop device could be had: " << failed->toStdString();
        }
        if (const auto failed = run_tool(m_tools[u"mount.exfat-fuse"_s], {m_loop, usb_path()})) {
            GTEST_SKIP() << "the image could not be mounted: " << failed->toStdString();
        }
        // Set after the mount has worked, so TearDown never unmounts a folder that was not mounted
        // here.
        m_mounted = true;
    }

    void TearDown() override
    {
        // The unmount comes before the detach, because a loop device stays in use while its file
        // system is mounted.
        if (m_mounted) {
            run_tool(u"umount"_s, {usb_path()});
        }
        if (!m_loop.isEmpty()) {
            run_tool(m_tools[u"losetup"_s], {u"-d"_s, m_loop});
        }
    }

    test::JobOutput generate(const QString& history, const QStringList& names)
    {
        LogQueue log_q;
        DoneQueue done_q;
        // n_tracks equals the number of names, so no name is cut off or repeated.
        do_generate({.nml_path = history, .n_tracks = int(names.size()), .editor_names = names},
                    log_q, done_q);
        return test::drain(log_q, done_q);
    }

    // Removed when the fixture is destroyed, which is after TearDown, so the image file outlives
    // the mount and the loop device.
    QTemporaryDir m_images;
    QHash<QString, QString> m_tools;
    QString m_loop;
    bool m_mounted = false;
};

TEST_F(ExfatDrive, a_set_on_an_exfat_drive_is_linked_from_the_home_folder_and_cleaned_up)
{
    // Tracks one and three lie on the exFAT drive and track two in Crate, so the log must speak of
    // 2 tracks although the set has 3.
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_usb_audio(u"Music/Set/a.mp3"_s), add_audio(u"Crate/b.mp3"_s),
                       add_usb_audio(u"Music/Set/c.mp3"_s)});
    const test::JobOutput first = generate(history, {u"One - A"_s, u"Two - B"_s, u"Three - C"_s});
    const auto* mockup = std::get_if<QString>(&first.result());
    ASSERT_TRUE(mockup) << first.texts().join(u'\n').toStdString();
    EXPECT_THAT(first.texts().join(u'\n').toStdString(),
                HasSubstr("cannot hold links: its 2 tracks are linked from ~/Music/"
                          "kestrine-mockup links instead."));
    // All 3 entries reach their audio, but the home folder holds 2 links: the one for Crate/b.mp3
    // is not among them.
    EXPECT_EQ(verify_mockup_file(*mockup).linked, 3);
    EXPECT_EQ(home_links().size(), 2);

    // The same history is generated again with other names while the first run's links still
    // stand.
    const test::JobOutput again = generate(history, {u"Four - A"_s, u"Five - B"_s, u"Six - C"_s});
    ASSERT_TRUE(std::holds_alternative<QString>(again.result()))
        << again.texts().join(u'\n').toStdString();
    EXPECT_TRUE(verify_mockup_file(*mockup).ok());

    const CleanupOutcome cleaned = remove_cleanup_targets(find_cleanup_targets(history));
    EXPECT_EQ(cleaned.problems, QStringList());
    // The union of both sets is empty only if no link is left in either place.
    EXPECT_EQ(home_links() + links_on_volume(), QSet<QString>());
    EXPECT_FALSE(QFileInfo::exists(links_folder()));
    // Cleanup must leave the drive's own audio where it was.
    EXPECT_EQ(QDir(usb_path() + u"/Music/Set"_s).entryList(QDir::Files),
              (QStringList{u"a.mp3"_s, u"c.mp3"_s}));
}

}  // namespace
}  // namespace km::jobs
