/*
 * Chooses, makes and removes the folders in the user's music folder that hold a mockup's links.
 * The paths start from home_links_folder(), worked out anew at each call, so making and removing
 * meet at the same place only while HOME and the music folder stay the same. Making goes from the
 * top down and refuses a link in place of a folder; removing goes from the subfolders up and
 * relies on rmdir to leave a filled one alone.
 */
#include "jobs/home_links.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// The music folder as the system names it for this user.
QString music_folder()
{
#ifndef Q_OS_MACOS
    if (const QString xdg = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        !xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return QDir::cleanPath(xdg);
    }
#endif
    return QDir::cleanPath(QDir::homePath() + u"/Music"_s);
}

bool is_plain_name(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(QChar(u'\0'));
}

// Makes `path` a folder when nothing stands there; throws unless a folder, and no link to one,
// stands there afterwards.
void make_plain_folder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST says that something is there, not what, so lstat, which does not follow a link,
    // decides below whether it is a folder.
    if (::mkdir(native.constData(), 0755) != 0 && errno != EEXIST) {
        throw Error(QCoreApplication::translate("km::jobs",
                                                "the folder %1 for links could not be made (%2).")
                        .arg(shown_with_tilde(path), system_error_text(errno)));
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw Error(
            QCoreApplication::translate(
                "km::jobs",
                "%1 is not a folder (a link or a file stands there), so no links were put in it: "
                "move it away and generate again.")
                .arg(shown_with_tilde(path)));
    }
}

}  // namespace

QString home_links_folder()
{
    return music_folder() + u'/' + HOME_LINKS_NAME;
}

QString home_links_folder_of(const QString& mockup_path)
{
    // Only the last suffix goes: "mockup_a.b.nml" gives "mockup_a.b".
    return home_links_folder() + u'/' + QFileInfo(mockup_path).completeBaseName();
}

QString shown_with_tilde(const QString& path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // The slash keeps "/Users/djx" from being shown as "~x" when home is "/Users/dj".
    if (home != u"/"_s && (path == home || path.startsWith(home + u'/'))) {
        return u"~"_s + path.sliced(home.size());
    }
    return path;
}

bool is_home_links_subfolder(const QString& folder)
{
    const QString base = home_links_folder();
    // A path that cleanPath would change, by "..", a doubled slash or one at the end, is refused;
    // the rest must be a single name, so a folder two levels down is refused too.
    if (!folder.startsWith(base + u'/') || QDir::cleanPath(folder) != folder) {
        return false;
    }
    return is_plain_name(folder.sliced(base.size() + 1));
}

QString make_home_links_folder(const QString& mockup_path)
{
    const QString base = home_links_folder();
    const QString folder = home_links_folder_of(mockup_path);
    // mkdir makes one level at a time, so the music folder must be there first. It may itself be a
    // link, unlike the two folders below it.
    if (!QDir().mkpath(QFileInfo(base).path())) {
        throw Error(QCoreApplication::translate("km::jobs", "the folder %1 could not be made.")
                        .arg(shown_with_tilde(QFileInfo(base).path())));
    }
    make_plain_folder(base);
    make_plain_folder(folder);
    return folder;
}

void remove_emptied_home_folders(const QList<RecordedLink>& links)
{
    QStringList folders;
    for (const RecordedLink& link : links) {
        folders.append(link.folder);
    }
    remove_emptied_home_folders(folders);
}

void remove_emptied_home_folders(const QStringList& folders)
{
    QSet<QString> own;
    for (const QString& folder : folders) {
        if (is_home_links_subfolder(folder)) {
            own.insert(folder);
        }
    }
    // With no subfolder of the tool's among them, its folder of links is not tried either, even
    // when empty.
    if (own.isEmpty()) {
        return;
    }
    // rmdir removes only an empty folder, and never through a link.
    for (const QString& folder : own) {
        ::rmdir(QFile::encodeName(folder).constData());
    }
    ::rmdir(QFile::encodeName(home_links_folder()).constData());
}

}  // namespace km::jobs
