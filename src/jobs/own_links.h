#pragma once

#include "nml/history_tracks.h"

#include <QByteArrayView>
#include <QList>
#include <QMultiHash>
#include <QString>

#include <optional>

namespace km::jobs {

// The links the tool makes point at a track's audio file by the very path that the track's
// key names. That is what tells them apart from the DJ's own links (a library made of links,
// an alias), which the tool must never remove.

/// The paths that the keys of a playlist's tracks name (key_to_real_path), for the keys that
/// stay on their volume: a compact index over the history's UTF-8 text, which must outlive it.
class TrackFiles {
public:
    explicit TrackFiles(QByteArrayView content);
    /// The same, for the keys of `content` that the caller has found already.
    TrackFiles(QByteArrayView content, QList<nml::KeySpan> keys);

    /// Whether `path` is the path of one of the playlist's tracks.
    bool contains(const QString& path) const;

private:
    QByteArrayView m_content;
    QList<nml::KeySpan> m_keys;
    QString m_root;
    /// The hash of the audio file's own name of every key -> its key: a path whose last
    /// component is none of them is no track's, and only the few that may be need their
    /// whole path made and compared.
    QMultiHash<size_t, qsizetype> m_by_name;
};

/// Whether the entry at `path` is a link that this tool made for a playlist whose tracks'
/// paths are `track_files`: a symbolic link whose target, as written, is one of those paths
/// (whether or not the file is still there), and which is not itself one of them. Asks the
/// file system now, about the entry itself. Any thread; never fails.
bool is_own_link(const QString& path, const TrackFiles& track_files);

/// The target of a symbolic link exactly as it was written, or nothing when `path` is not a
/// link (or cannot be read). Any thread; never fails.
std::optional<QString> link_target_as_written(const QString& path);

}  // namespace km::jobs
