#include "cli/terminal.h"

#include "base/safe_text.h"
#include "base/text_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// The log's colours in the 256-colour palette that macOS Terminal also shows:
// GREEN #5DBB63 → 71, WARN #E8A020 → 172 (amber, kept apart from the accent), ACCENT
// #FDC400 → 220; sections are bold.
const char* start_of(LogTag tag)
{
    switch (tag) {
        case LogTag::ok:
            return "\x1b[38;5;71m";
        case LogTag::warn:
            return "\x1b[38;5;172m";
        case LogTag::path:
            return "\x1b[38;5;220m";
        case LogTag::section:
            return "\x1b[1m";
        case LogTag::normal:
            break;
    }
    return nullptr;
}

constexpr const char* RESET = "\x1b[0m";

bool is_terminal(int fd)
{
    return ::isatty(fd) == 1;
}

bool colour_for(int fd)
{
    return colour_wanted(is_terminal(fd), qEnvironmentVariable("NO_COLOR"),
                         qEnvironmentVariable("TERM"));
}

bool same_place(int a, int b)
{
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether the bytes reached the stream; the error number is then in errno.
bool write_to(std::FILE* stream, const QByteArray& bytes)
{
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

}  // namespace

bool colour_wanted(bool is_terminal, const QString& no_color, const QString& term)
{
    return is_terminal && no_color.isEmpty() && term != u"dumb"_s;
}

QByteArray terminal_line(const LogLine& line, bool colour)
{
    const char* start = colour ? start_of(line.tag) : nullptr;
    QByteArray bytes;
    // Names and paths come from outside: none may carry an escape sequence to the terminal.
    const QStringList parts = printable_text(line.text).split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            bytes += '\n';
        }
        if (start && !parts[i].isEmpty()) {
            bytes += start + parts[i].toUtf8() + RESET;
        } else {
            bytes += parts[i].toUtf8();
        }
    }
    return bytes + '\n';
}

Terminal::Terminal(bool quiet, bool json)
    : m_quiet(quiet),
      m_json(json),
      m_progress(!quiet && is_terminal(STDERR_FILENO)),
      m_colour_out(colour_for(json ? STDERR_FILENO : STDOUT_FILENO)),
      m_colour_err(colour_for(STDERR_FILENO)),
      // With json, the lines for standard output are on standard error already.
      m_same_place(json || same_place(STDOUT_FILENO, STDERR_FILENO))
{
}

void Terminal::progress(const QString& text) const
{
    if (!m_progress) {
        return;
    }
    // Back to the line's start, the text, and the rest of the line cleared.
    write_to(stderr, '\r' + printable_text(text).toUtf8() + "\x1b[K");
    m_progress_shown = true;
}

void Terminal::end_progress() const
{
    if (m_progress_shown) {
        write_to(stderr, "\r\x1b[K");
        m_progress_shown = false;
    }
}

void Terminal::set_result(const QString& name, const QJsonValue& value) const
{
    m_result.insert(name, value);
}

void Terminal::add_results(const QJsonObject& members) const
{
    for (auto member = members.begin(); member != members.end(); ++member) {
        m_result.insert(member.key(), member.value());
    }
}

void Terminal::json_result(int status) const
{
    if (!m_json || m_result_written) {
        return;
    }
    next_json_result(status);
}

void Terminal::next_json_result(int status) const
{
    if (!m_json) {
        return;
    }
    m_result_written = true;
    QJsonObject result = m_result;
    result.insert(u"ok"_s, status == 0);
    if (!result.contains(u"problems"_s)) {
        result.insert(u"problems"_s, QJsonArray::fromStringList(m_problems));
    }
    if (m_out_error == 0 &&
        !write_to(stdout, QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n')) {
        m_out_error = errno != 0 ? errno : EIO;
        std::clearerr(stdout);
    }
    m_result = {};
    m_problems.clear();
}

void Terminal::write(Stream stream, LogLine line) const
{
    if (m_json) {
        if (line.tag == LogTag::warn) {
            // The sign and blanks are for the eye; a program reads the words.
            static const QRegularExpression sign = unicode_regex(u"^\\s*[⚠✗]\\s*"_s);
            m_problems.append(QString(line.text).remove(sign).trimmed());
        }
        stream = Stream::err;
    }
    // A line to another place than the terminal of the progress line leaves it be.
    if (stream == Stream::err || m_same_place) {
        end_progress();
    }
    bool& started = stream == Stream::out ? m_out_started : m_err_started;
    if (!started) {
        while (line.text.startsWith(u'\n')) {
            line.text.remove(0, 1);
        }
        if (line.text.isEmpty()) {
            return;
        }
        started = true;
    }
    if (stream == Stream::err) {
        // A failed write is passed over: see the class's contract.
        write_to(stderr, terminal_line(line, m_colour_err));
        return;
    }
    // After a failure nothing more is tried: a full disk or a closed pipe stays so.
    if (m_out_error == 0 && !write_to(stdout, terminal_line(line, m_colour_out))) {
        m_out_error = errno != 0 ? errno : EIO;
        std::clearerr(stdout);
    }
}

void Terminal::out(const LogLine& line) const
{
    write(Stream::out, line);
}

void Terminal::err(const LogLine& line) const
{
    write(Stream::err, line);
}

bool Terminal::log(const LogLine& line, Stream stream) const
{
    if (m_quiet && line.tag != LogTag::warn) {
        return false;
    }
    write(m_quiet ? Stream::err : stream, line);
    return true;
}

void Terminal::also_err(const LogLine& line) const
{
    if (!m_same_place) {
        err(line);
    }
}

}  // namespace km::cli
