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

/// Whether a link still stands where its record says, leading where it says: true when it
/// does, false when it is gone or something else stands there now (the DJ's own, say).
/// Throws km::Error saying where and why when that cannot be looked at (a folder without
/// permission). Any thread.
bool still_recorded(const RecordedLink& link);

}  // namespace km::jobs
