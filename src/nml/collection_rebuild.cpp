/*
 * Replaces the collection of a mockup's text with entries copied from the history and renamed.
 * with_collection_of drives it: it indexes the history's entries by key, has
 * shown_collection_entry turn each one into its shown form, and puts the results between the old
 * start tag and a new close tag. Keys and attribute values stay escaped throughout and are
 * compared as bytes; only fake names are escaped here, on their way in. Many values are views, so
 * the texts passed in must outlive the work. tracks_in_named_folders uses the same index but only
 * counts.
 */
#include "nml/collection_rebuild.h"

#include "nml/playlists_section.h"
#include "nml/tag_attributes.h"
#include "nml/utf8_text.h"
#include "nml/xml_escape.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// The fields of INFO that hold whatever a DJ or a label typed, and so may name the track.
constexpr QByteArrayView FREE_TEXT_INFO[] = {"COMMENT",  "LABEL",      "REMIXER",
                                             "PRODUCER", "KEY_LYRICS", "LYRICS"};

// Views into the key, which must outlive them; joined in this order they give the key again.
struct KeyParts {
    QByteArrayView volume, dir, file;
};

// VOLUME + DIR + FILE of a key: the volume before the first "/:", the folders up to and
// including the last "/:", the file after it.
KeyParts key_parts(QByteArrayView key)
{
    // "C:/:Music/:a.mp3" has its first "/:" at 2 and its last at 9, which gives "C:", "/:Music/:"
    // and "a.mp3". With a single "/:" both places are the same and the folder part is just "/:". A
    // key without one is all file name.
    const qsizetype first = key.indexOf("/:");
    const qsizetype last = key.lastIndexOf("/:");
    if (first < 0) {
        return {{}, {}, key};
    }
    return {key.first(first), key.sliced(first, last + 2 - first), key.sliced(last + 2)};
}

// The start tag `<NAME ` inside [from, to) of `text`, read, or nothing.
std::optional<TagAttributes> tag_in(QByteArrayView text, QByteArrayView start, qsizetype from,
                                    qsizetype to)
{
    const qsizetype at = find_bytes(text.first(to), start, from);
    if (at < 0) {
        return std::nullopt;
    }
    // Reading starts at the blank that ends `start`, just after the tag's name; offsets count from
    // the start of `text`, not from `from`.
    return read_tag_attributes(text.first(to), at + start.size() - 1);
}

// The value is copied into the edit because callers pass temporaries, such as the result of
// escaped(), that are gone after the call. Unchanged values give no edit.
void set_value(QList<TextEdit>& edits, const TagAttribute* attribute, QByteArrayView value)
{
    if (attribute && attribute->value != value) {
        edits.append({attribute->value_start, attribute->value_start + attribute->value.size(),
                      value.toByteArray()});
    }
}

QByteArray escaped(const QString& text)
{
    return xml_escape(text).toUtf8();
}

struct ArtistTitle {
    QString artist, title;
};

// Splits at the first " - " only, so a title may hold further ones: "A - B - C" becomes "A" and "B
// - C".
ArtistTitle split_name(const QString& fake_name)
{
    const qsizetype separator = fake_name.indexOf(u" - "_s);
    return separator < 0 ? ArtistTitle{QString(), fake_name}
                         : ArtistTitle{fake_name.first(separator), fake_name.sliced(separator + 3)};
}

// The parts of the key go in as they are, since the key is already escaped and escaping it again
// would make it name another file. The two names are plain text and must be escaped.
QByteArray least_entry(QByteArrayView key, const QString& fake_name, QByteArrayView volume_id)
{
    const KeyParts parts = key_parts(key);
    const ArtistTitle names = split_name(fake_name);
    QByteArray entry = "<ENTRY TITLE=\"" + escaped(names.title) + "\" ARTIST=\"" +
                       escaped(names.artist) + "\"><LOCATION DIR=\"";
    entry += parts.dir;
    entry += "\" FILE=\"";
    entry += parts.file;
    entry += "\" VOLUME=\"";
    entry += parts.volume;
    entry += "\" VOLUMEID=\"";
    entry += volume_id.isEmpty() ? parts.volume : volume_id;
    entry += "\"></LOCATION>\n</ENTRY>";
    return entry;
}

// Where the collection's entries stand: each from "<ENTRY " to the end of its "</ENTRY>".
QList<TextRange> entries_in(QByteArrayView content, const CollectionSpan& collection)
{
    constexpr QByteArrayView entry_start = "<ENTRY ";
    constexpr QByteArrayView entry_end = "</ENTRY>";
    QList<TextRange> entries;
    const QByteArrayView inside = content.first(collection.end);
    // The search starts after the collection's start tag and cannot leave the collection. An entry
    // with no close tag ends the list, and the entries before it are kept.
    for (qsizetype at = find_bytes(inside, entry_start, collection.tag_end); at >= 0;) {
        const qsizetype end = find_bytes(inside, entry_end, at);
        if (end < 0) {
            break;
        }
        entries.append({at, end + entry_end.size()});
        at = find_bytes(inside, entry_start, end);
    }
    return entries;
}

