#include "support/mockup_from_text.h"

namespace km::jobs {

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop)
{
    const QByteArray text = content.toUtf8();
    MockupSource source{nml_path, text,         text,
                        {},       actual_count, nml::track_key_spans(text, nml::MAX_TRACKS)};
    // Tracks read from this very text, repeats in turn, are its own entries; any others get a
    // text of their keys of their own.
    for (qsizetype i = 0; i < tracks.size() && !source.own_keys.isEmpty(); ++i) {
        const nml::KeySpan own = source.own_keys[i % source.own_keys.size()];
        if (i >= source.own_keys.size() && i < actual_count) {
            break;
        }
        if (QByteArrayView(text).sliced(own.start, own.size) != tracks[i].key.toUtf8()) {
            break;
        }
        source.tracks.append(own);
    }
    QByteArray key_text;
    if (source.tracks.size() != tracks.size() || actual_count > source.own_keys.size()) {
        source.tracks.clear();
        for (const nml::TrackRecord& track : tracks) {
            const QByteArray key = track.key.toUtf8();
            source.tracks.append({key_text.size(), key.size()});
            key_text += key;
        }
        source.key_text = key_text;
    }
    return write_mockup(source, fake_names, fake_prefix, log, stop);
}

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log)
{
    return write_mockup(nml_path, content, tracks, fake_names, actual_count, fake_prefix, log,
                        std::stop_token());
}

}  // namespace km::jobs
