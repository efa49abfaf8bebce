#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace km::nml {

/// Where the collection keeps each track's file name. A collection entry names its file by a
/// `<LOCATION DIR="..." FILE="..." VOLUME="...">` tag, and a playlist entry's key is exactly
/// VOLUME + DIR + FILE of that tag, compared as written (still escaped). For every such tag
/// the key it forms maps to the offset in `content` of the first character of its FILE
/// value; a key that several tags form lists them in document order. Attribute values may
/// hold a raw ">", so a tag ends at the first ">" outside quotes. Pure; linear in the text.
QHash<QString, QList<qsizetype>> location_file_offsets(const QString& content);

}  // namespace km::nml