// Both sides of a comparison must go through this, so that case and outer blanks do not matter.
QString folded(QStringView text)
{
    return text.trimmed().toString().toCaseFolded();
}

}  // namespace

// The search stops where the playlists section starts, so nothing inside a playlist can pass for
// the collection. A start tag without a close tag before that point gives nothing, and no later
// tag is tried.
std::optional<CollectionSpan> find_collection(QByteArrayView content)
{
    const std::optional<TextRange> playlists = find_playlists_section(content);
    const QByteArrayView before = playlists ? content.first(playlists->start) : content;
    for (qsizetype at = find_bytes(before, "<COLLECTION"); at >= 0;
         at = find_bytes(before, "<COLLECTION", at + 1)) {
        // 11 is the length of "<COLLECTION". The next byte must be a blank or ">", or this is a
        // longer tag name that merely begins the same way.
        const qsizetype after = at + 11;
        if (after < before.size() && before[after] != ' ' && before[after] != '>') {
            continue;
        }
        const TagAttributes tag = read_tag_attributes(before, after);
        constexpr QByteArrayView close = "</COLLECTION>";
        const qsizetype end = find_bytes(before, close, tag.end);
        if (end < 0) {
            return std::nullopt;
        }
        return CollectionSpan{at, end + close.size(), tag.end};
    }
    return std::nullopt;
}

// The joined key is an owned copy, but the ranges are offsets into `content` and fit only that
// very text. Entries whose LOCATION is missing, or lacks one of the three values, are left out.
QHash<QByteArray, TextRange> collection_entries_by_key(QByteArrayView content)
{
    QHash<QByteArray, TextRange> by_key;
    const std::optional<CollectionSpan> collection = find_collection(content);
    if (!collection) {
        return by_key;
    }
    for (const TextRange entry : entries_in(content, *collection)) {
        const std::optional<TagAttributes> location =
            tag_in(content, "<LOCATION ", entry.start, entry.end);
        if (!location) {
            continue;
        }
        const TagAttribute* volume = location->find("VOLUME");
        const TagAttribute* dir = location->find("DIR");
        const TagAttribute* file = location->find("FILE");
        if (!volume || !dir || !file) {
            continue;
        }
        QByteArray formed;
        formed.reserve(volume->value.size() + dir->value.size() + file->value.size());
        formed += volume->value;
        formed += dir->value;
        formed += file->value;
        if (!by_key.contains(formed)) {
            by_key.insert(formed, entry);
        }
    }
    return by_key;
}

