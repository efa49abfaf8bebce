#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace km::jobs {

// Every mockup keeps, beside itself, a record of the links it made: the tool knows its links
// by that record, never by guessing from a playlist, so that a DJ's own links are never
// touched and each mockup keeps playing its own tracks whatever is generated after it.

/// One link beside an audio file: the folder it stands in, its file name there, and its
/// target exactly as written into the link.
struct RecordedLink {
    QString folder;
    QString name;
    QString target;

    /// The link's own path: folder, "/", name.
    QString path() const { return folder + u'/' + name; }

    friend bool operator==(const RecordedLink&, const RecordedLink&) = default;
};

/// The record's text: one line per link, folder, name and target separated by tabs, each
/// with backslash, tab, line feed and carriage return escaped ("\\", "\t", "\n", "\r"),
/// since file names may hold them. Pure.
QByteArray record_text(const QList<RecordedLink>& links);

/// The links of a record's text. A last line cut short (no line feed after it) lists a link
/// that was never made, and is passed over. Throws km::Error, naming the line, when a line
/// does not have three fields or holds an escape that the record never writes. Pure.
QList<RecordedLink> parse_record(const QByteArray& text);

/// The links of the record file at `path`, or nothing when no file is there. Throws
/// km::Error naming the file when it cannot be read or is damaged. Any thread.
std::optional<QList<RecordedLink>> read_record(const QString& path);

/// Writes the record file at `path`, whole or not at all, never through a link standing
/// there. Throws km::Error naming the file on failure. Any thread.
void write_record(const QString& path, const QList<RecordedLink>& links);

/// A record written while a run makes its links, each line on its way to the disk before the
/// link is made, so that a run cut short without its clean-up (a second Ctrl+C, a crash)
/// leaves every link it made listed. Each line is one appending write. The file is removed when the
/// journal is dropped, unless keep() was called.
class LinkJournal {
public:
    /// Starts the file at `path` anew. Throws km::Error naming `shown_as` (the file the DJ
    /// knows of, the mockup) when it cannot be made, or when a link stands there.
    LinkJournal(const QString& path, const QString& shown_as);
    ~LinkJournal();
    LinkJournal(const LinkJournal&) = delete;
    LinkJournal& operator=(const LinkJournal&) = delete;

    /// Lists a link about to be made. Throws km::Error when the line cannot be written.
    void add(const RecordedLink& link);

    /// Leaves the file when the journal is dropped: links it lists are still there.
    void keep() { m_keep = true; }

private:
    QString m_path;
    QString m_shown_as;
    int m_fd = -1;
    bool m_keep = false;
};

}  // namespace km::jobs
