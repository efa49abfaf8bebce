#pragma once

#include "nml/text_edits.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace km::nml {

/// The edits that leave no real name in the collection entry that holds the LOCATION whose
/// FILE value starts at byte `location_file_start` of `content`: its ARTIST and TITLE become
/// the fake name's artist and title (the whole fake name as TITLE, and an empty ARTIST, when
/// it has no " - "), escaped for the file; its album's TITLE and the free-text fields of its
/// INFO (COMMENT, LABEL, REMIXER, PRODUCER and the lyrics) become empty. Attributes the entry
/// does not have are not added, and every other one stays. Nothing when no collection entry
/// holds that place. Sorted by place. Pure.
QList<TextEdit> collection_name_edits(QByteArrayView content, qsizetype location_file_start,
                                      const QString& fake_name);

}  // namespace km::nml
