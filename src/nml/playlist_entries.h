#pragma once

#include "nml/text_edits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace km::nml {

/// A track to append to a playlist: its key, already XML-escaped as it is to be written,
/// and a deck, or none for the deck that alternates after the last entry's.
struct ExtraEntry {
    QString key;
    std::optional<int> deck;
};

/// Makes the playlist of a history playlist's text hold `n` entries (a negative n counts as 0):
/// surplus entries are cut, or, when `extra_keys_and_decks` is not empty and no entry has to be
/// cut, one made-up entry per extra entry is appended before the first </PLAYLIST>, at intervals of
/// the average duration after the last start time, dated the last entry's day and a day later
/// for each midnight passed. Every ENTRIES count of the playlists section is
/// then set. Text outside that section comes back unchanged, and so does a text without one. Throws
/// km::Error when entries are to be appended and a duration cannot be read or the last entry has no
/// deck. Pure; linear in the text's length.
QString _set_playlist_entries(const QString& content, int n,
                              const QList<ExtraEntry>& extra_keys_and_decks);

/// Why entries cannot be appended to the text's playlist, in the words the appending would
/// throw; nothing when they can (or the text has no playlist to append to). Pure.
std::optional<QString> extension_problem(QByteArrayView content);

/// The same on UTF-8 bytes.
QByteArray _set_playlist_entries(QByteArrayView content, int n,
                                 const QList<ExtraEntry>& extra_keys_and_decks);

/// The same, giving the new text to `out` piece by piece instead of making it whole.
void write_playlist_entries(QByteArrayView content, int requested,
                            const QList<ExtraEntry>& extra_keys_and_decks, const ByteSink& out);

}  // namespace km::nml
