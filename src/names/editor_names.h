#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace km::names {

/// The names a DJ gives as text, one per line (the window's editor, the terminal's --names
/// file): its non-blank lines, each made safe text (safe_name_text), in order; nothing when
/// the text holds only white space. A line left without a usable name stays in its place, so
/// that the names keep pairing with the tracks; the generate job refuses it in words. Pure;
/// any thread.
std::optional<QStringList> editor_names_from(const QString& editor_text);

/// The names of a list file's text: each line made safe text, without the lines that give
/// no usable name (blank, only dots, only control characters). Pure; any thread.
QStringList list_names_from(const QString& list_text);

}  // namespace km::names
