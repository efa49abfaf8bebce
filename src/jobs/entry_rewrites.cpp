/*
 * Turns a history's text, the spans of its entries' keys and the links' names into text edits,
 * without changing the text itself. The constructor matches each entry to a LOCATION and settles
 * whether the edits can be placed by offset; edits() builds on both answers and alters no state,
 * so it can be called again with other names. Link edits are worked out first, and a name edit
 * joins them only where it overlaps none. The object keeps views and references to the caller's
 * text and lists, and its offsets hold only while that text stays unchanged.
 */
#include "jobs/entry_rewrites.h"

#include "nml/attribute_rewrite.h"
#include "nml/collection_locations.h"
#include "nml/collection_names.h"
#include "nml/utf8_text.h"

#include <QMultiHash>

#include <algorithm>

namespace km::jobs {

namespace {

// The key's file name: after its last "/:", or after its last "/" when it has none.
QByteArrayView file_part_of(QByteArrayView key)
{
    // For "HD/:Music/:a.mp3" this gives "a.mp3", and so it does for "Music/a.mp3". A key with no
    // slash at all is returned whole, since lastIndexOf then gives -1 and the slice starts at 0.
    const qsizetype separator = key.lastIndexOf("/:");
    return separator >= 0 ? key.sliced(separator + 2) : key.sliced(key.lastIndexOf('/') + 1);
}

// A value that ends like "FILE=" or "KEY=" would make the field after it an attribute.
bool ends_like_a_name(QByteArrayView value)
{
    return value.endsWith("FILE=") || value.endsWith("KEY=");
}

}  // namespace

QByteArrayView key_folder_part(QByteArrayView key)
{
    // The separator stays with the folder, so that folder plus file name is a whole key again:
    // "HD/:Music/:a.mp3" gives "HD/:Music/:", to which a link's name is simply appended.
    const qsizetype separator = key.lastIndexOf("/:");
    return separator >= 0 ? key.first(separator + 2) : QByteArrayView();
}

EntryRewrites::EntryRewrites(QByteArrayView content, const QList<nml::KeySpan>& own_keys,
                             const QList<nml::KeySpan>& entries, QByteArrayView key_text)
    : m_content(content), m_own_keys(own_keys), m_entries(entries), m_key_text(key_text)
{
    const auto key_of = [this](nml::KeySpan span) {
        return m_key_text.sliced(span.start, span.size);
    };
    m_locations.reserve(m_entries.size());
    // Found by the file's name, then checked against the whole key: no key needs a copy of
    // its own.
    const QList<nml::CollectionLocation> locations = nml::collection_locations(m_content);
    QMultiHash<QByteArrayView, qsizetype> by_file;
    // A FILE holding "/:" is not the part of a key after its last "/:"; Traktor writes none,
    // and those are tried for every key.
    QList<qsizetype> odd;
    by_file.reserve(locations.size());
    // Walked from the last to the first because the hash gives equal keys back newest first: the
    // LOCATIONs of one file name are then met in the order of the text.
    for (qsizetype i = locations.size() - 1; i >= 0; --i) {
        if (locations[i].file.contains("/:")) {
            odd.prepend(i);
        } else {
            by_file.insert(locations[i].file, i);  // the last inserted is found first
        }
    }
    // Each LOCATION serves one entry. When a key occurs twice, its second entry takes the next
    // LOCATION that forms it, or -1 when there is none left.
    std::vector<bool> used(locations.size(), false);
    for (const nml::KeySpan span : m_entries) {
        const QByteArrayView key = key_of(span);
        bool formed = false;
        qsizetype first_free = -1;
        // Returns true once a free match is found, which ends the caller's loop. A match that is
        // already taken still sets `formed`, which later tells "all taken" (-1) from "no LOCATION
        // at all" (nothing).
        const auto consider = [&](qsizetype i) {
            if (!locations[i].forms(key)) {
                return false;
            }
            formed = true;
            if (!used[i] && (first_free < 0 || i < first_free)) {
                first_free = i;
            }
            return !used[i];
        };
        const QByteArrayView file = file_part_of(key);
        for (auto it = by_file.constFind(file); it != by_file.cend() && it.key() == file; ++it) {
            if (consider(*it)) {
                break;
            }
        }
        // Tried even after a match by file name: `first_free` keeps the lower index of the two
        // searches, so the earliest LOCATION in the text wins whichever list it came from.
        for (const qsizetype i : odd) {
            if (consider(i)) {
                break;
            }
        }
        if (first_free >= 0) {
            used[first_free] = true;
            m_locations.emplace_back(locations[first_free].file_start);
        } else {
            m_locations.push_back(formed ? std::optional<qsizetype>(-1) : std::nullopt);
        }
    }

    // The data pointers are compared, not the texts: a key's span is an offset into the history
    // only when both views start at the same byte. An entry with -1 does not prevent direct edits,
    // as its KEY can still be placed.
    m_direct = m_key_text.data() == m_content.data() &&
               std::all_of(
                   m_locations.begin(), m_locations.end(),
                   [](const std::optional<qsizetype>& location) { return location.has_value(); }) &&
               std::none_of(m_entries.begin(), m_entries.end(),
                            [&](nml::KeySpan span) { return ends_like_a_name(key_of(span)); }) &&
               keys_are_only_entries();
}

QList<nml::TextEdit> EntryRewrites::edits(const QList<QByteArray>& escaped_links,
                                          const QStringList& fake_names,
                                          const QList<QByteArray>& escaped_folders) const
{
    QList<nml::TextEdit> edits = link_edits(escaped_links, escaped_folders);
    const auto by_start = [](const nml::TextEdit& a, const nml::TextEdit& b) {
        return a.start < b.start;
    };
    // A name's edit never meets a link's in a history as Traktor writes it; in any other,
    // the link's edit is the one that must stay.
    const auto meets_a_link = [&edits, &by_start](const nml::TextEdit& edit) {
        const auto after = std::upper_bound(edits.begin(), edits.end(), edit, by_start);
        return (after != edits.end() && after->start < edit.end) ||
               (after != edits.begin() && std::prev(after)->end > edit.start);
    };
    QList<nml::TextEdit> names;
    // Entries without a LOCATION of their own are passed over: at -1 an earlier entry with the
    // same key has already had the names changed, and with nothing there is no place to change
    // them.
    for (qsizetype i = 0; i < m_entries.size() && i < fake_names.size(); ++i) {
        if (m_locations[i] && *m_locations[i] >= 0) {
            for (nml::TextEdit& edit :
                 nml::collection_name_edits(m_content, *m_locations[i], fake_names[i])) {
                if (!meets_a_link(edit)) {
                    names.append(std::move(edit));
                }
            }
        }
    }
    if (names.isEmpty()) {
        return edits;
    }
    edits += names;
    std::sort(edits.begin(), edits.end(), by_start);
    return edits;
}

QList<nml::TextEdit> EntryRewrites::link_edits(const QList<QByteArray>& escaped_links,
                                               const QList<QByteArray>& escaped_folders) const
{
    const auto key_of = [this](nml::KeySpan span) {
        return m_key_text.sliced(span.start, span.size);
    };
    const auto new_folder = [&escaped_folders](qsizetype i) {
        return i < escaped_folders.size() ? QByteArrayView(escaped_folders[i]) : QByteArrayView();
    };
    // The links are checked here because the constructor does not know them: one link ending like
    // an attribute name is enough to send all entries through the step by step rules.
    if (m_direct && std::none_of(escaped_links.begin(), escaped_links.end(), ends_like_a_name)) {
        QList<nml::TextEdit> edits;
        edits.reserve(2 * m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const nml::KeySpan span = m_entries[i];
            const QByteArrayView file = file_part_of(key_of(span));
            const qsizetype location = *m_locations[i];
            // The old name must stand at the offset and be closed by a quote right after it, or no
            // FILE edit is made. The size check before the last test keeps the index inside the
            // text.
            if (location >= 0 && m_content.sliced(location).startsWith(file) &&
                location + file.size() < m_content.size() &&
                m_content[location + file.size()] == '"') {
                edits.append({location, location + file.size(), escaped_links[i]});
            }
            const qsizetype end = span.start + span.size;
            if (const QByteArrayView folder = new_folder(i); !folder.isEmpty()) {
                edits.append({span.start, end, folder.toByteArray() + escaped_links[i]});
            } else {
                // Only the tail of the key is replaced. For "HD/:Music/:a.mp3" at offset 200 the
                // key ends at 216 and the edit covers 211 to 216, leaving the folder part as it
                // is.
                edits.append({end - file.size(), end, escaped_links[i]});
            }
        }
        // Each entry adds its FILE edit and its KEY edit together, though they lie in different
        // parts of the text, so the list is not yet in order.
        std::sort(edits.begin(), edits.end(),
                  [](const nml::TextEdit& a, const nml::TextEdit& b) { return a.start < b.start; });
        return edits;
    }
    QList<nml::Utf8AttributeRewrite> rewrites;
    rewrites.reserve(2 * m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QByteArrayView key = key_of(m_entries[i]);
        const QByteArrayView file = file_part_of(key);
        const std::optional<qsizetype> location = m_locations[i];
        // Without a LOCATION the rewrite carries no offset and is left to the search for the old
        // name. At -1 no FILE rewrite is added at all, since an earlier entry already covers that
        // LOCATION.
        if (!location) {
            rewrites.append({"FILE", file, escaped_links[i]});
        } else if (*location >= 0) {
            rewrites.append({"FILE", file, escaped_links[i], *location});
        }
        const QByteArrayView folder =
            new_folder(i).isEmpty() ? key_folder_part(key) : new_folder(i);
        rewrites.append({"KEY", key, folder.toByteArray() + escaped_links[i]});
    }
    return nml::first_occurrence_edits(m_content, rewrites);
}

bool EntryRewrites::keys_are_only_entries() const
{
    constexpr QByteArrayView key_attribute = "KEY=\"";
    qsizetype next_own = 0;
    for (qsizetype at = nml::find_bytes(m_content, key_attribute); at >= 0;
         at = nml::find_bytes(m_content, key_attribute, at + 1)) {
        const qsizetype value = at + key_attribute.size();
        // Both walks go forward only, which needs `m_own_keys` in the order of the text.
        while (next_own < m_own_keys.size() && m_own_keys[next_own].start < value) {
            ++next_own;
        }
        if (next_own < m_own_keys.size() && m_own_keys[next_own].start == value) {
            continue;
        }
        const qsizetype end = m_content.indexOf('"', value);
        if (end < 0) {
            break;
        }
        if (m_content.sliced(value, end - value).contains("/:")) {
            return false;
        }
    }
    // The scan above lets other KEY values without "/:" pass, so an entry's key without it could
    // equal one of them and would not be told apart.
    return std::all_of(m_entries.begin(), m_entries.end(), [this](nml::KeySpan span) {
        return m_key_text.sliced(span.start, span.size).contains("/:");
    });
}

}  // namespace km::jobs
