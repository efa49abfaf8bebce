/*
 * Recognises the tool's links by comparing a link's raw target text with the paths that a
 * playlist's keys name, so a link still counts once its audio file is gone.
 */
#include "jobs/own_links.h"

#include <QFile>

#include <climits>
#include <optional>

#include <unistd.h>

namespace km::jobs {

QSet<QString> track_file_paths(const QList<nml::TrackRecord>& tracks)
{
    QSet<QString> paths;
    paths.reserve(tracks.size());
    for (const nml::TrackRecord& track : tracks) {
        if (nml::key_stays_on_volume(track.key)) {
            paths.insert(nml::key_to_real_path(track.key));
        }
    }
    return paths;
}

std::optional<QString> link_target_as_written(const QString& path)
{
    // QFileInfo makes a relative target absolute; ownership needs the target as written.
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink neither ends the text with a null nor reports truncation, so a result that fills
    // the buffer may be cut short and counts as unreadable.
    if (size < 0 || size == ssize_t(sizeof target)) {
        return std::nullopt;
    }
    return QFile::decodeName(QByteArray(target, size));
}

bool is_own_link(const QString& path, const QSet<QString>& track_files)
{
    // A track's own file may itself be a link to another track's file.
    if (track_files.contains(path)) {
        return false;
    }
    const std::optional<QString> target = link_target_as_written(path);
    return target && track_files.contains(*target);
}

}  // namespace km::jobs
