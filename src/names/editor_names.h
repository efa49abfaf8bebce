#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace km::names {

/// The names a DJ gives as text, one per line (the window's editor, the terminal's --names
/// file): its non-blank lines, each trimmed, in order; nothing when the text holds only white
/// space. Pure; any thread.
std::optional<QStringList> editor_names_from(const QString& editor_text);

}  // namespace km::names
