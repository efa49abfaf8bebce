#include "jobs/symlink_sweep.h"

#include "jobs/own_links.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include <dirent.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A fresh QFileInfo asks the file system now, about the entry itself: a link counts
// whether its target is a file, a folder or missing.
bool is_symbolic_link(const QString& path)
{
    return QFileInfo(path).isSymbolicLink();
}

// The paths of the symbolic links in a folder, hidden ones included, in the order the file
// system lists them. QDir answers an unreadable folder with an empty list; a sweep must not
// take that for "no links", so this says nothing instead.
std::optional<QStringList> links_in(const QString& folder)
{
    struct CloseDir {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir) {
        return std::nullopt;
    }
    QStringList links;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                return std::nullopt;
            }
            return links;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        // The listing itself tells the entry's own type on most file systems, which spares
        // a status query per file in folders of thousands; only an untold type is asked.
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        const QString path = folder + u'/' + QFile::decodeName(entry->d_name);
        if (entry->d_type == DT_LNK || is_symbolic_link(path)) {
            links.append(path);
        }
    }
}

QStringList find_links(const QString& nml_path)
{
    const QString content = nml::read_history_file(nml_path);
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(content, 9999);
    const QSet<QString> track_files = track_file_paths(tracks);
    QSet<QString> listed;            // folders as the keys spell them
    QSet<QString> listed_canonical;  // the same folder spelled differently is listed once
    QStringList links;
    for (const nml::TrackRecord& track : tracks) {
        if (!nml::key_stays_on_volume(track.key)) {
            continue;
        }
        const QString path = nml::key_to_real_path(track.key);
        const qsizetype slash = path.lastIndexOf(u'/');
        // A key without a file name ("Music SSD" alone) names no music folder.
        if (slash == path.size() - 1 || listed.contains(path.first(slash))) {
            continue;
        }
        const QString folder = path.first(slash);
        // A folder that is missing now is not remembered: a later track asks again.
        const QFileInfo info(folder);
        const QString canonical = info.isDir() ? info.canonicalFilePath() : QString();
        if (canonical.isEmpty()) {
            continue;
        }
        listed.insert(folder);
        if (listed_canonical.contains(canonical)) {
            continue;
        }
        listed_canonical.insert(canonical);

        const std::optional<QStringList> found = links_in(folder);
        if (!found) {
            throw std::runtime_error("a music folder cannot be listed");
        }
        for (const QString& link : *found) {
            if (is_own_link(link, track_files)) {
                links.append(link);
            }
        }
    }
    return links;
}

}  // namespace

QStringList find_all_symlinks_in_nml_dirs(const QString& nml_path)
{
    try {
        return find_links(nml_path);
    } catch (...) {
        // Half a list would undercount what the cleanup then asks about; none is safer.
        return {};
    }
}

int remove_symlinks(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths) {
        // unlink() takes the link itself away and never follows it to its target.
        if (is_symbolic_link(path) && ::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace km::jobs
