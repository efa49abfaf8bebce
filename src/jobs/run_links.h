#pragma once

#include "base/error.h"
#include "jobs/link_record.h"
#include "jobs/track_files.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace km::jobs {

/// The links of the mockup that a run replaces, by their paths, each with its target as
/// written: the only links a run may take over rather than make.
using ReplacedLinks = QHash<QString, QString>;

/// Thrown when a folder's drive cannot hold links at all (see cannot_hold_links): the run
/// then links that drive's tracks from elsewhere.
class LinksNotHeld : public Error {
public:
    LinksNotHeld(const QString& text, int error) : Error(text), m_error(error) {}
    int error() const { return m_error; }

private:
    int m_error = 0;
};

/// The links of one generate run. A link is never repointed and nothing is ever replaced:
/// a name in a folder where anything stands already (a file, a folder, any link, whoever made
/// it, or the path of one of the playlist's tracks) is taken, and the name moves on to
/// "Name (2).mp3", "Name (3).mp3", ... The one exception is a link of the mockup this run
/// replaces that already leads to the same audio file by the same path: the run takes it
/// over as it stands. Within a run a link name in a folder belongs to one audio file. A
/// folder is one folder however the keys spell it (the caller gives its real path, folded),
/// and names in it compare as a Mac's disk compares them. The run remembers the links it
/// made, so that a run that fails or is stopped can take them all back. One thread at a time.
class RunLinks {
public:
    /// `track_files`: the paths that the keys of the playlist's tracks name; `replaced`: the
    /// links of the mockup the run replaces; `journal`: where each link is listed before it is
    /// made, or none for a dry run, which only works out each name and makes nothing (a link
    /// it would make counts as made). All must outlive this.
    RunLinks(const TrackFiles& track_files, const ReplacedLinks& replaced, LinkJournal* journal);

    struct Placed {
        QString link_name;        ///< the link's file name in the folder, as on disk
        bool made = false;        ///< a link to the audio file stands there now
        bool taken_over = false;  ///< it is the replaced mockup's, kept as it stood
        /// Where the link stands and what it leads to, as written: a folder reached by two
        /// spellings holds the link under the spelling it was made by.
        QString folder;
        QString target;
    };

    /// Finds the link name for `real_path` in `folder` (which is `folder_key` as the disk
    /// sees it: the audio file's own folder, or the folder of links on the computer's drive)
    /// from `base` and `extension`, and makes the link when the audio file exists. The same
    /// file with the same base gets the same name and link again. Throws LinksNotHeld when the
    /// folder's drive cannot hold links, having given out no name there, and km::Error when
    /// the link cannot be made for another reason.
    Placed place(const QString& real_path, const QString& folder, const QString& folder_key,
                 const QString& base, const QString& extension);

    /// How many links this run made (none it took over).
    qsizetype made_count() const { return qsizetype(m_made.size()); }

    /// Removes every link this run made (none it took over) that is still the link it made,
    /// calling `each` after each one; returns how many. Never fails.
    int remove_made(const std::function<void()>& each = {});

private:
    // A link name given out in a folder, and to which audio file.
    struct Claim {
        QString owner;
        Placed placed;
    };
    struct Folder {
        QHash<QString, Claim> claims;  ///< by folded name
        /// Only for names that had to take a number: where to go on counting, and what each
        /// file was given, so a folder of many tracks with one name costs a step per track.
        QHash<QString, int> next_number;
        QHash<QString, QString> numbered;  ///< owner + "\n" + base + extension -> link name
    };
    struct Audio {
        QString path;   ///< as the key names it
        QString owner;  ///< what tells the file apart, also when spelled another way
        bool exists = false;
    };

    // Places the link at `name` when the place allows; nothing when the name is taken.
    std::optional<Placed> try_take(Folder& folder, const QString& folder_path, const QString& name,
                                   const Audio& audio);

    const TrackFiles& m_track_files;
    const ReplacedLinks& m_replaced;
    LinkJournal* m_journal;                           ///< none on a dry run
    QHash<QString, Folder> m_folders;                 ///< by folder key
    std::vector<std::pair<QString, QString>> m_made;  ///< link path and target, in order
};

}  // namespace km::jobs
