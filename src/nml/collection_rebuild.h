#pragma once

#include "nml/history_tracks.h"
#include "nml/playlists_section.h"
#include "nml/text_edits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace km::nml {

// A player that finds no collection entry for a playlist entry reads the audio file's own
// tags, the real names; one that finds a track's real entry shows it. So a mockup's
// collection holds one entry for each key its playlist plays, and nothing else.

/// A COLLECTION element in a history's text: from its start tag to the end of its close tag.
struct CollectionSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype tag_end = 0;  ///< one past the start tag's ">"
};

/// The COLLECTION of a text (the first, before the playlists section), or nothing. Pure.
std::optional<CollectionSpan> find_collection(QByteArrayView content);

/// The collection entries of a history, by the key their LOCATION forms (VOLUME + DIR + FILE,
/// as written): where each entry stands, from "<ENTRY " to the end of its "</ENTRY>". The
/// first entry of a key is taken. Pure; linear in the text.
QHash<QByteArray, TextRange> collection_entries_by_key(QByteArrayView content);

/// One entry of a mockup's collection: the history entry's key whose collection entry it
/// copies, the key it is shown under (as the playlist writes it, escaped) and its fake name.
struct ShownEntry {
    QByteArrayView history_key;
    QByteArray key;
    QString fake_name;
    /// The VOLUMEID of the key's drive when it is not the history entry's; empty: the
    /// volume's name.
    QByteArray volume_id = {};
};

/// A copy of a history's collection entry (`entry`, from "<ENTRY " to the end of its
/// "</ENTRY>") that names the file `key` and shows `fake_name`: LOCATION's VOLUME, DIR and
/// FILE made of the key (VOLUMEID too when the volume changes, added when missing), ARTIST and
/// TITLE the fake name's (added when missing; the whole name as TITLE and an empty ARTIST without "
/// - "), the album's title and the free-text fields of INFO (comment, label, remixer, producer,
/// lyrics) emptied. Without an entry, the least entry that names the file and shows the name.
/// `volume_id`, when given, is the VOLUMEID of a changed volume in place of its name. Pure.
QByteArray shown_collection_entry(QByteArrayView entry, QByteArrayView key,
                                  const QString& fake_name, QByteArrayView volume_id = {});

/// `text` (a mockup's text) with its COLLECTION made of one entry for each distinct key of
/// `shown`, in order, each copying the collection entry of its history key in `history`, and
/// ENTRIES set to their number. A text without a COLLECTION comes back unchanged. Pure.
QByteArray with_collection_of(QByteArrayView text, QByteArrayView history,
                              const QList<ShownEntry>& shown);

/// How many of the distinct tracks of `keys` (spans of `history`) lie in a folder named
/// exactly as their collection entry's artist or album (letter case ignored), so that the
/// mockup's paths, which keep the folders, show it. Pure.
qsizetype tracks_in_named_folders(QByteArrayView history, const QList<KeySpan>& keys,
                                  qsizetype* distinct = nullptr);

}  // namespace km::nml
