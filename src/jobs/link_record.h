#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace km::jobs {

class LedgerAppender;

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

/// A line of a record that is not a link as the tool writes it (a hand edit, a damaged
/// file): never acted on, and kept as it stands when the record is written again.
struct RecordLine {
    qsizetype number = 0;  ///< from 1
    QByteArray text;
    friend bool operator==(const RecordLine&, const RecordLine&) = default;
};

/// Everything a record says: the history its mockup was made from (its file name), when the
/// record names it (records of earlier versions do not), its links, and its other lines.
struct RecordContent {
    std::optional<QString> history;
    QList<RecordedLink> links;
    QList<RecordLine> damaged;
};

/// One field of a record's line, escaped as record_text escapes it. Pure.
QByteArray escaped_record_field(const QString& field);

/// A field escaped so, read back; nothing when it holds an escape the record never writes.
/// Pure.
std::optional<QString> unescaped_record_field(QByteArrayView field);

/// The record's text: one line per link, folder, name and target separated by tabs, each
/// with backslash, tab, line feed and carriage return escaped ("\\", "\t", "\n", "\r"),
/// since file names may hold them. Pure.
QByteArray record_text(const QList<RecordedLink>& links);

/// The same, after a first line "#history", a tab and the history's escaped file name when
/// there is one, and with the damaged lines after the links. Pure.
QByteArray record_text(const RecordContent& content);

/// What a record's text says. A line that ends in a carriage return is read without it (the
/// record was given Windows line ends on its way), a last line cut short is passed over, and
/// any line that is not one the tool writes goes to `damaged`. Pure; never fails.
RecordContent read_record_text(const QByteArray& text);

/// What the record file at `path` says, or nothing when no file is there. Throws km::Error
/// naming the file when it cannot be read (no permission, not UTF-8, far too large). Any
/// thread.
std::optional<RecordContent> read_record_file(const QString& path);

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
void write_record(const QString& path, const RecordContent& content);

/// A record written while a run makes its links, each line on its way to the disk before the
/// link is made, so that a run cut short without its clean-up (a second Ctrl+C, a crash)
/// leaves every link it made listed. Each line is one appending write. The file is removed when the
/// journal is dropped, unless keep() was called.
class LinkJournal {
public:
    /// Starts the file at `path` anew with `opening` (the history's line, and the links of a
    /// run cut short that this run takes on), written before anything else. Throws km::Error
    /// naming `shown_as` (the file the DJ knows of, the mockup) when it cannot be made, or
    /// when a link stands there.
    LinkJournal(const QString& path, const QString& shown_as, const QByteArray& opening = {});
    ~LinkJournal();
    LinkJournal(const LinkJournal&) = delete;
    LinkJournal& operator=(const LinkJournal&) = delete;

    /// Lists a link about to be made, here and in the user's ledger. Throws km::Error when
    /// the line cannot be written.
    void add(const RecordedLink& link);

    /// Leaves the file when the journal is dropped: links it lists are still there.
    void keep() { m_keep = true; }

private:
    QString m_path;
    QString m_shown_as;
    std::unique_ptr<LedgerAppender> m_ledger;
    int m_fd = -1;
    bool m_keep = false;
};

}  // namespace km::jobs
