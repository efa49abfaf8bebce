#include "jobs/symlink_sweep.h"

#include "jobs/cleanup.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace km::jobs {

QStringList find_all_symlinks_in_nml_dirs(const QString& nml_path)
{
    return find_cleanup_targets(nml_path).links;
}

int remove_symlinks(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths) {
        // unlink() takes the link itself away and never follows it to its target.
        if (QFileInfo(path).isSymbolicLink() &&
            ::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace km::jobs
