#include "nml/history_tracks.h"

#include "nml/utf8_text.h"
#include "nml/xml_escape.h"

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// Traktor writes a path as the volume name followed by segments, each introduced by "/:".
constexpr QStringView segment_separator = u"/:";

// A key's volume name and its segments (joined by "/"), each decoded, in one pass over the
// key. Both are taken exactly as written otherwise: a folder may well end in a blank. A
// reference never spans a "/:", so decoding segment by segment is decoding the joined text.
struct KeyParts {
    QString volume;
    QString segments;
};

// The next "/:" at or after `from`, found by its "/" (a general search for two characters
// costs far more over thousands of keys).
qsizetype next_separator(QStringView key, qsizetype from)
{
    for (qsizetype slash = key.indexOf(u'/', from); slash >= 0;
         slash = key.indexOf(u'/', slash + 1)) {
        if (slash + 1 < key.size() && key[slash + 1] == u':') {
            return slash;
        }
    }
    return -1;
}

KeyParts parts_of(QStringView key)
{
    qsizetype separator = next_separator(key, 0);
    KeyParts parts{xml_unescape(separator < 0 ? key : key.first(separator)), QString()};
    parts.segments.reserve(key.size());
    for (bool first = true; separator >= 0; first = false) {
        const qsizetype start = separator + segment_separator.size();
        separator = next_separator(key, start);
        const qsizetype end = separator < 0 ? key.size() : separator;
        if (!first) {
            parts.segments += u'/';
        }
        append_xml_unescaped(parts.segments, key.sliced(start, end - start));
    }
    return parts;
}

bool stays_on_volume(QStringView key, const KeyParts& parts)
{
    if (key.contains(QChar(u'\0'))) {
        return false;
    }
    if (parts.volume.isEmpty() || parts.volume.contains(u'/') || parts.volume == u"." ||
        parts.volume == u"..") {
        return false;
    }
    // A segment may itself hold "/" ("a/../b"), so the joined path is what must not climb.
    for (qsizetype start = 0; start <= parts.segments.size();) {
        qsizetype end = parts.segments.indexOf(u'/', start);
        end = end < 0 ? parts.segments.size() : end;
        const QStringView component = QStringView(parts.segments).sliced(start, end - start);
        if (component == u"." || component == u"..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

QString joined_path(const QString& root, const KeyParts& parts)
{
    QString path;
    path.reserve(root.size() + parts.volume.size() + parts.segments.size() + 2);
    path += root;
    path += u'/';
    path += parts.volume;
    path += u'/';
    path += parts.segments;
    return path;
}

}  // namespace

QString volume_root()
{
    const QString root = qEnvironmentVariable(VOLUME_ROOT_VARIABLE.toUtf8().constData());
    return root.isEmpty() ? VOLUME_ROOT : root;
}

QList<KeySpan> track_key_spans(QByteArrayView content, qsizetype n)
{
    // As the pattern `<ENTRY><PRIMARYKEY\b[^>]*? KEY="([^"]+)"` finds them, from the left:
    // any type of primary key counts, since Traktor writes stems (TYPE="STEM") into
    // histories too and the length rewrite counts every entry.
    constexpr QByteArrayView entry = "<ENTRY><PRIMARYKEY";
    constexpr QByteArrayView key_attribute = " KEY=\"";
    QList<KeySpan> keys;
    for (qsizetype at = find_bytes(content, entry); at >= 0 && keys.size() < n;) {
        const qsizetype after = at + entry.size();
        qsizetype next_search = at + 1;
        qsizetype i = after;
        const bool boundary =
            i >= content.size() || !is_word_character(utf8_code_point(content, i));
        const qsizetype tag_end = content.indexOf('>', after);
        const qsizetype limit = tag_end < 0 ? content.size() : tag_end;
        for (qsizetype k = boundary ? find_bytes(content, key_attribute, after) : -1;
             k >= 0 && k < limit; k = find_bytes(content, key_attribute, k + 1)) {
            const qsizetype value = k + key_attribute.size();
            const qsizetype quote = content.indexOf('"', value);
            if (quote > value) {
                keys.append({value, quote - value});
                next_search = quote + 1;
                break;
            }
        }
        at = find_bytes(content, entry, next_search);
    }
    return keys;
}

TrackRecord track_record_of_key(const QString& key)
{
    const qsizetype separator = key.lastIndexOf(segment_separator);
    QString file_name = separator >= 0 ? key.sliced(separator + segment_separator.size())
                                       : key.sliced(key.lastIndexOf(u'/') + 1);
    // A stem's file ends in ".stem.mp4"; the whole ending goes, so its name reads like any other.
    // The name is read as the text it stands for: "Tom &amp; Jerry" is "Tom & Jerry" from here
    // on, and is escaped again only where it goes back into a mockup.
    static constexpr QStringView audio_endings[] = {u".stem.mp4", u".mp3",  u".m4a", u".flac",
                                                    u".wav",      u".aiff", u".ogg"};
    // Only an ending at the very end: a name that ends in a line break keeps its ".mp3".
    QString track_name = xml_unescape(file_name);
    for (const QStringView ending : audio_endings) {
        if (track_name.endsWith(ending, Qt::CaseInsensitive)) {
            track_name.chop(ending.size());
            break;
        }
    }
    return {std::move(track_name), std::move(file_name), key};
}

TrackRecord track_record(QByteArrayView content, KeySpan key)
{
    return track_record_of_key(QString::fromUtf8(content.sliced(key.start, key.size)));
}

QList<TrackRecord> get_history_tracks(QByteArrayView content, int n)
{
    QList<TrackRecord> records;
    const QList<KeySpan> keys = track_key_spans(content, n);
    records.reserve(keys.size());
    for (const KeySpan key : keys) {
        records.append(track_record(content, key));
    }
    return records;
}

QList<TrackRecord> get_history_tracks(const QString& content, int n)
{
    return get_history_tracks(QByteArrayView(content.toUtf8()), n);
}

QString key_to_real_path(const QString& key)
{
    return joined_path(volume_root(), parts_of(key));
}

bool key_stays_on_volume(const QString& key)
{
    return stays_on_volume(key, parts_of(key));
}

QString key_file_component(QByteArrayView key)
{
    const qsizetype separator = key.lastIndexOf("/:");
    if (separator < 0) {
        return QString();  // the path ends in "/"
    }
    const QString segment = QString::fromUtf8(key.sliced(separator + segment_separator.size()));
    const QString decoded = xml_unescape(segment);
    // A segment may hold a "/" of its own, which the path then shows as a folder.
    return decoded.sliced(decoded.lastIndexOf(u'/') + 1);
}

std::optional<QString> real_path_on_volume(const QString& key, const QString& root)
{
    const KeyParts parts = parts_of(key);
    if (!stays_on_volume(key, parts)) {
        return std::nullopt;
    }
    return joined_path(root, parts);
}

}  // namespace km::nml
