#pragma once

#include <QString>
#include <QStringList>

namespace km::jobs {

/// The links this tool made in the music folders of a history playlist file (the folders
/// that hold its tracks' audio files): the symbolic links there that point at one of the
/// playlist's tracks by the path its key names (also when that file is gone) and are not
/// themselves a track's file. The DJ's own links are never among them. As "folder/name" in
/// the order first met. Each folder is listed once and not descended into; folders that do
/// not exist, and those of keys that would climb out of their volume, are passed over. Any
/// failure (playlist missing, unreadable or not UTF-8, a folder that cannot be listed) gives
/// an empty list. Window thread; never fails.
QStringList find_all_symlinks_in_nml_dirs(const QString& nml_path);

/// Removes each path that is a symbolic link at this moment, the link itself and never its
/// target; anything else, or a path whose removal fails, is passed over. Returns how many
/// were removed. Window thread; never fails.
int remove_symlinks(const QStringList& paths);

}  // namespace km::jobs
