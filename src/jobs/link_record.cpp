#include "jobs/link_record.h"

#include "base/error.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A record of many thousand links is far below this; a larger file is no record of ours.
constexpr qint64 MAX_RECORD_BYTES = 64 * 1024 * 1024;

void append_escaped(QByteArray& out, const QString& field)
{
    for (const char c : field.toUtf8()) {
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

std::optional<QString> unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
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

QList<RecordedLink> parse_record(const QByteArray& text)
{
    QList<RecordedLink> links;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // empty after a whole last line; cut short otherwise
    qsizetype number = 0;
    for (const QByteArray& line : lines) {
        ++number;
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        std::optional<QString> folder, name, target;
        if (fields.size() == 3) {
            folder = unescaped(fields[0]);
            name = unescaped(fields[1]);
            target = unescaped(fields[2]);
        }
        if (!folder || !name || !target || folder->isEmpty() || name->isEmpty() ||
            target->isEmpty()) {
            throw Error(u"line %1 is damaged"_s.arg(number));
        }
        links.append({*folder, *name, *target});
    }
    return links;
}

std::optional<QList<RecordedLink>> read_record(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    const QByteArray bytes = read_utf8_bytes(path, MAX_RECORD_BYTES);
    try {
        return parse_record(bytes);
    } catch (const Error& error) {
        throw Error(u"the record of links %1 is damaged (%2)."_s.arg(quoted_file_name(path),
                                                                     error_text(error)));
    }
}

void write_record(const QString& path, const QList<RecordedLink>& links)
{
    write_file_atomically(path, [&links](QIODevice& file) { file.write(record_text(links)); });
}

LinkJournal::LinkJournal(const QString& path, const QString& shown_as)
    : m_path(path), m_shown_as(shown_as)
{
    refuse_link_at(path);
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        throw Error(u"%1 could not be written (%2)."_s.arg(quoted_file_name(shown_as),
                                                           system_error_text(errno)));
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
    if (::write(m_fd, line.constData(), size_t(line.size())) != ssize_t(line.size())) {
        throw Error(u"%1 could not be written (%2)."_s.arg(quoted_file_name(m_shown_as),
                                                           system_error_text(errno)));
    }
}

}  // namespace km::jobs
