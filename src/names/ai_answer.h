#pragma once

#include <QString>
#include <QStringList>

namespace km::names {

/// The names in an AI service's answer text: trimmed, one opening code fence (three
/// backticks, a lower-case language tag, a line feed) removed at the very start and one
/// closing fence at the very end, the rest parsed as a JSON array of strings. Throws
/// km::Error when what is left is not such an array (text around the fences, a capitalised
/// tag, an object, an answer cut short). "[]" gives an empty list. Callable from any thread.
QStringList parse_ai_response(const QString& text);

}  // namespace km::names
