#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

namespace km::nml {

/// Where the collection keeps each track's file name. A collection entry names its file by a
/// `<LOCATION DIR="..." FILE="..." VOLUME="...">` tag, and a playlist entry's key is exactly
/// VOLUME + DIR + FILE of that tag, compared as written (still escaped). For every such tag
/// the key it forms, as UTF-8, maps to the byte offset in `content` of its FILE value; a key
/// that several tags form lists them in document order. Attribute values may hold a raw
/// ">", so a tag ends at the first ">" outside quotes. Pure; linear in the text.
QHash<QByteArray, QList<qsizetype>> location_file_offsets(QByteArrayView content);

/// One such LOCATION tag: where its VOLUME, DIR and FILE values stand in the text.
struct CollectionLocation {
    QByteArrayView volume;
    QByteArrayView dir;
    QByteArrayView file;
    qsizetype file_start = 0;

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
