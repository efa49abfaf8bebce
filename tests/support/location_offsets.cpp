#include "support/location_offsets.h"

namespace km::nml {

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
