#include "nml/collection_locations.h"

#include <QStringView>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

struct Attribute {
    QStringView value;
    qsizetype value_start = 0;
};

struct LocationTag {
    std::optional<Attribute> dir, file, volume;
    qsizetype end = 0;  ///< one past the tag's ">", or the text's end when it has none
};

// Reads `NAME="value"` pairs from just after "<LOCATION" up to the tag's end.
LocationTag read_location_tag(QStringView text, qsizetype from)
{
    LocationTag tag;
    qsizetype i = from;
    while (i < text.size() && text[i] != u'>') {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype name_start = i;
        while (i < text.size() && text[i] != u'=' && text[i] != u'>' && !text[i].isSpace()) {
            ++i;
        }
        const QStringView name = text.sliced(name_start, i - name_start);
        if (i + 1 >= text.size() || text[i] != u'=' || text[i + 1] != u'"') {
            // Not an attribute as Traktor writes one; step over it.
            i = std::max(i, name_start + 1);
            continue;
        }
        const qsizetype value_start = i + 2;
        const qsizetype value_end = text.indexOf(u'"', value_start);
        if (value_end < 0) {
            tag.end = text.size();
            return tag;
        }
        const Attribute attribute{text.sliced(value_start, value_end - value_start), value_start};
        if (name == u"DIR" && !tag.dir) {
            tag.dir = attribute;
        } else if (name == u"FILE" && !tag.file) {
            tag.file = attribute;
        } else if (name == u"VOLUME" && !tag.volume) {
            tag.volume = attribute;
        }
        i = value_end + 1;
    }
    tag.end = std::min(i + 1, text.size());
    return tag;
}

}  // namespace

QHash<QString, QList<qsizetype>> location_file_offsets(const QString& content)
{
    constexpr QStringView tag_start = u"<LOCATION ";
    QHash<QString, QList<qsizetype>> offsets;
    const QStringView text(content);
    for (qsizetype at = text.indexOf(tag_start); at >= 0;) {
        const LocationTag tag = read_location_tag(text, at + tag_start.size());
        if (tag.dir && tag.file && tag.volume) {
            QString key;
            key.reserve(tag.volume->value.size() + tag.dir->value.size() + tag.file->value.size());
            key.append(tag.volume->value).append(tag.dir->value).append(tag.file->value);
            offsets[key].append(tag.file->value_start);
        }
        at = text.indexOf(tag_start, tag.end);
    }
    return offsets;
}

}  // namespace km::nml
