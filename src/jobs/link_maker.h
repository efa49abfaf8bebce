#pragma once

#include <QString>

namespace km::jobs {

/// The environment variable, set only by tests, that makes link creation fail as a drive
/// that cannot hold links would: lines of an error's name (ENOSYS, EPERM, EOPNOTSUPP, EROFS,
/// EACCES, EIO), a colon and a folder; every link made in that folder or below it then fails
/// with that error. Unset, links are made as the system makes them.
inline const QString LINK_ERRORS_VARIABLE = QStringLiteral("KESTRINE_MOCKUP_TEST_LINK_ERRORS");

/// Makes a symbolic link at `link` that leads to `target`, written as given. Gives 0, or
/// the error number why it could not be made. Any thread.
int make_symbolic_link(const QString& target, const QString& link);

/// Whether an error of link creation says that the drive holds no links at all (exFAT,
/// FAT32, a share or a drive that is read-only), rather than that this one link failed.
/// Pure.
bool cannot_hold_links(int error);

}  // namespace km::jobs
