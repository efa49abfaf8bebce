#include "jobs/own_links.h"

#include <QFile>

#include <climits>

#include <unistd.h>

namespace km::jobs {

namespace {

// The most track keys a playlist is read for.
constexpr qsizetype MAX_TRACKS = 9999;

std::optional<QString> path_of(QByteArrayView content, nml::KeySpan span, const QString& root)
{
    return nml::real_path_on_volume(QString::fromUtf8(content.sliced(span.start, span.size)), root);
}

}  // namespace

TrackFiles::TrackFiles(QByteArrayView content)
    : TrackFiles(content, nml::track_key_spans(content, MAX_TRACKS))
{
}

TrackFiles::TrackFiles(QByteArrayView content, QList<nml::KeySpan> keys)
    : m_content(content), m_keys(std::move(keys)), m_root(nml::volume_root())
{
    m_by_name.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        m_by_name.insert(
            qHash(nml::key_file_component(m_content.sliced(m_keys[i].start, m_keys[i].size))), i);
    }
}

bool TrackFiles::contains(const QString& path) const
{
    const size_t name = qHash(QStringView(path).sliced(path.lastIndexOf(u'/') + 1));
    for (auto it = m_by_name.constFind(name); it != m_by_name.cend() && it.key() == name; ++it) {
        if (path_of(m_content, m_keys[*it], m_root) == path) {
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
