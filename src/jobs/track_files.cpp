/*
 * Answers whether a path is that of a playlist's track without making every track's path up front.
 * The constructor files each key under the hash of its file name; contains looks up candidates by
 * that hash and builds full paths for those alone.
 */
#include "jobs/track_files.h"

#include <optional>

namespace km::jobs {

namespace {

std::optional<QString> path_of(QByteArrayView content, nml::KeySpan span, const QString& root)
{
    return nml::real_path_on_volume(QString::fromUtf8(content.sliced(span.start, span.size)), root);
}

}  // namespace

TrackFiles::TrackFiles(QByteArrayView content)
    : TrackFiles(content, nml::track_key_spans(content, nml::MAX_TRACKS))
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
    // Without a slash, lastIndexOf gives -1, so the slice starts at 0 and the whole text is the
    // name.
    const size_t name = qHash(QStringView(path).sliced(path.lastIndexOf(u'/') + 1));
    // Tracks in different folders can share a name, and different names a hash, so only the full
    // path decides.
    for (auto it = m_by_name.constFind(name); it != m_by_name.cend() && it.key() == name; ++it) {
        if (path_of(m_content, m_keys[*it], m_root) == path) {
            return true;
        }
    }
    return false;
}

}  // namespace km::jobs
