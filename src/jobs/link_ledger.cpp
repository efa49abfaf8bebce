#include "jobs/link_ledger.h"

#include "base/error.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"
#include "jobs/home_links.h"
#include "jobs/mockup_links.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSet>

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A ledger of many thousand links is far below this.
constexpr qint64 MAX_LEDGER_BYTES = 256 * 1024 * 1024;

QString ledger_folder()
{
#ifdef Q_OS_MACOS
    return QDir::homePath() + u"/Library/Application Support/kestrine-mockup"_s;
#else
    // The XDG convention: a relative XDG_STATE_HOME is to be ignored.
    const QString state_home = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state_home)
                             ? state_home
                             : QDir(QDir::homePath()).filePath(u".local/state"_s);
    return QDir(base).filePath(u"kestrine-mockup"_s);
#endif
}

QString key_of(const RecordedLink& link)
{
    return link.path() + u'\n' + link.target;
}

QByteArray entry_line(const QString& mockup_path, const RecordedLink& link)
{
    return escaped_record_field(mockup_path) + '\t' + record_text({link});
}

// The ledger's lock file, its folder made when needed.
int open_lock_file()
{
    const QString folder = ledger_folder();
    if (!QDir().mkpath(folder)) {
        throw Error(
            QCoreApplication::translate(
                "km::jobs", "the folder %1 for the list of the tool's links cannot be made.")
                .arg(folder));
    }
    const int fd = ::open(QFile::encodeName(folder + u"/links.lock"_s).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw Error(QCoreApplication::translate(
                        "km::jobs", "the list of the tool's links in %1 cannot be written (%2).")
                        .arg(folder, system_error_text(errno)));
    }
    return fd;
}

void lock_exclusively(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Whether the file open at `fd` has been removed or replaced by another of its name.
bool is_gone(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) != 0 || info.st_nlink == 0;
}

int open_ledger_for_lines()
{
    return ::open(QFile::encodeName(ledger_path()).constData(),
                  O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The ledger's lock, held while the file changes, released when the holder ends.
class LedgerLock {
public:
    LedgerLock() : m_fd(open_lock_file()) { lock_exclusively(m_fd); }
    ~LedgerLock() { ::close(m_fd); }
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;

private:
    int m_fd = -1;
};

QByteArray read_ledger_bytes()
{
    const QString path = ledger_path();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return {};
    }
    return read_utf8_bytes(path, MAX_LEDGER_BYTES);
}

QList<LedgerEntry> read_entries()
{
    return read_ledger_text(read_ledger_bytes());
}

// The mockup's and the target's fields of a ledger line that reads back as the very bytes
// entry_line would write for it: four fields, none empty, every backslash one of the four
// escapes, no carriage return. Nothing for any other line, which must be read whole.
std::optional<std::pair<QByteArrayView, QByteArrayView>> plain_line_fields(QByteArrayView line)
{
    qsizetype tabs[3] = {};
    int count = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (next != '\\' && next != 't' && next != 'n' && next != 'r') {
                return std::nullopt;
            }
            ++i;
        } else if (c == '\t') {
            if (count == 3) {
                return std::nullopt;
            }
            tabs[count++] = i;
        } else if (c == '\r') {
            return std::nullopt;
        }
    }
    if (count != 3 || tabs[0] == 0 || tabs[1] == tabs[0] + 1 || tabs[2] == tabs[1] + 1 ||
        tabs[2] == line.size() - 1) {
        return std::nullopt;
    }
    return std::pair{line.first(tabs[0]), line.sliced(tabs[2] + 1)};
}

void write_entries(const QList<LedgerEntry>& entries)
{
    write_file_atomically(ledger_path(),
                          [&entries](QIODevice& file) { file.write(ledger_text(entries)); });
}

// Whether nothing of a mockup is there any more, in a folder that can be looked at.
bool mockup_is_gone(const QString& mockup_path)
{
    const auto there = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    return QFileInfo(QFileInfo(mockup_path).path()).isDir() && !there(mockup_path) &&
           !there(nml::record_path(mockup_path)) &&
           !there(nml::unfinished_record_path(mockup_path));
}

}  // namespace

