/*
 * Works out how a history would spell a folder that exists on disk, and, separately, names the
 * file system a path lies on. The folder's links are resolved, then it is compared with the
 * resolved drives that the history's keys name and, only if none holds it, with the folders
 * directly under the root. The deepest holder is kept as a Place, from which the key's start and
 * the VOLUMEID are made.
 */
#include "jobs/home_drive.h"

#include "nml/collection_locations.h"
#include "nml/xml_escape.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// The path of `canonical` below `mount` (both resolved), "" for the mount itself, or nothing
// when it is not below it.
std::optional<QString> below(const QString& canonical, const QString& mount)
{
    // A drive that is not there resolves to an empty path; without this test the prefix below
    // would be "/" and every folder would seem to lie on it.
    if (mount.isEmpty()) {
        return std::nullopt;
    }
    if (canonical == mount) {
        return QString();
    }
    // Adding a slash to "/" would give "//", which no resolved path starts with; "/Users/dj"
    // becomes "Users/dj".
    if (mount == u"/"_s) {
        return canonical.sliced(1);
    }
    // The slash belongs to the prefix: "/Volumes/USB2/a" is not below "/Volumes/USB".
    if (canonical.startsWith(mount + u'/')) {
        return canonical.sliced(mount.size() + 1);
    }
    return std::nullopt;
}

// VOLUME and DIR as a key writes them: "/:" before each folder and after the last.
QByteArray folder_part(QByteArrayView volume, const QString& relative)
{
    // "USB" and "Music/Sets" give "USB/:Music/:Sets/:". The volume comes in escaped already, so
    // only the folders are escaped here.
    QByteArray part = volume.toByteArray() + "/:";
    for (const QString& folder : relative.split(u'/', Qt::SkipEmptyParts)) {
        part += nml::xml_escape(folder).toUtf8() + "/:";
    }
    return part;
}

// The name is read from the history and joined to the root, so a slash or ".." in it would lead
// away from the drives there.
bool is_volume_name(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(QChar(u'\0'));
}

struct Place {
    QString mount;  ///< resolved
    QString relative;
    qsizetype key = -1;  ///< the entry whose volume it is; -1 for a folder under the root
    QByteArray volume;   ///< escaped
};

}  // namespace

std::optional<FolderKey> folder_key_under_root(const QString& folder, QByteArrayView history,
                                               const QList<nml::KeySpan>& keys, const QString& root)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) {
        return std::nullopt;
    }
    const QString clean_root = QDir::cleanPath(root);
    std::optional<Place> best;
    const auto consider = [&](const QString& mount, qsizetype key, QByteArrayView volume) {
        const std::optional<QString> relative = below(canonical, mount);
        // Both mounts hold the same folder, so the longer path is the deeper one: "/Volumes/USB"
        // (12) beats "/" (1). On a tie the earlier stays.
        if (relative && (!best || mount.size() > best->mount.size())) {
            best = Place{mount, *relative, key, volume.toByteArray()};
        }
    };
    // Each drive of the history looked at once.
    QHash<QByteArray, bool> seen;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArrayView key = history.sliced(keys[i].start, keys[i].size);
        const qsizetype end = key.indexOf("/:");
        if (end <= 0 || seen.contains(key.first(end).toByteArray())) {
            continue;
        }
        seen.insert(key.first(end).toByteArray(), true);
        const QString volume = nml::xml_unescape(QString::fromUtf8(key.first(end)));
        if (is_volume_name(volume)) {
            consider(QFileInfo(clean_root + u'/' + volume).canonicalFilePath(), i, key.first(end));
        }
    }
    // A drive the history names wins even over a deeper one that only this listing would find.
    if (!best) {
        const QFileInfoList entries =
            QDir(clean_root)
                .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
        for (const QFileInfo& entry : entries) {
            consider(entry.canonicalFilePath(), -1, nml::xml_escape(entry.fileName()).toUtf8());
        }
    }
    if (!best) {
        return std::nullopt;
    }
    FolderKey found{folder_part(best->volume, best->relative), best->volume};
    if (best->key >= 0) {
        const QByteArrayView key = history.sliced(keys[best->key].start, keys[best->key].size);
        for (const nml::CollectionLocation& location : nml::collection_locations(history)) {
            // The first location that matches ends the search; when it has no VOLUMEID, the
            // volume's name stays in its place.
            if (location.forms(key)) {
                if (!location.volume_id.isEmpty()) {
                    found.volume_id = location.volume_id.toByteArray();
                }
                break;
            }
        }
    }
    return found;
}

QString file_system_name(const QString& path)
{
    const QString type = QString::fromUtf8(QStorageInfo(path).fileSystemType()).toLower();
    // FUSE names the file system after a dot: "fuseblk.exfat".
    const QString name = type.section(u'.', -1);
    // A type not listed here, such as "btrfs", is returned in lower case as it is.
    static const struct {
        QStringView type;
        QStringView shown;
    } known[] = {
        {u"exfat", u"exFAT"}, {u"vfat", u"FAT32"}, {u"msdos", u"FAT32"},  {u"fat", u"FAT32"},
        {u"ntfs", u"NTFS"},   {u"ntfs3", u"NTFS"}, {u"ntfs-3g", u"NTFS"}, {u"apfs", u"APFS"},
        {u"hfs", u"HFS+"},    {u"smbfs", u"SMB"},  {u"cifs", u"SMB"},     {u"smb3", u"SMB"},
        {u"nfs", u"NFS"},     {u"nfs4", u"NFS"},   {u"afpfs", u"AFP"},    {u"ext4", u"ext4"}};
    for (const auto& entry : known) {
        if (entry.type == name) {
            return entry.shown.toString();
        }
    }
    // "fuse" or "fuseblk" alone says only how the drive is read, not what it is.
    return name.startsWith(u"fuse"_s) ? QString() : name;
}

}  // namespace km::jobs
