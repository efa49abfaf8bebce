#include "support/attribute_rewrite_text.h"

#include "nml/text_edits.h"

#include <vector>

namespace km::nml {

QString rewrite_first_occurrences(const QString& content, const QList<AttributeRewrite>& rewrites)
{
    const QByteArray text = content.toUtf8();
    // The byte offset of each character, so that `at` keeps pointing at the same value.
    std::vector<qsizetype> byte_offset;
    bool any_at = false;
    for (const AttributeRewrite& rewrite : rewrites) {
        any_at = any_at || rewrite.at >= 0;
    }
    if (any_at) {
        byte_offset.reserve(content.size() + 1);
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < content.size(); ++i) {
            byte_offset.push_back(bytes);
            const char16_t c = content[i].unicode();
            bytes += c < 0x80                    ? 1
                     : c < 0x800                 ? 2
                     : QChar::isHighSurrogate(c) ? 4
                     : QChar::isLowSurrogate(c)  ? 0
                                                 : 3;
        }
        byte_offset.push_back(bytes);
    }
    std::vector<QByteArray> storage;  // the names and old values the views point into
    storage.reserve(2 * rewrites.size());
    QList<Utf8AttributeRewrite> converted;
    converted.reserve(rewrites.size());
    for (const AttributeRewrite& rewrite : rewrites) {
        storage.push_back(rewrite.name.toUtf8());
        const QByteArrayView name = storage.back();
        storage.push_back(rewrite.old_value.toUtf8());
        const qsizetype at = rewrite.at < 0 || rewrite.at > content.size()
                                 ? rewrite.at < 0 ? -1 : text.size() + 1
                                 : byte_offset[rewrite.at];
        converted.append({name, storage.back(), rewrite.new_value.toUtf8(), at});
    }
    return QString::fromUtf8(apply_edits(text, first_occurrence_edits(text, converted)));
}

}  // namespace km::nml
