#pragma once

#include "nml/history_tracks.h"
#include "nml/text_edits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

namespace km::jobs {

/// The key's folder part, up to and including its last "/:" (nothing for a key without one).
QByteArrayView key_folder_part(QByteArrayView key);

/// Points each of the file's own entries at its link. The collection names a file by the
/// LOCATION whose VOLUME, DIR and FILE form the entry's key; only a key that no LOCATION forms
/// falls back to the first FILE attribute with the old name. An entry's KEY is the first KEY
/// attribute that still holds its key.
///
/// In a history laid out as Traktor writes it, those rules find each entry's own KEY and its
/// key's LOCATION, and the edits are made there at once. Only when the text could make the
/// rules find another place (a KEY elsewhere that may hold a track's key, a key without a
/// LOCATION, a value that ends like an attribute name) are they followed step by step.
class EntryRewrites {
public:
    /// Finds where the entries are rewritten, which needs their keys but not their links.
    /// `content`: the history's text;
    /// `own_keys`: every entry's key in it; `entries`: the entries to point at links, in
    /// order, as spans of `key_text`, which is `content` itself or a text of their keys.
    /// All must outlive this.
    EntryRewrites(QByteArrayView content, const QList<nml::KeySpan>& own_keys,
                  const QList<nml::KeySpan>& entries, QByteArrayView key_text);

    /// The edits that point entry i at `escaped_links[i]` (a link's file name, escaped for the
    /// file), one link for each entry, and make the collection entry of its LOCATION show
    /// `fake_names[i]` rather than the track's real names. An entry whose link stands in
    /// another folder than its audio has that folder's key part (VOLUME + DIR, escaped) at
    /// `escaped_folders[i]`, and its whole key is rewritten; an empty one, or none, keeps the
    /// key's own.
    QList<nml::TextEdit> edits(const QList<QByteArray>& escaped_links,
                               const QStringList& fake_names,
                               const QList<QByteArray>& escaped_folders = {}) const;

private:
    QList<nml::TextEdit> link_edits(const QList<QByteArray>& escaped_links,
                                    const QList<QByteArray>& escaped_folders) const;

    // Whether no KEY attribute but the entries' own can hold a track's key: every other KEY
    // value holds no "/:", and every key does.
    bool keys_are_only_entries() const;

    QByteArrayView m_content;
    const QList<nml::KeySpan>& m_own_keys;
    const QList<nml::KeySpan>& m_entries;
    QByteArrayView m_key_text;
    /// The LOCATION each entry takes, by the offset of its FILE value: -1 when its key's are
    /// all taken by earlier entries, nothing when no LOCATION forms its key.
    std::vector<std::optional<qsizetype>> m_locations;
    /// Whether the edits can be made at the entries' own places at once.
    bool m_direct = false;
};

}  // namespace km::jobs
