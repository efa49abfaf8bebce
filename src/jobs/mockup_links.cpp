#include "jobs/mockup_links.h"

#include "base/error.h"
#include "base/text_rules.h"
#include "base/utf8_file.h"
#include "jobs/link_names.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"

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
    static const QRegularExpression numbered = unicode_regex(uR"~(^(.*) \(([0-9]+)\)$)~"_s);
    QStringList candidates{stem};
    if (const QRegularExpressionMatch match = numbered.match(stem); match.hasMatch()) {
        candidates.append(match.captured(1));
    }
    const bool cut = name.toUtf8().size() > MAX_FILE_NAME_BYTES - 16;
    for (const QString& candidate : candidates) {
        if (bases.contains(candidate)) {
            return true;
        }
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
        if (!key.contains(u"/:"_s) || !path || seen.contains(*path)) {
            continue;
        }
        seen.insert(*path);
        const std::optional<QString> target = link_target_as_written(*path);
        const QString folder = folder_part(*path);
        const QString name = path->sliced(folder.size() + 1);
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
    if (size < 0 || size == ssize_t(sizeof target)) {
        return std::nullopt;
    }
    return QFile::decodeName(QByteArray(target, size));
}

QList<RecordedLink> links_of_mockup(const QString& mockup_path)
{
    if (std::optional<QList<RecordedLink>> recorded = read_record(nml::record_path(mockup_path))) {
        return *std::move(recorded);
    }
    return links_without_record(mockup_path);
}

bool still_recorded(const RecordedLink& link)
{
    const QString path = link.path();
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return false;
        }
        throw Error(u"the folder %1 cannot be looked into (%2)"_s.arg(
            link.folder, errno == EACCES ? u"no permission"_s : system_error_text(errno)));
    }
    return S_ISLNK(info.st_mode) && link_target_as_written(path) == link.target;
}

}  // namespace km::jobs
