#pragma once

#include "base/pending_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace km {

/// Where the first byte that is not strict UTF-8 stands (an overlong form, a surrogate, a
/// code point beyond U+10FFFF, a sequence cut short), if any, for a message that points at it.
std::optional<qsizetype> first_invalid_utf8(const QByteArray& bytes);

/// Decodes bytes as strict UTF-8: an invalid or truncated sequence is an error, never
/// replaced. A byte-order mark is kept as U+FEFF, so writing the text back restores it.
/// Throws km::Error naming `what` (for example "the playlist “x.nml”").
QString decode_utf8_strict(const QByteArray& bytes, const QString& what);

/// Reads a whole file as strict UTF-8. Throws km::Error that names the file and says what
/// went wrong: missing, a folder, no permission, larger than `max_bytes`, not UTF-8.
/// Callable from any thread.
QString read_utf8_file(const QString& path, qint64 max_bytes = 256 * 1024 * 1024);

/// Reads a whole file whose bytes must be strict UTF-8, checked but not decoded, with the
/// same checks and failures as read_utf8_file. Callable from any thread.
QByteArray read_utf8_bytes(const QString& path, qint64 max_bytes = 256 * 1024 * 1024);

/// Writes a file whole through a PendingFile that takes its place at once: a reader never
/// meets a half-written file and a failure leaves the old file as it was. `fill` writes the
/// content to the device it is given (it may throw). A link standing at `path` is refused
/// unless `at_link` says to follow it. Throws km::Error naming the file and saying why ("the
/// disk is full") on failure.
void write_file_atomically(const QString& path, const std::function<void(QIODevice&)>& fill,
                           AtLink at_link = AtLink::refuse);

/// Writes a text as UTF-8 the same way.
void write_utf8_file(const QString& path, const QString& text, AtLink at_link = AtLink::refuse);

/// Turns CR LF and every lone CR into LF.
QString normalize_line_ends(QString text);

/// The same on UTF-8 bytes, in place.
void normalize_line_ends(QByteArray& text);

/// The lines of a text split at LF, CR LF or a lone CR, each trimmed of white space, without
/// the ones left empty.
QStringList non_blank_lines(const QString& text);

/// A file's name for messages: its last path component in typographic quotes.
QString quoted_file_name(const QString& path);

}  // namespace km
