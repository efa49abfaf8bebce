#pragma once

#include "nml/history_tracks.h"

#include <QList>
#include <QSet>
#include <QString>

namespace km::jobs {

// The links the tool makes point at a track's audio file by the very path that the track's
// key names. That is what tells them apart from the DJ's own links (a library made of links,
// an alias), which the tool must never remove.

/// The paths that the keys of a playlist's tracks name (key_to_real_path), for the keys that
/// stay on their volume. Pure.
QSet<QString> track_file_paths(const QList<nml::TrackRecord>& tracks);

/// Whether the entry at `path` is a link that this tool made for a playlist whose tracks'
/// paths are `track_files`: a symbolic link whose target, as written, is one of those paths
/// (whether or not the file is still there), and which is not itself one of them. Asks the
/// file system now, about the entry itself. Any thread; never fails.
bool is_own_link(const QString& path, const QSet<QString>& track_files);

/// The target of a symbolic link exactly as it was written, or nothing when `path` is not a
/// link (or cannot be read). Any thread; never fails.
std::optional<QString> link_target_as_written(const QString& path);

}  // namespace km::jobs
