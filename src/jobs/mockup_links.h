#pragma once

#include "jobs/link_record.h"

#include <QList>
#include <QString>

#include <optional>

namespace km::jobs {

/// The target of a symbolic link exactly as it was written, or nothing when `path` is not a
/// link (or cannot be read). Any thread; never fails.
std::optional<QString> link_target_as_written(const QString& path);

/// The links that a mockup on disk owns. Those its record lists, when there is a record,
/// also for a record whose mockup is gone. A mockup of an earlier version, without a record,
/// owns only what it can be shown to have made: the links that its own entries lead to whose
/// names are one of its sidecar's fake names (with a number, as " (2)") and whose targets, as
/// written, are files in the link's own folder; without a sidecar, none. `mockup_path` is
/// the mockup's path, whether or not the mockup is still there. Throws km::Error naming the
/// file when the record or the mockup cannot be read. Any thread.
QList<RecordedLink> links_of_mockup(const QString& mockup_path);

/// Why a recorded link is not one the tool could have made, in words; nothing when it could:
/// its name is a plain file name, and either its folder lies under the volume root (`root`),
/// spelled plainly, and it leads, by a plain absolute path, to a file in its own folder; or
/// its folder is a subfolder of the tool's folder of links (home_links_folder()), spelled
/// plainly, and it leads by a plain absolute path to a file under `root`. Pure but for
/// reading HOME.
std::optional<QString> untrusted_link(const RecordedLink& link, const QString& root);

/// What stands at a recorded link's place now.
struct LinkState {
    enum Kind {
        present,      ///< the link, leading exactly where recorded: the tool's to remove
        gone,         ///< its folder can be read, and the link is not there (or something
                      ///< else, the DJ's own, stands there now)
        unreachable,  ///< its folder cannot be read: a drive away, a folder missing, no
                      ///< permission; the link may still be there
        untrusted,    ///< the record's line is no link the tool could have made
    };
    Kind kind = gone;
    QString why;  ///< for unreachable and untrusted, in words naming the drive or folder
};

/// Looks at a recorded link's place, without following the link. Any thread; never fails.
LinkState link_state(const RecordedLink& link, const QString& root);

}  // namespace km::jobs
