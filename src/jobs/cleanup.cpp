#include "jobs/cleanup.h"

#include "jobs/symlink_sweep.h"
#include "nml/file_names.h"

#include <QFile>
#include <QFileInfo>

namespace km::jobs {

CleanupTargets find_cleanup_targets(const QString& nml_path)
{
    const QString folder = QFileInfo(nml_path).path();
    // No name matches both patterns: one ends in ".nml", the other in ".txt".
    return {find_all_symlinks_in_nml_dirs(nml_path),
            nml::mockup_files_in(folder) + nml::sidecar_files_in(folder)};
}

DeletedFiles delete_mockup_files(const QStringList& files)
{
    DeletedFiles result;
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        (QFile::remove(path) ? result.deleted : result.failed).append(path);
    }
    return result;
}

}  // namespace km::jobs
