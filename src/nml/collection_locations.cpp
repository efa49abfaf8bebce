#include "nml/collection_locations.h"

#include "nml/utf8_text.h"


#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

struct Attribute {
    QByteArrayView value;
    qsizetype value_start = 0;
};

struct LocationTag {
    std::optional<Attribute> dir, file, volume;
    qsizetype end = 0;  ///< one past the tag's ">", or the text's end when it has none
};

// What XML puts between attributes.
bool is_blank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Reads `NAME="value"` pairs from just after "<LOCATION" up to the tag's end.
LocationTag read_location_tag(QByteArrayView text, qsizetype from)
{
    LocationTag tag;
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
            // Not an attribute as Traktor writes one; step over it.
            i = std::max(i, name_start + 1);
            continue;
        }
        const qsizetype value_start = i + 2;
        const qsizetype value_end = text.indexOf('"', value_start);
        if (value_end < 0) {
            tag.end = text.size();
            return tag;
        }
        const Attribute attribute{text.sliced(value_start, value_end - value_start), value_start};
        if (name == "DIR" && !tag.dir) {
            tag.dir = attribute;
        } else if (name == "FILE" && !tag.file) {
            tag.file = attribute;
        } else if (name == "VOLUME" && !tag.volume) {
            tag.volume = attribute;
        }
        i = value_end + 1;
    }
    tag.end = std::min(i + 1, text.size());
    return tag;
}

}  // namespace

QList<CollectionLocation> collection_locations(QByteArrayView content)
{
    constexpr QByteArrayView tag_start = "<LOCATION ";
    QList<CollectionLocation> locations;
    for (qsizetype at = find_bytes(content, tag_start); at >= 0;) {
        const LocationTag tag = read_location_tag(content, at + tag_start.size());
        if (tag.dir && tag.file && tag.volume) {
            locations.append({tag.volume->value, tag.dir->value, tag.file->value,
                              tag.file->value_start});
        }
        at = find_bytes(content, tag_start, tag.end);
    }
    return locations;
}

QHash<QByteArray, QList<qsizetype>> location_file_offsets(QByteArrayView content)
{
    QHash<QByteArray, QList<qsizetype>> offsets;
    for (const CollectionLocation& location : collection_locations(content)) {
        QByteArray key;
        key.reserve(location.volume.size() + location.dir.size() + location.file.size());
        key.append(location.volume).append(location.dir).append(location.file);
        offsets[key].append(location.file_start);
    }
    return offsets;
}

}  // namespace km::nml
