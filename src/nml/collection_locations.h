#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace km::nml {

/// A LOCATION tag of the collection, `<LOCATION DIR="..." FILE="..." VOLUME="...">`, by
/// which a collection entry names its file: where its VOLUME, DIR and FILE values stand in the
/// text. A playlist entry's key is exactly VOLUME + DIR + FILE, compared as written (still
/// escaped). Attribute values may hold a raw ">", so a tag ends at the first ">" outside
/// quotes.
struct CollectionLocation {
    QByteArrayView volume;
    QByteArrayView dir;
    QByteArrayView file;
    qsizetype file_start = 0;
    QByteArrayView volume_id;  ///< its VOLUMEID, empty when it has none

    /// Whether VOLUME + DIR + FILE, as written, is `key`.
    bool forms(QByteArrayView key) const
    {
        return key.size() == volume.size() + dir.size() + file.size() && key.startsWith(volume) &&
               key.sliced(volume.size()).startsWith(dir) && key.endsWith(file);
    }
};

/// Every LOCATION tag with all three values, in document order; the views point into
/// `content`, which must outlive them. Pure; linear in the text.
QList<CollectionLocation> collection_locations(QByteArrayView content);

}  // namespace km::nml
