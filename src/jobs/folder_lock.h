#pragma once

#include "base/log.h"

#include <QString>

#include <stop_token>

namespace km::jobs {

/// The name of the lock file that runs share in a History folder.
inline const QString FOLDER_LOCK_NAME = QStringLiteral(".kestrine-mockup.lock");

/// What a run says while another run holds the folder.
inline const QString WAITING_FOR_FOLDER = QStringLiteral("waiting for another run on this folder…");

/// One run at a time per History folder: holds an advisory lock (flock) of a lock file in
/// the folder for as long as it lives, which the system releases however the process ends.
/// Once it holds the lock, it removes the temporary files that a run killed while writing
/// left there (".mockup_….tmp"): no run is writing any now. One thread.
class FolderLock {
public:
    /// Takes the lock of `folder`, waiting while another run holds it: then `log` says
    /// WAITING_FOR_FOLDER once, and `stop` ends the wait (JobStopped). Throws km::Error in
    /// words when the lock file cannot be made (a folder that cannot be written).
    FolderLock(const QString& folder, const std::stop_token& stop, const LogFn& log);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace km::jobs
