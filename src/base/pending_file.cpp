#include "base/pending_file.h"

#include "base/error.h"
#include "base/utf8_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km {

namespace {

// Far more links in a chain than any settings folder holds; a loop ends here.
constexpr int MAX_LINKS_FOLLOWED = 40;

QString not_written(const QString& path, const QString& why)
{
    return QCoreApplication::translate("km", "%1 could not be written (%2).")
        .arg(quoted_file_name(path), why);
}

// The system's reason when it gave one, else the fallback.
QString reason(int error, const QString& fallback)
{
    return error != 0 ? system_error_text(error) : fallback;
}

bool is_link(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QString link_refused(const QString& path)
{
    return QCoreApplication::translate(
               "km",
               "%1 is a link to another file, which this tool does not write through; it was "
               "left as it is. Remove the link, then try again.")
        .arg(quoted_file_name(path));
}

// The file a chain of links at `path` ends at, whether or not that file exists yet.
QString followed(const QString& path)
{
    QString current = path;
    for (int i = 0; i < MAX_LINKS_FOLLOWED && is_link(current); ++i) {
        current = QFileInfo(current).symLinkTarget();
    }
    return current;
}

}  // namespace

void refuse_link_at(const QString& path)
{
    if (is_link(path)) {
        throw Error(link_refused(path));
    }
}

PendingFile::PendingFile(const QString& path, const std::function<void(QIODevice&)>& fill,
                         AtLink at_link, FileAccess access)
    : m_path(path), m_at_link(at_link)
{
    if (is_link(path)) {
        if (at_link == AtLink::refuse) {
            throw Error(link_refused(path));
        }
        m_path = followed(path);
    }
    const QFileInfo place(m_path);
    const QString folder = place.absolutePath();

    // Made by open() with the usual permissions, so the umask applies as to any new file; a
    // private one is never readable by others, not even for a moment.
    const mode_t made_as = access == FileAccess::owner_only ? 0600 : 0666;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temporary =
            QDir(folder).filePath(u".%1.%2.tmp"_s.arg(place.fileName())
                                      .arg(QRandomGenerator::global()->generate64(), 0, 36));
        fd = ::open(QFile::encodeName(m_temporary).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, made_as);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        const int error = errno;
        m_temporary.clear();
        throw Error(
            not_written(path, reason(error, QCoreApplication::translate("km", "no place for it"))));
    }
    struct stat old {};
    if (access == FileAccess::owner_only) {
        ::fchmod(fd, 0600);  // the umask may have taken the owner's own bits
    } else if (::stat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }

    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    try {
        errno = 0;
        fill(file);
        // Every byte on the disk before the file can take the old one's place: a full disk
        // must never leave an empty or cut file where a good one stood.
        if (file.error() != QFileDevice::NoError || !file.flush() || ::fsync(fd) != 0) {
            throw Error(not_written(path, reason(errno, file.errorString())));
        }
    } catch (...) {
        file.close();
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
        throw;
    }
    file.close();
}

PendingFile::~PendingFile()
{
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
    }
}

void PendingFile::commit()
{
    if (m_at_link == AtLink::refuse && is_link(m_path)) {
        throw Error(link_refused(m_path));
    }
    // rename() replaces the entry at the place itself: it never writes through a link.
    if (std::rename(QFile::encodeName(m_temporary).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        throw Error(not_written(m_path, reason(errno, QCoreApplication::translate(
                                                          "km", "it could not take its place"))));
    }
    m_temporary.clear();
}

}  // namespace km
