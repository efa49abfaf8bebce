#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace km::jobs {

/// The links of one generate run. Within a run a link name in a folder belongs to one audio
/// file: a name already given to another file, or taken by anything the tool may not
/// replace (a real file, a folder, the DJ's own link, the path of one of the playlist's
/// tracks), moves on to "Name (2).mp3", "Name (3).mp3", ... The run remembers the links it
/// made, so that a run that fails or is stopped can take them all back. Job thread only.
class RunLinks {
public:
    /// `track_files`: the paths that the keys of the playlist's tracks name.
    explicit RunLinks(QSet<QString> track_files);

    struct Placed {
        QString link_name;  ///< the link's file name in the folder, as on disk
        bool made = false;  ///< a link to the audio file stands there now
    };

    /// Finds the link name for `real_path` (in its folder) from `base` and `extension`,
    /// replaces a link of the tool's own that stands there, and makes the link when the audio
    /// file exists. The same file with the same base gets the same name and link again.
    /// Throws km::Error when an old link cannot be removed or the link cannot be made.
    Placed place(const QString& real_path, const QString& base, const QString& extension);

    /// Removes every link this run made that is still the link it made; returns how many.
    /// Never fails.
    int remove_made();

private:
    bool may_take(const QString& link_path) const;

    QSet<QString> m_track_files;
    /// Every link path given out, case-folded (macOS file systems ignore case).
    QSet<QString> m_claimed;
    /// What each audio file, base and ending was given, so repeats get the same link.
    QHash<QString, Placed> m_placed;
    /// Per folder, base and ending: the first number not yet known to be taken.
    QHash<QString, int> m_next_number;
    /// The links made, with the target each was made for.
    QList<std::pair<QString, QString>> m_made;
};

}  // namespace km::jobs