// Changes are gathered as edits against the untouched entry and applied once at the end, so every
// offset read from a tag stays valid meanwhile. An empty `entry`, which with_collection_of passes
// when the history has none, leads to least_entry.
QByteArray shown_collection_entry(QByteArrayView entry, QByteArrayView key,
                                  const QString& fake_name, QByteArrayView volume_id)
{
    constexpr QByteArrayView entry_start = "<ENTRY ";
    if (!entry.startsWith(entry_start)) {
        return least_entry(key, fake_name, volume_id);
    }
    const TagAttributes entry_tag = read_tag_attributes(entry, entry_start.size() - 1);
    const ArtistTitle names = split_name(fake_name);
    QList<TextEdit> edits;
    const TagAttribute* title = entry_tag.find("TITLE");
    const TagAttribute* artist = entry_tag.find("ARTIST");
    set_value(edits, title, escaped(names.title));
    set_value(edits, artist, escaped(names.artist));
    // Without them a player would read the names from the audio file, the real ones.
    QByteArray added;
    if (!title) {
        added += " TITLE=\"" + escaped(names.title) + '"';
    }
    if (!artist) {
        added += " ARTIST=\"" + escaped(names.artist) + '"';
    }
    if (!added.isEmpty()) {
        // The place of the tag's ">", where an empty range inserts text. Both attributes go into
        // one edit, as two edits with the same start would have no fixed order after the sort.
        const qsizetype close = entry_tag.end - 1;
        edits.append({close, close, added});
    }

    const KeyParts parts = key_parts(key);
    if (const std::optional<TagAttributes> location =
            tag_in(entry, "<LOCATION ", entry_tag.end, entry.size())) {
        const TagAttribute* volume = location->find("VOLUME");
        // This compares with the old volume, so VOLUMEID stays untouched when the drive is the
        // same, even if `volume_id` is given. Going from "C:" to "D:" with no `volume_id` makes
        // the id "D:".
        if (volume && volume->value != parts.volume) {
            const QByteArrayView id = volume_id.isEmpty() ? parts.volume : volume_id;
            if (const TagAttribute* old_id = location->find("VOLUMEID")) {
                set_value(edits, old_id, id);
            } else if (const qsizetype quote = volume->value_start + volume->value.size();
                       quote < entry.size() && (entry[quote] == '"' || entry[quote] == '\'')) {
                // Another drive is found by its id; an entry without one gets its drive's.
                edits.append({quote + 1, quote + 1, " VOLUMEID=\"" + id.toByteArray() + '"'});
            }
        }
        set_value(edits, location->find("DIR"), parts.dir);
        set_value(edits, location->find("FILE"), parts.file);
        set_value(edits, volume, parts.volume);
    }
    if (const std::optional<TagAttributes> album =
            tag_in(entry, "<ALBUM ", entry_tag.end, entry.size())) {
        set_value(edits, album->find("TITLE"), {});
    }
    if (const std::optional<TagAttributes> info =
            tag_in(entry, "<INFO ", entry_tag.end, entry.size())) {
        for (const TagAttribute& attribute : info->attributes) {
            if (std::find(std::begin(FREE_TEXT_INFO), std::end(FREE_TEXT_INFO), attribute.name) !=
                std::end(FREE_TEXT_INFO)) {
                set_value(edits, &attribute, {});
            }
        }
    }
    // The edits were added tag by tag and attribute by attribute, for instance FILE before VOLUME,
    // whatever their order in the text.
    std::sort(edits.begin(), edits.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
    return apply_edits(entry, edits);
}

// `text` supplies everything outside the collection and `history` only the entries to copy. The
// old entries are dropped, including those whose key is also shown.
QByteArray with_collection_of(QByteArrayView text, QByteArrayView history,
                              const QList<ShownEntry>& shown)
{
    const std::optional<CollectionSpan> collection = find_collection(text);
    if (!collection) {
        return text.toByteArray();
    }
    const QHash<QByteArray, TextRange> sources = collection_entries_by_key(history);
    QSet<QByteArrayView> done;
    QByteArray entries;
    qsizetype count = 0;
    for (const ShownEntry& entry : shown) {
        // For a key shown twice the first one decides the name and the source. The set holds views
        // into `shown`, which does not change during the loop.
        if (done.contains(entry.key)) {
            continue;
        }
        done.insert(entry.key);
        const auto source = sources.constFind(entry.history_key.toByteArray());
        // An empty view when the history has no entry for the key; the track then still gets an
        // entry, with just its file and fake name.
        const QByteArrayView copied =
            source == sources.cend() ? QByteArrayView()
                                     : history.sliced(source->start, source->end - source->start);
        entries += shown_collection_entry(copied, entry.key, entry.fake_name, entry.volume_id);
        entries += '\n';
        ++count;
    }

    // The start tag as it was, with its count made true.
    QByteArray start_tag =
        text.sliced(collection->start, collection->tag_end - collection->start).toByteArray();
    // Read from the copy, so its offsets fit the replacement below. Without an ENTRIES attribute
    // none is added.
    const TagAttributes tag = read_tag_attributes(start_tag, 11);
    if (const TagAttribute* entries_count = tag.find("ENTRIES")) {
        start_tag.replace(entries_count->value_start, entries_count->value.size(),
                          QByteArray::number(count));
    }
    QByteArray result;
    result.reserve(text.size() - (collection->end - collection->start) + start_tag.size() +
                   entries.size() + 16);
    result += text.first(collection->start);
    result += start_tag;
    result += entries;
    result += "</COLLECTION>";
    result += text.sliced(collection->end);
    return result;
}

// Counts each key once, however often it was played. A track without a collection entry is part of
// `distinct` but never of the result, since there is no artist or album to compare with.
qsizetype tracks_in_named_folders(QByteArrayView history, const QList<KeySpan>& keys,
                                  qsizetype* distinct)
{
    const QHash<QByteArray, TextRange> entries = collection_entries_by_key(history);
    QSet<QByteArrayView> seen;
    qsizetype named = 0;
    for (const KeySpan span : keys) {
        const QByteArrayView key = history.sliced(span.start, span.size);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        const auto entry = entries.constFind(key.toByteArray());
        if (entry == entries.cend()) {
            continue;
        }
        const QByteArrayView text = history.sliced(entry->start, entry->end - entry->start);
        QSet<QString> names;
        // 6 is the length of "<ENTRY", so reading starts at the blank after it.
        const TagAttributes entry_tag = read_tag_attributes(text, 6);
        if (const TagAttribute* artist = entry_tag.find("ARTIST")) {
            names.insert(folded(xml_unescape(QString::fromUtf8(artist->value))));
        }
        if (const std::optional<TagAttributes> album =
                tag_in(text, "<ALBUM ", entry_tag.end, text.size())) {
            if (const TagAttribute* title = album->find("TITLE")) {
                names.insert(folded(xml_unescape(QString::fromUtf8(title->value))));
            }
        }
        // A missing artist or album must not count as a name: a folder made of blanks folds to
        // empty text and would match it.
        names.remove(QString());
        // "/:Music/:Some Artist/:" splits into "Music" and "Some Artist". Each folder is unescaped
        // after the split and compared whole, so "Some Artist - Live" does not match the artist
        // "Some Artist".
        const QStringList folders =
            QString::fromUtf8(key_parts(key).dir).split(u"/:"_s, Qt::SkipEmptyParts);
        if (std::any_of(folders.begin(), folders.end(), [&names](const QString& folder) {
                return names.contains(folded(xml_unescape(folder)));
            })) {
            ++named;
        }
    }
    if (distinct) {
        *distinct = seen.size();
    }
    return named;
}

}  // namespace km::nml
