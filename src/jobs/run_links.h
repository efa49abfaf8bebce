#pragma once

#include "jobs/own_links.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace km::jobs {

/// The links of one generate run. Within a run a link name in a folder belongs to one audio
/// file: a name already given to another file, or taken by anything the tool may not
/// replace (a real file, a folder, the DJ's own link, the path of one of the playlist's
/// tracks), moves on to "Name (2).mp3", "Name (3).mp3", ... The run remembers the links it
/// made, so that a run that fails or is stopped can take them all back. Each place costs one
/// look at the link's place, one at the audio file and the link itself. One thread at a time.
class RunLinks {
public:
    /// `track_files`: the paths that the keys of the playlist's tracks name; must outlive this.
    explicit RunLinks(const TrackFiles& track_files);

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
    // A link name given out in a folder, and to which of its files.
    struct Claim {
        QString link_name;
        QString owner;  ///< the audio file's name in the folder
        bool made = false;
    };

public:
    // Names compare as the file systems of a Mac do: letter case ignored.
    struct FoldedName {
        QString name;
        friend bool operator==(const FoldedName& a, const FoldedName& b)
        {
            return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const FoldedName& key, size_t seed = 0)
        {
            return folded_hash(key.name, seed);
        }
        // Folds each character as it goes, so that no folded copy of the name is made.
        static size_t folded_hash(QStringView name, size_t seed);
    };

private:
    struct Folder {
        QHash<FoldedName, Claim> claims;
        /// Only for names that had to take a number: where to go on counting, and what each
        /// file was given, so a folder of many tracks with one name costs a step per track.
        QHash<FoldedName, int> next_number;
        QHash<QString, QString> numbered;  ///< owner + "\n" + base + extension -> link name
    };

    // Whether nothing stands at the path, or only a link of the tool's own.
    bool may_take(const QString& link_path, const QByteArray& native_link, bool& old_link) const;
    // A place looked at for a link: its path, as the system writes it, and whether a link
    // of the tool's own stands there.
    struct Candidate {
        QString path;
        QByteArray native;
        bool old_link = false;
    };
    Placed take(Folder& folder, const QString& folder_path, const QString& link_name,
                const QString& owner, const QString& real_path, const Candidate& candidate);

    const TrackFiles& m_track_files;
    QHash<QString, Folder> m_folders;
    std::vector<std::pair<QString, QString>> m_made;  ///< folder and link name, in order
};

}  // namespace km::jobs
