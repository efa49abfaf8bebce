#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace km::fuzz {

/// The text of a history playlist file made of these bytes, read as the program reads one:
/// strict UTF-8, line ends turned into LF. Nothing when the program would refuse the bytes.
std::optional<QString> history_text(const std::string& bytes);

/// Bytes read as strict UTF-8 text, the way list files, keys and answers reach the program.
std::optional<QString> utf8_text(const std::string& bytes);

/// The lines of a text, split at LF; kept as they are, blank ones included.
QStringList lines_of(const QString& text);

/// Seeds the process-wide random generator from the input, so that a finding replays.
void reseed_random(const uint8_t* data, size_t size);

/// A text for a failure message: at most 300 characters, with line ends shown as "\n".
QString shown(const QString& text);

}  // namespace km::fuzz
