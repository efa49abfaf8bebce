#include "names/editor_names.h"

#include "base/utf8_file.h"

namespace km::names {

std::optional<QStringList> editor_names_from(const QString& editor_text)
{
    if (editor_text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return non_blank_lines(editor_text);
}

}  // namespace km::names
