#pragma once

#include "nml/history_tracks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace km::jobs {

/// How a history names a folder: the start of a key, escaped as the file writes it, and the
/// VOLUMEID that the LOCATION of a file in it carries.
struct FolderKey {
    QByteArray folder_part;  ///< VOLUME + DIR: "Macintosh HD/:Users/:dj/:Music/:"
    QByteArray volume_id;
};

/// How a mockup names `folder` (which must exist) when it lies on a drive reached under
/// `root`: the VOLUME of an entry of `history` (at `keys`) whose drive under `root` holds the
/// folder, with that entry's VOLUMEID; else the folder under `root` that holds it (as
/// /Volumes/Macintosh HD leads to / on a Mac), by its name, which is then its VOLUMEID too.
/// The deepest such place wins. Nothing when no place under `root` leads to the folder.
/// Looks at the disk; any thread.
std::optional<FolderKey> folder_key_under_root(const QString& folder, QByteArrayView history,
                                               const QList<nml::KeySpan>& keys,
                                               const QString& root);

/// The name of the file system that holds `path` as a DJ knows it ("exFAT", "FAT32",
/// "NTFS", "APFS", ...), as the system tells it; empty when it tells none. Any thread.
QString file_system_name(const QString& path);

}  // namespace km::jobs
