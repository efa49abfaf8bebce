/*
 * Builds the text of a synthetic history playlist in memory, along with the relative paths of the
 * audio files it names. Tracks and their play order are drawn first, with the order held as
 * indices into the track list. The collection is then written from the tracks and the playlist
 * from the order, so a replayed track has one collection entry and several playlist entries. One
 * random engine feeds every draw, so adding, removing or moving a draw changes everything drawn
 * after it for the same seed.
 */
#include "history_generator.h"

#include <QDate>
#include <QList>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::bench {

namespace {

const QStringList first_words = {u"Velvet"_s,   u"Copper"_s,   u"Silver"_s,  u"Neon"_s,
                                 u"Glass"_s,    u"Midnight"_s, u"Paper"_s,   u"Golden"_s,
                                 u"Static"_s,   u"Lunar"_s,    u"Crimson"_s, u"Électrique"_s,
                                 u"Northern"_s, u"Plastic"_s,  u"Hollow"_s,  u"Zlatni"_s};
const QStringList second_words = {u"Engine"_s, u"Owls"_s,     u"Lanterns"_s, u"Harbour"_s,
                                  u"Tide"_s,   u"Machines"_s, u"Avenue"_s,   u"Choir"_s,
                                  u"Parade"_s, u"Dancers"_s,  u"Signals"_s,  u"Mornar"_s};
const QStringList title_words = {u"Night"_s,  u"Shift"_s,  u"Slow"_s,   u"Bloom"_s,
                                 u"Minute"_s, u"Hand"_s,   u"Open"_s,   u"Road"_s,
                                 u"Low"_s,    u"Summer"_s, u"Fever"_s,  u"Heart"_s,
                                 u"Mirror"_s, u"Dance"_s,  u"Ljubav"_s, u"Café"_s};
// Each edition tag brings its own leading space, because it is appended straight to the title.
const QStringList tags = {u""_s,
                          u""_s,
                          u""_s,
                          u" (Extended Mix)"_s,
                          u" (Radio Edit)"_s,
                          u" [Remastered 2011]"_s,
                          u" (feat. Night Choir)"_s,
                          u" (Club Mix)"_s};
// Repeated values act as weights: mp3 fills three of the seven places, so about 43% of tracks get
// it.
const QStringList extensions = {u"mp3"_s,  u"mp3"_s, u"mp3"_s, u"m4a"_s,
                                u"flac"_s, u"wav"_s, u"aiff"_s};

QString xml_escape(const QString& text)
{
    // The ampersand must go first: replaced later, it would turn a finished &quot; into
    // &amp;quot;.
    QString escaped = text;
    escaped.replace(u'&', u"&amp;"_s);
    escaped.replace(u'"', u"&quot;"_s);
    escaped.replace(u'<', u"&lt;"_s);
    return escaped;
}

// Names are kept unescaped here and escaped only when written into the XML, so the same fields
// also serve for the plain audio paths.
struct Track {
    QString artist;
    QString title;
    QString folder;     // decoded, "/"-separated below the volume
    QString file_name;  // decoded
    // In seconds.
    double duration = 0;
};

}  // namespace

