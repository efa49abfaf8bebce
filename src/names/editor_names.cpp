/*
 * Both functions split text with non_blank_lines and clean each line with safe_name_text; the
 * editor's version keeps a place for each of those lines, while the list's version drops names
 * that is_usable_name rejects.
 */
#include "names/editor_names.h"

#include "base/safe_text.h"
#include "base/utf8_file.h"

namespace km::names {

std::optional<QStringList> editor_names_from(const QString& editor_text)
{
    if (editor_text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QStringList names = non_blank_lines(editor_text);
    for (QString& name : names) {
        name = safe_name_text(name);
    }
    return names;
}

QStringList list_names_from(const QString& list_text)
{
    QStringList names;
    for (const QString& line : non_blank_lines(list_text)) {
        QString name = safe_name_text(line);
        // Tested after the cleaning, which may itself leave nothing usable.
        if (is_usable_name(name)) {
            names.append(std::move(name));
        }
    }
    return names;
}

}  // namespace km::names
