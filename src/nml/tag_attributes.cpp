/*
 * Splits a start tag into its quoted attributes and finds where the tag ends. The names and values
 * are views into the caller's text, so that text must outlive the result.
 */
#include "nml/tag_attributes.h"

#include <algorithm>

namespace km::nml {

namespace {

// What XML puts between attributes.
bool is_blank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

}  // namespace

const TagAttribute* TagAttributes::find(QByteArrayView name) const
{
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [name](const TagAttribute& a) { return a.name == name; });
    // The pointer leads into this object's own list, so it is good just as long as that list is
    // neither changed nor destroyed.
    return it == attributes.end() ? nullptr : &*it;
}

TagAttributes read_tag_attributes(QByteArrayView text, qsizetype from)
{
    TagAttributes tag;
    qsizetype i = from;
    while (i < text.size() && text[i] != '>') {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype name_start = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' && !is_blank(text[i])) {
            ++i;
        }
        const QByteArrayView name = text.sliced(name_start, i - name_start);
        if (i + 1 >= text.size() || text[i] != '=' || text[i + 1] != '"') {
            // A stray "=" gives an empty name and leaves i where it was. Stepping at least one
            // byte keeps the loop from standing still.
            i = std::max(i, name_start + 1);
            continue;
        }
        const qsizetype value_start = i + 2;
        const qsizetype value_end = text.indexOf('"', value_start);
        if (value_end < 0) {
            // Without a closing quote the rest of the text belongs to this value, so the attribute
            // is dropped and the tag runs to the end.
            tag.end = text.size();
            return tag;
        }
        tag.attributes.append(
            {name, text.sliced(value_start, value_end - value_start), value_start});
        i = value_end + 1;
    }
    tag.end = std::min(i + 1, text.size());
    return tag;
}

}  // namespace km::nml
