#include "jobs/own_links.h"

#include <QFile>

#include <climits>

#include <unistd.h>

namespace km::jobs {

namespace {

// The most track keys a playlist is read for.
constexpr qsizetype MAX_TRACKS = 9999;

std::optional<QString> path_of(QByteArrayView content, nml::KeySpan span)
{
    const QString key = QString::fromUtf8(content.sliced(span.start, span.size));
    if (!nml::key_stays_on_volume(key)) {
        return std::nullopt;
    }
    return nml::key_to_real_path(key);
}

}  // namespace

TrackFiles::TrackFiles(QByteArrayView content)
    : m_content(content), m_keys(nml::track_key_spans(content, MAX_TRACKS))
{
    m_by_hash.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (const std::optional<QString> path = path_of(m_content, m_keys[i])) {
            m_by_hash.insert(qHash(*path), i);
        }
    }
}

bool TrackFiles::contains(const QString& path) const
{
    // Only the hashes are kept; a path found by its hash is made again and compared whole.
    for (auto it = m_by_hash.constFind(qHash(path)); it != m_by_hash.cend() && it.key() == qHash(path);
         ++it) {
        if (path_of(m_content, m_keys[*it]) == path) {
            return true;
        }
    }
    return false;
}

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

bool is_own_link(const QString& path, const TrackFiles& track_files)
{
    if (track_files.contains(path)) {
        return false;
    }
    const std::optional<QString> target = link_target_as_written(path);
    return target && track_files.contains(*target);
}

}  // namespace km::jobs
