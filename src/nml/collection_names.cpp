/*
 * Works out which bytes of one collection entry must change for it to show a fake name, and leaves
 * the text itself alone. The entry is sought outward from the FILE value, back to the nearest
 * start tag and on to the next close tag, then checked to enclose that place. Offsets in the edits
 * count from the start of the whole text, which is why searches here cut the text only at its end.
 * Edits of the ENTRY tag go before those of the tags inside it, so the list stays in text order.
 */
#include "nml/collection_names.h"

#include "nml/tag_attributes.h"
#include "nml/utf8_text.h"
#include "nml/xml_escape.h"

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// The fields of INFO that hold whatever a DJ or a label typed, and so may name the track.
constexpr QByteArrayView FREE_TEXT_INFO[] = {"COMMENT",  "LABEL",      "REMIXER",
                                             "PRODUCER", "KEY_LYRICS", "LYRICS"};

// A missing attribute, or one that already holds the value, gives no edit, so an entry already
// changed yields an empty list.
void set_value(QList<TextEdit>& edits, const TagAttribute* attribute, const QByteArray& value)
{
    if (attribute && attribute->value != value) {
        edits.append(
            {attribute->value_start, attribute->value_start + attribute->value.size(), value});
    }
}

// The start tag "<NAME " within [from, to), or nothing.
std::optional<TagAttributes> tag_within(QByteArrayView content, QByteArrayView start,
                                        qsizetype from, qsizetype to)
{
    // Cutting at `to` stops both the search and the attribute reading at the entry's end, while
    // offsets stay those of `content`.
    const qsizetype at = find_bytes(content.first(to), start, from);
    if (at < 0) {
        return std::nullopt;
    }
    return read_tag_attributes(content.first(to), at + start.size());
}

}  // namespace

QList<TextEdit> collection_name_edits(QByteArrayView content, qsizetype location_file_start,
                                      const QString& fake_name)
{
    constexpr QByteArrayView entry_start = "<ENTRY ";
    constexpr QByteArrayView entry_end = "</ENTRY>";
    const qsizetype entry = content.first(location_file_start).lastIndexOf(entry_start);
    const qsizetype end = find_bytes(content, entry_end, location_file_start);
    // The LOCATION must lie inside that entry, not after an entry that closed before it.
    if (entry < 0 || end < 0 ||
        find_bytes(content.first(location_file_start), entry_end, entry) >= 0) {
        return {};
    }
    const TagAttributes entry_tag = read_tag_attributes(content, entry + entry_start.size());
    // A place inside the ENTRY tag itself is no LOCATION's FILE value.
    if (entry_tag.end > location_file_start) {
        return {};
    }

    // Only the first " - " splits: "A - B - C" gives the artist "A" and the title "B - C".
    const qsizetype separator = fake_name.indexOf(u" - "_s);
    const QString artist = separator < 0 ? QString() : fake_name.first(separator);
    const QString title = separator < 0 ? fake_name : fake_name.sliced(separator + 3);
    QList<TextEdit> edits;
    // ENTRY writes TITLE before ARTIST; edits go in the order of the text.
    const TagAttribute* title_attribute = entry_tag.find("TITLE");
    const TagAttribute* artist_attribute = entry_tag.find("ARTIST");
    const bool title_first = title_attribute && artist_attribute &&
                             title_attribute->value_start < artist_attribute->value_start;
    if (title_first) {
        set_value(edits, title_attribute, xml_escape(title).toUtf8());
        set_value(edits, artist_attribute, xml_escape(artist).toUtf8());
    } else {
        set_value(edits, artist_attribute, xml_escape(artist).toUtf8());
        set_value(edits, title_attribute, xml_escape(title).toUtf8());
    }

    QList<TextEdit> inner;
    if (const auto album = tag_within(content, "<ALBUM ", entry_tag.end, end)) {
        set_value(inner, album->find("TITLE"), QByteArray());
    }
    if (const auto info = tag_within(content, "<INFO ", entry_tag.end, end)) {
        for (const TagAttribute& attribute : info->attributes) {
            for (const QByteArrayView name : FREE_TEXT_INFO) {
                if (attribute.name == name) {
                    set_value(inner, &attribute, QByteArray());
                }
            }
        }
    }
    // ALBUM may stand before or after INFO, hence the sort. All of these start past the ENTRY tag,
    // so they can simply follow its edits.
    std::sort(inner.begin(), inner.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
    return edits + inner;
}

}  // namespace km::nml
