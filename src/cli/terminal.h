#pragma once

#include "base/log.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace km::cli {

/// Whether lines for a stream get the log's colours: only on a terminal, and not when the
/// NO_COLOR convention asks for none (the variable set and not empty) or TERM is "dumb". Pure.
bool colour_wanted(bool is_terminal, const QString& no_color, const QString& term);

/// A log line as UTF-8 ending in a line feed; with `colour`, each of its lines in the colour
/// of its tag (the nearest of the 256 colours to the log's own), sections in bold.
/// A text that begins with a line feed begins with an empty line. Control
/// characters of the text are left out (printable_text). Pure.
QByteArray terminal_line(const LogLine& line, bool colour);

/// The two streams of the command line.
enum class Stream { out, err };

/// Standard output and standard error of the command line, with the colours each may have.
/// Each line is written at once; a stream that cannot take it (a full disk, a closed pipe, a
/// lost terminal) is passed over, so that a job is never cut short by its output, and the
/// first failure on standard output is kept for the exit status. A stream's first line
/// starts without the empty line that a section's text begins with. Main thread.
///
/// With `json`, standard output is kept for one JSON object, which json_result writes at the
/// end: every line meant for it goes to standard error instead, and each warning is kept as
/// a problem for that object. A progress line (on standard error when it is a terminal, and
/// not when quiet) is rewritten in place and cleared before any other line.
class Terminal {
public:
    /// With `quiet`, a log shows only its warnings, on standard error.
    explicit Terminal(bool quiet = false, bool json = false);

    /// Writes a line to standard output.
    void out(const LogLine& line) const;
    /// Writes a line to standard error.
    void err(const LogLine& line) const;
    /// Writes a line to standard error as well, unless standard output already goes to the
    /// same place (both to one terminal, say), where it would show twice.
    void also_err(const LogLine& line) const;
    /// Writes a line of a log meant for `stream`; when quiet, only a warning, and on
    /// standard error. Returns whether it was written.
    bool log(const LogLine& line, Stream stream) const;

    bool quiet() const { return m_quiet; }
    bool json() const { return m_json; }

    /// Whether a progress line may be shown: standard error is a terminal and not quiet.
    bool shows_progress() const { return m_progress; }
    /// Shows `text` as the progress line, over the one before, when progress may be shown.
    void progress(const QString& text) const;
    /// Clears the progress line, when one is shown, so that what follows stands alone.
    void end_progress() const;

    /// Sets a member of the JSON object of the result (only with `json`).
    void set_result(const QString& name, const QJsonValue& value) const;
    /// Sets each member of `members` in the JSON object of the result (only with `json`).
    void add_results(const QJsonObject& members) const;
    /// Writes the JSON object of the result on standard output, with "ok" from `status`
    /// and "problems" (the warnings written, unless a command set them), once; nothing
    /// without `json`.
    void json_result(int status) const;
    /// Writes the JSON object of the result so far as json_result does, and starts a new one
    /// with no member and no problem: one object per history of several, one per line. The
    /// json_result at the end then writes nothing more. Nothing without `json`.
    void next_json_result(int status) const;

    /// The error number of the first write to standard output that failed, 0 when none did.
    int out_error() const { return m_out_error; }

private:
    void write(Stream stream, LogLine line) const;

    bool m_quiet = false;
    bool m_json = false;
    bool m_progress = false;
    mutable bool m_progress_shown = false;
    mutable QJsonObject m_result;
    mutable QStringList m_problems;
    mutable bool m_result_written = false;
    bool m_colour_out = false;
    bool m_colour_err = false;
    bool m_same_place = false;
    mutable bool m_out_started = false;
    mutable bool m_err_started = false;
    mutable int m_out_error = 0;
};

}  // namespace km::cli