QByteArray ledger_text(const QList<LedgerEntry>& entries)
{
    QByteArray text;
    for (const LedgerEntry& entry : entries) {
        text += entry_line(entry.mockup_path, entry.link);
    }
    return text;
}

QList<LedgerEntry> read_ledger_text(const QByteArray& text)
{
    QList<LedgerEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            continue;
        }
        const std::optional<QString> mockup = unescaped_record_field(line.first(tab));
        const RecordContent content = read_record_text(line.sliced(tab + 1) + '\n');
        // A damaged line is dropped: the ledger is the tool's own, and the records hold the
        // same links.
        if (mockup && content.links.size() == 1 && content.damaged.isEmpty()) {
            entries.append({*mockup, content.links.first()});
        }
    }
    return entries;
}

QString ledger_path()
{
    return ledger_folder() + u"/links.tsv"_s;
}

LedgerAppender::LedgerAppender(const QString& mockup_path)
    : m_line_start(escaped_record_field(mockup_path) + '\t')
{
    // Made here, so that a folder or a file that cannot be made fails the run before any link.
    m_lock_fd = open_lock_file();
    lock_exclusively(m_lock_fd);
    try {
        refuse_link_at(ledger_path());
    } catch (...) {
        ::close(m_lock_fd);  // which lets the lock go
        throw;
    }
    m_ledger_fd = open_ledger_for_lines();
    const int error = errno;
    ::flock(m_lock_fd, LOCK_UN);
    if (m_ledger_fd < 0) {
        ::close(m_lock_fd);
        throw Error(QCoreApplication::translate(
                        "km::jobs", "the list of the tool's links %1 cannot be written (%2).")
                        .arg(ledger_path(), system_error_text(error)));
    }
}

LedgerAppender::~LedgerAppender()
{
    ::close(m_ledger_fd);
    ::close(m_lock_fd);
}

void LedgerAppender::add(const RecordedLink& link)
{
    add_record_line(record_text({link}));
}

void LedgerAppender::add_record_line(QByteArrayView record_line)
{
    // Both files stay open for the run; under the lock, one that another run wrote whole in a
    // new file meanwhile, or that was deleted, is opened anew.
    lock_exclusively(m_lock_fd);
    if (is_gone(m_lock_fd)) {
        ::flock(m_lock_fd, LOCK_UN);
        ::close(m_lock_fd);
        m_lock_fd = -1;
        m_lock_fd = open_lock_file();
        lock_exclusively(m_lock_fd);
    }
    if (is_gone(m_ledger_fd)) {
        ::close(m_ledger_fd);
        m_ledger_fd = open_ledger_for_lines();
    }
    QByteArray line = m_line_start;
    line += record_line;
    const bool written = m_ledger_fd >= 0 && ::write(m_ledger_fd, line.constData(),
                                                     size_t(line.size())) == ssize_t(line.size());
    const int error = errno;
    ::flock(m_lock_fd, LOCK_UN);
    if (!written) {
        throw Error(QCoreApplication::translate(
                        "km::jobs", "the list of the tool's links %1 cannot be written (%2).")
                        .arg(ledger_path(), system_error_text(error)));
    }
}

