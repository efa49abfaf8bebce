/*
 * Turns lists of links into the tab-separated text of a record and back, and keeps such a file
 * growing while a run makes its links. Writing and reading meet in one escaping: a raw tab or line
 * feed in the text is a separator, since those inside a field are written as two characters.
 * Reading has one parser, read_record_text, which sets damaged lines aside; parse_record and
 * read_record build on it and refuse a record that has any. The journal appends lines of the same
 * form, so what a cut run leaves behind can be read by the same parser.
 */
#include "jobs/link_record.h"

#include "base/error.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"
#include "jobs/link_ledger.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A record of many thousand links is far below this; a larger file is no record of ours.
constexpr qint64 MAX_RECORD_BYTES = 64 * 1024 * 1024;

// The first line of a record that names the history: no link's folder starts with "#".
constexpr QByteArrayView HISTORY_LINE = "#history";

// Works on the UTF-8 bytes, which is sound because the bytes of a multi-byte character are all
// 0x80 or above and so never equal one of the four escaped here. A name of a, tab, b comes out as
// four bytes: a, backslash, t, b.
void append_escaped(QByteArray& out, const QString& field)
{
    const QByteArray bytes = field.toUtf8();
    // Most fields hold nothing to escape: they go in whole.
    if (std::none_of(bytes.begin(), bytes.end(),
                     [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; })) {
        out += bytes;
        return;
    }
    for (const char c : bytes) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// Undoes append_escaped, and gives nothing for a backslash at the very end or before any character
// other than the four it writes.
std::optional<QString> unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Stepping on here consumes the escaped character too, so that two backslashes and a "t"
        // read as one backslash and a "t", not as a backslash and a tab.
        if (++i == field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

}  // namespace

QByteArray escaped_record_field(const QString& field)
{
    QByteArray out;
    append_escaped(out, field);
    return out;
}

std::optional<QString> unescaped_record_field(QByteArrayView field)
{
    return unescaped(field);
}

QByteArray record_text(const QList<RecordedLink>& links)
{
    QByteArray text;
    for (const RecordedLink& link : links) {
        append_escaped(text, link.folder);
        text += '\t';
        append_escaped(text, link.name);
        text += '\t';
        append_escaped(text, link.target);
        text += '\n';
    }
    return text;
}

QByteArray record_text(const RecordContent& content)
{
    QByteArray text;
    if (content.history) {
        text += HISTORY_LINE;
        text += '\t';
        append_escaped(text, *content.history);
        text += '\n';
    }
    // The links follow the history's line, as the reader takes a history only from the first line
    // that is not empty.
    text += record_text(content.links);
    for (const RecordLine& line : content.damaged) {
        text += line.text;
        text += '\n';
    }
    return text;
}

RecordContent read_record_text(const QByteArray& text)
{
    RecordContent content;
    QList<QByteArray> lines = text.split('\n');
    // "a\nb\n" splits into "a", "b" and an empty piece, "a\nb" into "a" and "b": dropping the last
    // piece loses nothing of the first and the unfinished "b" of the second. Empty text still
    // splits into one piece, so there is one to remove.
    lines.removeLast();  // empty after a whole last line; cut short otherwise
    qsizetype number = 0;
    bool first = true;  // the history's line comes before any other that holds anything
    for (QByteArray line : lines) {
        // Empty lines count too, so the number matches the line an editor shows.
        ++number;
        // A damaged line is kept as it stood, its carriage return included, so that writing
        // the record again leaves it exactly so.
        const QByteArray as_written = line;
        // The record escapes every carriage return of its own: one at the end came with
        // Windows line ends.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        // The first line that holds anything uses up the chance, whatever it is; a two-field
        // history line further down counts as damaged.
        const bool at_first = std::exchange(first, false);
        if (at_first && fields.size() == 2 && fields[0] == HISTORY_LINE) {
            // A history that is empty or badly escaped falls through to the checks below, where
            // its two fields make it a damaged line.
            if (std::optional<QString> history = unescaped(fields[1]);
                history && !history->isEmpty()) {
                content.history = *std::move(history);
                continue;
            }
        }
        std::optional<QString> folder, name, target;
        if (fields.size() == 3) {
            folder = unescaped(fields[0]);
            name = unescaped(fields[1]);
            target = unescaped(fields[2]);
        }
        if (!folder || !name || !target || folder->isEmpty() || name->isEmpty() ||
            target->isEmpty()) {
            content.damaged.append({number, as_written});
            continue;
        }
        content.links.append({*folder, *name, *target});
    }
    return content;
}

QList<RecordedLink> parse_record(const QByteArray& text)
{
    const RecordContent content = read_record_text(text);
    if (!content.damaged.isEmpty()) {
        throw Error(QCoreApplication::translate("km::jobs", "line %1 is damaged")
                        .arg(content.damaged.first().number));
    }
    return content.links;
}

std::optional<RecordContent> read_record_file(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false for one that leads nowhere; asking for the link as well
    // keeps that from passing as no record at all.
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    try {
        return read_record_text(read_utf8_bytes(path, MAX_RECORD_BYTES));
    } catch (const Error& error) {
        throw Error(
            QCoreApplication::translate("km::jobs", "the record of links %1 cannot be read (%2).")
                .arg(quoted_file_name(path), error_text(error)));
    }
}

std::optional<QList<RecordedLink>> read_record(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    // Read outside the try, so that a failure to read keeps its own message and only a damaged
    // line is reported as damage.
    const QByteArray bytes = read_utf8_bytes(path, MAX_RECORD_BYTES);
    try {
        return parse_record(bytes);
    } catch (const Error& error) {
        throw Error(
            QCoreApplication::translate("km::jobs", "the record of links %1 is damaged (%2).")
                .arg(quoted_file_name(path), error_text(error)));
    }
}

void write_record(const QString& path, const QList<RecordedLink>& links)
{
    write_file_atomically(path, [&links](QIODevice& file) { file.write(record_text(links)); });
}

void write_record(const QString& path, const RecordContent& content)
{
    write_file_atomically(path, [&content](QIODevice& file) { file.write(record_text(content)); });
}

LinkJournal::LinkJournal(const QString& path, const QString& shown_as, const QByteArray& opening)
    : m_path(path), m_shown_as(shown_as), m_ledger(std::make_unique<LedgerAppender>(shown_as))
{
    refuse_link_at(path);
    const QFileInfo earlier(path);
    if (earlier.exists()) {
        // Whole or not at all: the journal of a run cut short, whose links `opening` takes
        // on, is only replaced once they are listed anew.
        write_file_atomically(path, [&opening](QIODevice& file) { file.write(opening); });
    }
    // O_NOFOLLOW refuses a link put there since the check above, and O_APPEND places each line at
    // the end, after the opening.
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    const bool opened = m_fd >= 0;
    // The opening is written here only when no file stood there before; otherwise the replacement
    // above already holds it.
    if (!opened ||
        (!earlier.exists() &&
         ::write(m_fd, opening.constData(), size_t(opening.size())) != ssize_t(opening.size()))) {
        // Taken at once, since close and unlink may change errno.
        const int error = errno;
        // The destructor does not run for a constructor that throws, so the descriptor and the new
        // file are cleared away here.
        if (opened) {
            ::close(m_fd);
            m_fd = -1;
            ::unlink(QFile::encodeName(path).constData());
        }
        throw Error(QCoreApplication::translate("km::jobs", "%1 could not be written (%2).")
                        .arg(quoted_file_name(shown_as), system_error_text(error)));
    }
}

LinkJournal::~LinkJournal()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        if (!m_keep) {
            ::unlink(QFile::encodeName(m_path).constData());
        }
    }
}

void LinkJournal::add(const RecordedLink& link)
{
    // One write of a whole line with O_APPEND, so that a cut run leaves no line half written.
    const QByteArray line = record_text({link});
    // The ledger comes first: if it throws, the journal gets no line for this link.
    m_ledger->add_record_line(line);
    if (::write(m_fd, line.constData(), size_t(line.size())) != ssize_t(line.size())) {
        throw Error(QCoreApplication::translate("km::jobs", "%1 could not be written (%2).")
                        .arg(quoted_file_name(m_shown_as), system_error_text(errno)));
    }
}

}  // namespace km::jobs
