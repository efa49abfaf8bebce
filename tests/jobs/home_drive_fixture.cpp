/*
 * Lays out a temporary disk with a home folder, points HOME at it, and makes the disk reachable
 * under the volume root through a symbolic link. A plain folder beside that link plays the USB
 * drive. Both names carry the same random id, and the keys and paths tests use are built from
 * those names.
 */
#include "home_drive_fixture.h"

#include "nml/file_names.h"
#include "support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

namespace {

QSet<QString> links_below(const QString& folder)
{
    QSet<QString> links;
    // System is needed for links whose target is gone to be listed. Links to folders are not
    // entered, so the walk stays below the folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (const QString path = it.next(); QFileInfo(path).isSymLink()) {
            links.insert(path);
        }
    }
    return links;
}

}  // namespace

HomeDriveFixture::HomeDriveFixture()
    : m_id(QUuid::createUuid().toString(QUuid::Id128).left(8)),
      m_home_env("HOME", QDir(m_disk.path()).filePath(u"Users/dj"_s).toUtf8())
{
    // mkpath makes missing parents too, so the volume root exists before the link is put in it.
    QDir().mkpath(music());
    QDir().mkpath(usb_path());
    EXPECT_TRUE(QFile::link(m_disk.path(), home_volume_path()));
}

HomeDriveFixture::~HomeDriveFixture()
{
    // Removes only the link; the disk behind it goes with m_disk.
    QFile::remove(home_volume_path());
    QDir(usb_path()).removeRecursively();
}

QString HomeDriveFixture::home() const
{
    return QDir(m_disk.path()).filePath(u"Users/dj"_s);
}

QString HomeDriveFixture::home_volume() const
{
    return u"Macintosh HD "_s + m_id;
}

QString HomeDriveFixture::home_volume_path() const
{
    return volume_dir() + u'/' + home_volume();
}

QString HomeDriveFixture::usb() const
{
    return u"USB "_s + m_id;
}

QString HomeDriveFixture::usb_path() const
{
    return volume_dir() + u'/' + usb();
}

QString HomeDriveFixture::add_usb_audio(const QString& relative_path)
{
    write_file(usb_path() + u'/' + relative_path, "ID3 audio");
    // "Crate/a.mp3" becomes the drive's name followed by "/:Crate/:a.mp3".
    return usb() + u"/:"_s + QString(relative_path).replace(u'/', u"/:"_s);
}

QString HomeDriveFixture::home_key(const QString& history) const
{
    return home_volume() + u"/:Users/:dj/:Music/:kestrine-mockup links/:"_s +
           QFileInfo(nml::mockup_path_for(history)).completeBaseName() + u"/:"_s;
}

QSet<QString> HomeDriveFixture::home_links() const
{
    return links_below(home());
}

QSet<QString> HomeDriveFixture::usb_links() const
{
    return links_below(usb_path());
}

std::unique_ptr<ScopedEnv> HomeDriveFixture::refuse_links_on_usb(const QString& error)
{
    // The variable's value is the error's name, a colon and the drive's path.
    return std::make_unique<ScopedEnv>("KESTRINE_MOCKUP_TEST_LINK_ERRORS",
                                       (error + u':' + usb_path()).toUtf8());
}

}  // namespace km::test
