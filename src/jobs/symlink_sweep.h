#pragma once

#include <QString>
#include <QStringList>

namespace km::jobs {

/// The links that a cleanup after a history playlist removes (see find_cleanup_targets): those
/// that the mockups in its folder recorded when they made them and that still lead where
/// recorded. The DJ's own links are never among them. Never fails; any thread.
QStringList find_all_symlinks_in_nml_dirs(const QString& nml_path);

/// Removes each path that is a symbolic link at this moment, the link itself and never its
/// target; anything else, or a path whose removal fails, is passed over. Returns how many
/// were removed. Never fails; any thread.
int remove_symlinks(const QStringList& paths);

}  // namespace km::jobs
