/*
 * Decides which symbolic links belong to a mockup and what stands at each one's place now.
 * Ownership comes from the mockup's record when there is one; otherwise it is worked out from the
 * mockup's track keys, the links found on disk and the names in its sidecar. A recorded link is
 * checked as text before its place is looked at, because the later steps count on its folder
 * having passed. Targets are compared as they were written, never resolved, so a link that was
 * changed to lead elsewhere no longer matches. Nothing here changes the disk.
 */
#include "jobs/mockup_links.h"

#include "base/error.h"
#include "base/text_rules.h"
#include "base/utf8_file.h"
#include "jobs/home_links.h"
#include "jobs/link_names.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// Cuts the path as text, without asking the disk: "/Volumes/USB/a.mp3" gives "/Volumes/USB". A
// path without a slash, or with its only slash at the start, gives an empty string.
QString folder_part(const QString& path)
{
    return path.first(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
}

// Whether a link's name is one the tool gave for one of `bases` (fake names with "/" made
// "-"): the base, " (n)" for a name that had to take a number, and the audio file's ending.
// A base too long for the disk was cut, so a cut one counts by its start.
bool named_from(const QString& name, const QString& extension, const QSet<QString>& bases)
{
    if (!name.endsWith(extension)) {
        return false;
    }
    const QString stem = name.chopped(extension.size());
    // Both readings are tried, since a fake name may itself end in a number: "Song (2)" is looked
    // up whole and then as "Song".
    static const QRegularExpression numbered = unicode_regex(uR"~(^(.*) \(([0-9]+)\)$)~"_s);
    QStringList candidates{stem};
    if (const QRegularExpressionMatch match = numbered.match(stem); match.hasMatch()) {
        candidates.append(match.captured(1));
    }
    // Counted in UTF-8 bytes, not characters, so a name with many accents or emoji counts as cut
    // at fewer characters.
    const bool cut = name.toUtf8().size() > MAX_FILE_NAME_BYTES - 16;
    for (const QString& candidate : candidates) {
        if (bases.contains(candidate)) {
            return true;
        }
        // An empty candidate is the start of every base and would match them all.
        if (cut && !candidate.isEmpty()) {
            for (const QString& base : bases) {
                if (base.startsWith(candidate)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// What an earlier version's mockup made, shown by its own entries and its sidecar.
QList<RecordedLink> links_without_record(const QString& mockup_path)
{
    // The sidecar's names are the only proof of ownership here, so without it no link is claimed.
    const QString sidecar = nml::sidecar_path(mockup_path);
    if (!nml::is_mockup_name(mockup_path) || !QFileInfo::exists(mockup_path) ||
        !QFileInfo::exists(sidecar)) {
        return {};
    }
    QSet<QString> bases;
    for (const QString& name : read_utf8_file(sidecar).split(u'\n')) {
        bases.insert(QString(name).replace(u'/', u'-'));
    }
    const QByteArray content = nml::read_history_bytes(mockup_path);
    const QString root = nml::volume_root();
    QSet<QString> seen;
    QList<RecordedLink> links;
    for (const nml::KeySpan span : nml::track_key_spans(content, nml::MAX_TRACKS)) {
        const QString key = QString::fromUtf8(content.sliced(span.start, span.size));
        const std::optional<QString> path = nml::real_path_on_volume(key, root);
        // A track repeated in the mockup leads to the same path again; it is listed once.
        if (!key.contains(u"/:"_s) || !path || seen.contains(*path)) {
            continue;
        }
        seen.insert(*path);
        const std::optional<QString> target = link_target_as_written(*path);
        const QString folder = folder_part(*path);
        const QString name = path->sliced(folder.size() + 1);
        // All of these must hold, or the link is taken for someone else's. With the base "Song",
        // "/Volumes/USB/Song (2).mp3" leading to "/Volumes/USB/real.mp3" passes when the target's
        // extension is ".mp3"; a relative target, or one in another folder, does not.
        if (target && target->startsWith(u'/') && *target != *path &&
            folder_part(*target) == folder && named_from(name, link_extension(*target), bases)) {
            links.append({folder, name, *target});
        }
    }
    return links;
}

}  // namespace

std::optional<QString> link_target_as_written(const QString& path)
{
    // QFileInfo makes a relative target absolute; ownership needs the target as written.
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink cuts a long target without an error, so a buffer filled to the end may hold only
    // part of it and counts as unreadable.
    if (size < 0 || size == ssize_t(sizeof target)) {
        return std::nullopt;
    }
    return QFile::decodeName(QByteArray(target, size));
}

QList<RecordedLink> links_of_mockup(const QString& mockup_path)
{
    // A record that is there settles the matter even when it lists no links; the entries are
    // searched only when there is none.
    if (std::optional<RecordContent> recorded = read_record_file(nml::record_path(mockup_path))) {
        return recorded->links;
    }
    return links_without_record(mockup_path);
}

std::optional<QString> untrusted_link(const RecordedLink& link, const QString& root)
{
    // cleanPath changes a path with "..", "." or doubled slashes, so equality shows that the
    // comparisons of beginnings below cannot be misled by them.
    const auto plain = [](const QString& path) {
        return path.startsWith(u'/') && QDir::cleanPath(path) == path &&
               !path.contains(QChar(u'\0'));
    };
    // The closing slash keeps "/Volumes2/x" from passing as under "/Volumes", and also refuses the
    // root itself as a link's folder.
    const QString under_root = QDir::cleanPath(root) + u'/';
    const bool in_home_links = plain(link.folder) && is_home_links_subfolder(link.folder);
    if (!plain(link.folder) || (!in_home_links && !link.folder.startsWith(under_root))) {
        return QCoreApplication::translate("km::jobs", "its folder %1 is not on a drive under %2")
            .arg(link.folder, root);
    }
    // A slash or ".." in the name would lead out of the folder just checked.
    if (link.name.contains(u'/') || link.name == u"."_s || link.name == u".."_s ||
        link.name.contains(QChar(u'\0'))) {
        return QCoreApplication::translate("km::jobs", "%1 is no file name")
            .arg(quoted_file_name(link.name));
    }
    if (in_home_links) {
        if (!plain(link.target) || !link.target.startsWith(under_root) ||
            link.target == link.path()) {
            return QCoreApplication::translate(
                       "km::jobs", "it does not lead to an audio file on a drive under %1")
                .arg(root);
        }
        return std::nullopt;
    }
    if (!plain(link.target) || folder_part(link.target) != link.folder ||
        link.target == link.path()) {
        return QCoreApplication::translate("km::jobs",
                                           "it does not lead to an audio file in its own folder");
    }
    return std::nullopt;
}

LinkState link_state(const RecordedLink& link, const QString& root)
{
    if (const std::optional<QString> why = untrusted_link(link, root)) {
        return {LinkState::untrusted,
                QCoreApplication::translate("km::jobs", "the line for %1 was left alone: %2")
                    .arg(quoted_file_name(link.path()), *why)};
    }
    struct stat info {};
    if (::lstat(QFile::encodeName(link.path()).constData(), &info) == 0) {
        // An ordinary file here, or a link with another target, gives gone and not present, so it
        // is not taken for the recorded link.
        return {S_ISLNK(info.st_mode) && link_target_as_written(link.path()) == link.target
                    ? LinkState::present
                    : LinkState::gone,
                {}};
    }
    // Kept at once, since the calls below may overwrite errno.
    const int error = errno;
    // Missing counts as gone only where the folder itself can be read; an unplugged drive
    // or a folder renamed away says nothing about the link.
    struct stat folder {};
    if ((error == ENOENT || error == ENOTDIR) &&
        ::stat(QFile::encodeName(link.folder).constData(), &folder) == 0 &&
        S_ISDIR(folder.st_mode)) {
        return {LinkState::gone, {}};
    }
    // The tool's own folder of links is on the computer's drive, never away: a folder of it
    // that is missing holds no link.
    if (is_home_links_subfolder(link.folder)) {
        if (error == ENOENT || error == ENOTDIR) {
            return {LinkState::gone, {}};
        }
        return {LinkState::unreachable,
                QCoreApplication::translate("km::jobs", "the folder %1 cannot be reached (%2)")
                    .arg(shown_with_tilde(link.folder),
                         error == EACCES ? QCoreApplication::translate("km::jobs", "no permission")
                                         : system_error_text(error))};
    }
    // The slice relies on untrusted_link having found the folder under the root. With the root
    // "/Volumes", "/Volumes/USB/Music" leaves "USB/Music", and the drive is "USB".
    const QString below_root = link.folder.sliced(QDir::cleanPath(root).size() + 1);
    const QString drive = below_root.section(u'/', 0, 0);
    // This only chooses the words: the state is unreachable either way, so the link is not given
    // up as gone.
    if (!QFileInfo::exists(QDir::cleanPath(root) + u'/' + drive)) {
        return {
            LinkState::unreachable,
            QCoreApplication::translate("km::jobs", "the drive “%1” is not connected").arg(drive)};
    }
    return {LinkState::unreachable,
            QCoreApplication::translate("km::jobs", "the folder %1 cannot be reached (%2)")
                .arg(link.folder, error == EACCES
                                      ? QCoreApplication::translate("km::jobs", "no permission")
                                  : error == ENOENT || error == ENOTDIR
                                      ? QCoreApplication::translate("km::jobs", "it is missing")
                                      : system_error_text(error))};
}

}  // namespace km::jobs