GeneratedHistory generate_history(const HistoryShape& shape)
{
    std::mt19937 random(shape.seed);
    const auto pick = [&random](const QStringList& list) {
        return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random));
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Distinct tracks first, then the play order with a few replays.
    QList<Track> tracks;
    QList<int> order;
    for (int i = 0; i < shape.entries; ++i) {
        // The first entry is always a new track, since a replay needs an earlier index to draw
        // from. With a share of 0.05, 40 entries hold about two replays.
        if (!tracks.isEmpty() && unit(random) < shape.repeat_share) {
            order.append(std::uniform_int_distribution<int>(0, int(tracks.size()) - 1)(random));
            continue;
        }
        Track track;
        track.artist = pick(first_words) + u' ' + pick(second_words);
        if (unit(random) < 0.1) {
            track.artist += u" & "_s + pick(second_words);
        }
        track.title = pick(title_words) + u' ' + pick(title_words) + pick(tags);
        // Tracks go round the folders in turn: with 10 folders, track index 0 and track index 10
        // both land in Crate 001. The lower bound of 1 keeps the modulo from dividing by zero.
        const int folder = int(tracks.size()) % std::max(shape.folders, 1);
        track.folder = u"Music/DJ Sets/Crate %1"_s.arg(folder + 1, 3, 10, QChar(u'0'));
        // The number follows the entry's position, replays included, and wraps after 20: position
        // 20 gives "01 - " again.
        const QString number =
            unit(random) < 0.3 ? u"%1 - "_s.arg(i % 20 + 1, 2, 10, QChar(u'0')) : QString();
        track.file_name = number + track.artist + u" - "_s + track.title + u'.' + pick(extensions);
        track.duration = 150.0 + unit(random) * 300.0;
        order.append(int(tracks.size()));
        tracks.append(track);
    }

    // Must equal VOLUME, DIR and FILE of the track's LOCATION joined together, for example Music
    // SSD/:Music/:DJ Sets/:Crate 001/: and then the file name.
    const auto key_of = [&shape](const Track& track) {
        return xml_escape(shape.volume) + u"/:"_s +
               xml_escape(track.folder).replace(u'/', u"/:"_s) + u"/:"_s +
               xml_escape(track.file_name);
    };

    QString text;
    // A rough size per entry, reserved at once to spare repeated regrowth while appending.
    text.reserve(shape.entries * 1400 + 4096);
    text +=
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"_s
        u"<NML VERSION=\"19\"><HEAD COMPANY=\"www.native-instruments.com\" "
        u"PROGRAM=\"Traktor\"></HEAD>\n<MUSICFOLDERS></MUSICFOLDERS>\n"_s;
    // Counts distinct tracks, while the playlist's ENTRIES below counts plays.
    text += u"<COLLECTION ENTRIES=\"%1\">"_s.arg(tracks.size());
    for (const Track& track : tracks) {
        text +=
            u"<ENTRY MODIFIED_DATE=\"2024/5/17\" MODIFIED_TIME=\"61234\" "
            u"AUDIO_ID=\"AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\" "
            u"TITLE=\"%1\" ARTIST=\"%2\">"
            u"<LOCATION DIR=\"/:%3/:\" FILE=\"%4\" VOLUME=\"%5\" VOLUMEID=\"%5\">"
            u"</LOCATION>\n"_s.arg(xml_escape(track.title), xml_escape(track.artist),
                                   xml_escape(track.folder).replace(u'/', u"/:"_s),
                                   xml_escape(track.file_name), xml_escape(shape.volume));
        // PLAYTIME drops the fraction of a second that the playlist's DURATION keeps. The tempo,
        // from 118 to 128, is drawn after all tracks and the order are settled, so it cannot alter
        // them.
        text +=
            u"<ALBUM TRACK=\"1\" TITLE=\"Crate Digging\"></ALBUM>\n"
            u"<MODIFICATION_INFO AUTHOR_TYPE=\"user\"></MODIFICATION_INFO>\n"
            u"<INFO BITRATE=\"320000\" GENRE=\"Disco\" KEY=\"8m\" PLAYCOUNT=\"3\" "
            u"PLAYTIME=\"%1\" IMPORT_DATE=\"2024/1/2\" LAST_PLAYED=\"2024/5/17\" "
            u"FLAGS=\"28\" FILESIZE=\"9876\"></INFO>\n"
            u"<TEMPO BPM=\"%2\" BPM_QUALITY=\"100\"></TEMPO>\n"
            u"<LOUDNESS PEAK_DB=\"-0.5\" PERCEIVED_DB=\"0.2\" ANALYZED_DB=\"0.2\">"
            u"</LOUDNESS>\n<MUSICAL_KEY VALUE=\"21\"></MUSICAL_KEY>\n</ENTRY>\n"_s
                .arg(int(track.duration))
                .arg(118.0 + unit(random) * 10.0, 0, 'f', 6);
    }
    text += u"</COLLECTION>\n<SETS ENTRIES=\"0\"></SETS>\n"_s;
    text +=
        u"<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES COUNT=\"1\">"
        u"<NODE TYPE=\"PLAYLIST\" NAME=\"HISTORY\"><PLAYLIST ENTRIES=\"%1\" "
        u"TYPE=\"PROTOCOL\" UUID=\"3de2cfe6e62047a090878b91b1ebaa72\">"_s.arg(order.size());
    // A long set runs for days: each entry is dated the day it starts on.
    const QDate first_day(2024, 5, 17);
    // Year, month and day share one integer, with eight bits each for month and day: 17 May 2024
    // is 2024 * 65536 + 5 * 256 + 17 = 132646161.
    const auto packed = [](QDate day) {
        return (day.year() << 16) | (day.month() << 8) | day.day();
    };
    double start = 79200;  // 22:00
    // The start counts seconds from midnight of the first day and is never reset. At 90000, the
    // division gives one day later and the remainder 3600, so the entry is dated 18 May at 01:00.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const Track& track = tracks[order[i]];
        text +=
            u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"%1\"></PRIMARYKEY>\n"
            u"<EXTENDEDDATA DECK=\"%2\" DURATION=\"%3\" EXTENDEDTYPE=\"HistoryData\" "
            u"PLAYEDPUBLIC=\"1\" STARTDATE=\"%4\" STARTTIME=\"%5\"></EXTENDEDDATA>\n"
            u"</ENTRY>\n"_s.arg(key_of(track))
                .arg(i % 2)
                .arg(track.duration, 0, 'f', 6)
                .arg(packed(first_day.addDays(qint64(start) / 86400)))
                .arg(qint64(start) % 86400);
        // The next track starts 8 seconds before this one ends. Durations are at least 150
        // seconds, so starts always move forward.
        start += track.duration - 8.0;
    }
    text +=
        u"</PLAYLIST>\n</NODE>\n</SUBNODES>\n</NODE>\n</PLAYLISTS>\n"
        u"<SORTING_ORDER PATH=\"HISTORY\"><SORTING_DATA IDX=\"5\" ORD=\"0\">"
        u"</SORTING_DATA>\n</SORTING_ORDER>\n</NML>\n"_s;

    GeneratedHistory history;
    history.content = std::move(text);
    // Walks the tracks, not the order, so a replay adds no second path.
    for (const Track& track : tracks) {
        history.audio_paths.append(shape.volume + u'/' + track.folder + u'/' + track.file_name);
    }
    return history;
}

}  // namespace km::bench
