/*
 * Opens the lock file, asks for the lock every 50 ms until it has it, then clears leftover
 * temporary files. The descriptor is the only state: while it is open the lock is held, and at -1
 * the object exists without a lock. The clearing must come last, because before the lock is held
 * those files may belong to a run that is still writing.
 */
#include "jobs/folder_lock.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "nml/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// How often a waiting run looks again, and whether it was asked to stop.
constexpr auto WAIT_STEP = std::chrono::milliseconds(50);

void remove_pending_files(const QString& folder)
{
    // Hidden is needed to list names that start with a dot. The pattern is only a first sieve; the
    // name check below decides what is deleted.
    const QDir dir(folder, u".mockup_*"_s, QDir::Name, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : dir.entryList()) {
        if (nml::is_pending_mockup_file_name(name)) {
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
        }
    }
}

}  // namespace

FolderLock::FolderLock(const QString& folder, const std::stop_token& stop, const LogFn& log)
{
    const QString path = QDir(folder).filePath(FOLDER_LOCK_NAME);
    // O_CLOEXEC matters for the lock too: a child process that inherited the descriptor would keep
    // the lock held after this object is gone.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (m_fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder that cannot be written: a lock file there still locks, and without one no
        // run can change anything there either.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0 && errno == ENOENT) {
            return;
        }
    }
    if (m_fd < 0) {
        throw Error(
            QCoreApplication::translate("km::jobs", "the History folder %1 cannot be written (%2).")
                .arg(folder, system_error_text(errno)));
    }
    bool said = false;
    // The lock is tried before `stop` is looked at, so a free folder is locked even when a stop
    // has already been asked.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // Kept before close(), which may change errno. The descriptor is closed by hand here
            // and on a stop, as the destructor does not run when the constructor throws.
            const int error = errno;
            ::close(m_fd);
            throw Error(QCoreApplication::translate("km::jobs",
                                                    "the History folder %1 cannot be locked (%2).")
                            .arg(folder, system_error_text(error)));
        }
        if (!said) {
            log(WAITING_FOR_FOLDER, LogTag::warn);
            said = true;
        }
        if (stop.stop_requested()) {
            ::close(m_fd);
            throw JobStopped{};
        }
        std::this_thread::sleep_for(WAIT_STEP);
    }
    remove_pending_files(folder);
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock
    }
}

}  // namespace km::jobs
