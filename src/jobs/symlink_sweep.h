#pragma once

#include <QString>
#include <QStringList>

namespace km::jobs {

/// Every symbolic link in the music folders of a history playlist file (the folders that
/// hold its tracks' audio files), whoever made it and wherever it points, broken ones
/// included, as "folder/name" in the order first met. Each folder is listed once and not
/// descended into; folders that do not exist, and those of keys that would climb out of
/// their volume, are passed over. Any failure (playlist missing, unreadable or not UTF-8, a
/// folder that cannot be listed) gives an empty list. Window thread; never fails.
QStringList find_all_symlinks_in_nml_dirs(const QString& nml_path);

/// Removes each path that is a symbolic link at this moment, the link itself and never its
/// target; anything else, or a path whose removal fails, is passed over. Returns how many
/// were removed. Window thread; never fails.
int remove_symlinks(const QStringList& paths);

}  // namespace km::jobs
