/*
 * Scans the bytes for LOCATION tags in one forward pass and lists, in document order, where each
 * complete one points.
 */
#include "nml/collection_locations.h"

#include "nml/tag_attributes.h"
#include "nml/utf8_text.h"

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

QList<CollectionLocation> collection_locations(QByteArrayView content)
{
    // The trailing blank keeps longer tag names that begin the same way from matching.
    constexpr QByteArrayView tag_start = "<LOCATION ";
    QList<CollectionLocation> locations;
    for (qsizetype at = find_bytes(content, tag_start); at >= 0;) {
        const TagAttributes tag = read_tag_attributes(content, at + tag_start.size());
        const TagAttribute* dir = tag.find("DIR");
        const TagAttribute* file = tag.find("FILE");
        const TagAttribute* volume = tag.find("VOLUME");
        if (dir && file && volume) {
            // VOLUMEID is optional: without it the entry is still kept, with an empty view.
            const TagAttribute* volume_id = tag.find("VOLUMEID");
            locations.append({volume->value, dir->value, file->value, file->value_start,
                              volume_id ? volume_id->value : QByteArrayView()});
        }
        at = find_bytes(content, tag_start, tag.end);
    }
    return locations;
}

}  // namespace km::nml
