#pragma once

#include "nml/collection_locations.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

namespace km::nml {

/// Where the collection keeps each track's file name: for every LOCATION tag with all three
/// values
/// the key it forms, as UTF-8, maps to the byte offset in `content` of its FILE value; a key
/// that several tags form lists them in document order. Attribute values may hold a raw
/// ">", so a tag ends at the first ">" outside quotes. Pure; linear in the text.
QHash<QByteArray, QList<qsizetype>> location_file_offsets(QByteArrayView content);

}  // namespace km::nml
