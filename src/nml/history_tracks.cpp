#include "nml/history_tracks.h"

#include "nml/utf8_text.h"

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// Traktor writes a path as the volume name followed by segments, each introduced by "/:".
constexpr QStringView segment_separator = u"/:";

// Only the three references that Traktor writes inside file names are decoded, each once,
// left to right: "a&amp;quot;b" becomes "a&quot;b", not a quote.
QString decode_path_references(QStringView text)
{
    static constexpr struct {
        QStringView reference;
        QStringView character;
    } references[] = {{u"&amp;", u"&"}, {u"&quot;", u"\""}, {u"&#39;", u"'"}};

    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool decoded = false;
        if (text[i] == u'&') {
            for (const auto& [reference, character] : references) {
                if (text.sliced(i).startsWith(reference)) {
                    result += character;
                    i += reference.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            result += text[i++];
        }
    }
    return result;
}

struct VolumePath {
    QString volume;    // trimmed, not decoded
    QString segments;  // trimmed, joined by "/", decoded
};

VolumePath split_key(const QString& key)
{
    const QList<QStringView> pieces = QStringView(key).split(segment_separator);
    QStringList segments;
    segments.reserve(pieces.size() - 1);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        segments.append(pieces[i].trimmed().toString());
    }
    return {pieces.first().trimmed().toString(), decode_path_references(segments.join(u'/'))};
}

}  // namespace

QString volume_root()
{
    const QString root = qEnvironmentVariable("KESTRINE_MOCKUP_VOLUME_ROOT");
    return root.isEmpty() ? u"/Volumes"_s : root;
}

QList<KeySpan> track_key_spans(QByteArrayView content, qsizetype n)
{
    // As the pattern `<ENTRY><PRIMARYKEY\b[^>]*? KEY="([^"]+)"` finds them, from the left:
    // any type of primary key counts, since Traktor writes stems (TYPE="STEM") into
    // histories too and the length rewrite counts every entry.
    constexpr QByteArrayView entry = "<ENTRY><PRIMARYKEY";
    constexpr QByteArrayView key_attribute = " KEY=\"";
    QList<KeySpan> keys;
    for (qsizetype at = content.indexOf(entry); at >= 0 && keys.size() < n;) {
        const qsizetype after = at + entry.size();
        qsizetype next_search = at + 1;
        qsizetype i = after;
        const bool boundary = i >= content.size() || !is_word_character(utf8_code_point(content, i));
        const qsizetype tag_end = content.indexOf('>', after);
        const qsizetype limit = tag_end < 0 ? content.size() : tag_end;
        for (qsizetype k = boundary ? content.indexOf(key_attribute, after) : -1; k >= 0 && k < limit;
             k = content.indexOf(key_attribute, k + 1)) {
            const qsizetype value = k + key_attribute.size();
            const qsizetype quote = content.indexOf('"', value);
            if (quote > value) {
                keys.append({value, quote - value});
                next_search = quote + 1;
                break;
            }
        }
        at = content.indexOf(entry, next_search);
    }
    return keys;
}

TrackRecord track_record_of_key(const QString& key)
{
    const qsizetype separator = key.lastIndexOf(segment_separator);
    QString file_name = separator >= 0 ? key.sliced(separator + segment_separator.size())
                                       : key.sliced(key.lastIndexOf(u'/') + 1);
    // A stem's file ends in ".stem.mp4"; the whole ending goes, so its name reads like any other.
    static constexpr QStringView audio_endings[] = {u".stem.mp4", u".mp3", u".m4a", u".flac",
                                                    u".wav",      u".aiff", u".ogg"};
    QString track_name = file_name;
    // As "$" does, an ending also counts before a final line break.
    const bool final_break = file_name.endsWith(u'\n');
    const QStringView name = QStringView(file_name).chopped(final_break ? 1 : 0);
    for (const QStringView ending : audio_endings) {
        if (name.endsWith(ending, Qt::CaseInsensitive)) {
            track_name.remove(name.size() - ending.size(), ending.size());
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
    const VolumePath parts = split_key(key);
    return volume_root() + u'/' + parts.volume + u'/' + parts.segments;
}

bool key_stays_on_volume(const QString& key)
{
    if (key.contains(QChar(u'\0'))) {
        return false;
    }
    const VolumePath parts = split_key(key);
    if (parts.volume.isEmpty() || parts.volume.contains(u'/') || parts.volume == u"."_s ||
        parts.volume == u".."_s) {
        return false;
    }
    // A segment may itself hold "/" ("a/../b"), so the joined path is what must not climb.
    for (const QStringView component : QStringView(parts.segments).split(u'/')) {
        if (component == u"." || component == u"..") {
            return false;
        }
    }
    return true;
}

}  // namespace km::nml
