#pragma once

#include "nml/history_tracks.h"

#include <QByteArrayView>
#include <QList>
#include <QMultiHash>
#include <QString>

namespace km::jobs {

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

}  // namespace km::jobs
