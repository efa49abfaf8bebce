#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace km::nml {

/// One playlist entry as the system uses it. The track name is plain text ("Tom &amp; Jerry"
/// in the file is "Tom & Jerry" here); the file name and the key keep the file's XML escapes,
/// since they are what the file's attributes hold.
struct TrackRecord {
    QString track_name;  ///< the file name without its audio extension, decoded
    QString file_name;   ///< the key's last segment
    QString key;         ///< volume name followed by "/:"-introduced segments

    friend bool operator==(const TrackRecord&, const TrackRecord&) = default;
};

/// Where volumes are mounted unless VOLUME_ROOT_VARIABLE says otherwise.
inline const QString VOLUME_ROOT = QStringLiteral("/Volumes");
/// The environment variable that names another folder for the volumes.
inline const QString VOLUME_ROOT_VARIABLE = QStringLiteral("KESTRINE_MOCKUP_VOLUME_ROOT");

/// The folder under which volumes are mounted: VOLUME_ROOT, unless the environment variable
/// VOLUME_ROOT_VARIABLE is non-empty. Read on every call; callable from any thread.
QString volume_root();

/// The track records of a history playlist's text, in file order, at most `n` of them
/// (none for n <= 0). An entry is `<ENTRY><PRIMARYKEY ... KEY="...">` with a non-empty key,
/// whatever the key's TYPE (tracks and stems alike). The track name is the file name
/// without its audio ending (".stem.mp4" counting as one). Pure; never fails.
QList<TrackRecord> get_history_tracks(const QString& content, int n = 30);

/// The same on the UTF-8 bytes of a history's text.
QList<TrackRecord> get_history_tracks(QByteArrayView content, int n);

/// The most track entries read from a history, and the most tracks a mockup takes: far
/// above any DJ set, and within what one run can link and write in moments.
inline constexpr int MAX_TRACKS = 9999;

/// The tracks a mockup takes when the DJ chooses no number.
inline constexpr int DEFAULT_TRACKS = 35;

/// Where a track's key stands in the UTF-8 bytes of a history's text.
struct KeySpan {
    qsizetype start = 0;
    qsizetype size = 0;
};

/// The keys of the first `n` track entries, as get_history_tracks finds them, without making
/// records: a compact form for histories of thousands of entries. Pure; never fails.
QList<KeySpan> track_key_spans(QByteArrayView content, qsizetype n);

/// The record of the track whose key stands at `key` of `content`.
TrackRecord track_record(QByteArrayView content, KeySpan key);

/// The record of a track key: its file name and track name taken from it.
TrackRecord track_record_of_key(const QString& key);

/// The absolute path of the audio file that a track key names, under volume_root().
/// Volume and segments are taken exactly as written, blanks at their ends included, and
/// decoded (xml_unescape). Does not look at the file system; never fails.
QString key_to_real_path(const QString& key);

/// False when the key's path would leave its volume: an empty volume name or one holding
/// "/", a volume or path component that is "." or "..", or a NUL character. A real Traktor
/// key never has these; nothing is linked, listed or swept for a key that fails this.
bool key_stays_on_volume(const QString& key);

/// The last component of key_to_real_path(key), the audio file's own name, made without
/// the rest of the path.
QString key_file_component(QByteArrayView key);

/// The path of a key under `root` (volume_root(), asked once by the caller) when the key
/// stays on its volume, else nothing: key_to_real_path and key_stays_on_volume in one pass,
/// for the thousands of keys of a run.
std::optional<QString> real_path_on_volume(const QString& key, const QString& root);

}  // namespace km::nml
