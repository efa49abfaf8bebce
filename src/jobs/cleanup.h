#pragma once

#include <QString>
#include <QStringList>

namespace km::jobs {

/// What cleaning up after one history playlist removes.
struct CleanupTargets {
    QStringList links;         ///< the tool's links in the playlist's music folders
    QStringList mockup_files;  ///< "mockup_*.nml" and "*.fakenames.txt" beside the playlist
};

/// Collects, and removes nothing of, what a cleanup after `nml_path` would remove: the links
/// that find_all_symlinks_in_nml_dirs finds and the mockup and sidecar files of the playlist's
/// folder, each path once. What cannot be listed is left out. Never fails.
CleanupTargets find_cleanup_targets(const QString& nml_path);

/// The files that delete_mockup_files deleted, and those it could not.
struct DeletedFiles {
    QStringList deleted;
    QStringList failed;
};

/// Deletes each of `files` that is still there (a link is deleted itself, never its target);
/// one that is gone already appears in neither list. Never fails.
DeletedFiles delete_mockup_files(const QStringList& files);

}  // namespace km::jobs
