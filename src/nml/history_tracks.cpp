#include "nml/history_tracks.h"

#include "base/text_rules.h"

#include <QRegularExpression>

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

QList<TrackRecord> get_history_tracks(const QString& content, int n)
{
    // Any type of primary key: Traktor writes stems (TYPE="STEM") into histories too, and the
    // length rewrite counts every entry, so both must see the same ones.
    static const QRegularExpression entry =
        unicode_regex(uR"~(<ENTRY><PRIMARYKEY\b[^>]*? KEY="([^"]+)")~"_s);
    // A stem's file ends in ".stem.mp4"; the whole ending goes, so its name reads like any other.
    // "\z", as "$" would also take an ending that a final line feed follows.
    static const QRegularExpression audio_extension =
        unicode_regex(uR"~(\.(stem\.mp4|mp3|m4a|flac|wav|aiff|ogg)\z)~"_s,
                      QRegularExpression::CaseInsensitiveOption);

    QList<TrackRecord> records;
    for (auto it = entry.globalMatch(content); records.size() < n && it.hasNext();) {
        QString key = it.next().captured(1);
        const qsizetype separator = key.lastIndexOf(segment_separator);
        QString file_name = separator >= 0 ? key.sliced(separator + segment_separator.size())
                                           : key.sliced(key.lastIndexOf(u'/') + 1);
        QString track_name = replace_literal(file_name, audio_extension, QString());
        records.append({std::move(track_name), std::move(file_name), std::move(key)});
    }
    return records;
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