void settle_in_ledger(const QString& mockup_path, const QList<RecordedLink>& listed,
                      const QList<RecordedLink>& done_with, const QStringList& replaced)
{
    const LedgerLock lock;
    QSet<QString> mockups(replaced.cbegin(), replaced.cend());
    mockups.insert(mockup_path);
    QSet<QString> settled;
    for (const QList<RecordedLink>* links : {&listed, &done_with}) {
        for (const RecordedLink& link : *links) {
            settled.insert(key_of(link));
        }
    }
    // The ledger holds the links of every mockup of every folder, and a month of runs
    // settles in it one after another: a line is read whole only where its mockup's or its
    // target's bytes are those of one settled here, else kept as it stands. The escapes are
    // one to one, so the bytes tell what the fields would.
    QSet<QByteArray> mockup_fields;
    for (const QString& mockup : std::as_const(mockups)) {
        mockup_fields.insert(escaped_record_field(mockup));
    }
    QSet<QByteArray> target_fields;
    for (const QList<RecordedLink>* links : {&listed, &done_with}) {
        for (const RecordedLink& link : *links) {
            target_fields.insert(escaped_record_field(link.target));
        }
    }
    const QByteArray before = read_ledger_bytes();
    QByteArray text;
    text.reserve(before.size() + listed.size() * 256);
    for (qsizetype start = 0, end = 0; start < before.size(); start = end + 1) {
        end = before.indexOf('\n', start);
        if (end < 0) {
            end = before.size();
        }
        const QByteArrayView line = QByteArrayView(before).sliced(start, end - start);
        if (line.isEmpty()) {
            continue;
        }
        if (const auto fields = plain_line_fields(line)) {
            if (mockup_fields.contains(fields->first.toByteArray())) {
                continue;
            }
            if (!target_fields.contains(fields->second.toByteArray())) {
                text += line;
                text += '\n';
                continue;
            }
        }
        for (const LedgerEntry& entry : read_ledger_text(line.toByteArray())) {
            if (!settled.contains(key_of(entry.link)) && !mockups.contains(entry.mockup_path)) {
                text += entry_line(entry.mockup_path, entry.link);
            }
        }
    }
    for (const RecordedLink& link : listed) {
        text += entry_line(mockup_path, link);
    }
    write_file_atomically(ledger_path(), [&text](QIODevice& file) { file.write(text); });
}

void forget_in_ledger(const QList<RecordedLink>& removed)
{
    if (removed.isEmpty() || !QFileInfo::exists(ledger_path())) {
        return;
    }
    const LedgerLock lock;
    QSet<QString> gone;
    for (const RecordedLink& link : removed) {
        gone.insert(key_of(link));
    }
    QList<LedgerEntry> entries = read_entries();
    const qsizetype before = entries.size();
    entries.removeIf(
        [&gone](const LedgerEntry& entry) { return gone.contains(key_of(entry.link)); });
    if (entries.size() != before) {
        write_entries(entries);
    }
}

QList<LedgerEntry> find_lost_links()
{
    const QString root = nml::volume_root();
    QList<LedgerEntry> lost;
    QList<RecordedLink> gone;
    {
        const LedgerLock lock;
        // A mockup's many links are looked up once.
        QHash<QString, bool> gone_mockups;
        for (const LedgerEntry& entry : read_entries()) {
            auto known = gone_mockups.constFind(entry.mockup_path);
            if (known == gone_mockups.cend()) {
                known = gone_mockups.insert(entry.mockup_path, mockup_is_gone(entry.mockup_path));
            }
            if (!*known) {
                continue;
            }
            if (link_state(entry.link, root).kind == LinkState::gone) {
                gone.append(entry.link);
            } else {
                lost.append(entry);
            }
        }
    }
    forget_in_ledger(gone);
    return lost;
}

LostOutcome remove_lost_links(const QList<LedgerEntry>& lost)
{
    const QString root = nml::volume_root();
    LostOutcome outcome;
    QList<RecordedLink> removed;
    for (const LedgerEntry& entry : lost) {
        const LinkState state = link_state(entry.link, root);
        if (state.kind == LinkState::gone) {
            removed.append(entry.link);
        } else if (state.kind == LinkState::present &&
                   ::unlink(QFile::encodeName(entry.link.path()).constData()) == 0) {
            ++outcome.removed;
            removed.append(entry.link);
        } else {
            outcome.problems.append(
                state.kind == LinkState::present
                    ? QCoreApplication::translate("km::jobs",
                                                  "the link %1 in %2 could not be removed (%3).")
                          .arg(quoted_file_name(entry.link.path()), entry.link.folder,
                               system_error_text(errno))
                    : state.why + u'.');
        }
    }
    remove_emptied_home_folders(removed);
    try {
        forget_in_ledger(removed);
    } catch (const std::exception& error) {
        outcome.problems.append(error_text(error));
    }
    return outcome;
}

}  // namespace km::jobs
