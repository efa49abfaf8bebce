// Real Traktor files and hostile ones: every function reads them without crashing or
// hanging, and a file that cannot be read says why.

#include "nml/nml.h"

#include "base/error.h"
#include "history_generator.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::nml {
namespace {

// A history as Traktor lays it out: the project's own, made for the tests, and the real
// files beside the project when they are there.
struct RealHistory {
    // Also the source of the name handed to get_shutdown_offset, so the stamp in the file name is
    // part of the expectation.
    QString path;
    qsizetype tracks = 0;
    // Empty means the first name is not checked, as for the 54-entry sample.
    QString first_track;
    QStringList volumes;                 ///< of its tracks, in the order they first appear
    // Compared only when volumes is filled in, as one condition guards both checks.
    QString first_path;                  ///< on disk, below the volume root
    // An empty optional skips the check. A plain 0 could not say that, because 0 is a real answer
    // of get_shutdown_offset, the one for a name without a stamp.
    std::optional<int> shutdown_offset;  ///< when known
    bool is_history = true;              ///< false for an exported playlist: no decks, no times
};

// The three histories of the test data are listed on every run, the samples only when their folder
// is found. A field left at its default switches off the check that uses it, so a sample needs no
// more than a path and a track count.
QList<RealHistory> real_histories()
{
    QList<RealHistory> histories{
        // Version 19: a stem, a track played twice, escapes, and a set past midnight.
        {test::data_file(u"stem-set/history_2024y05m18d_00h13m36s.nml"_s),
         6,
         u"Halden Moor - Nocturne Drive (Extended Mix)"_s,
         {u"Macintosh HD"_s},
         u"Macintosh HD/Users/dj/Music/Crates/Deep/Halden Moor - Nocturne Drive (Extended Mix).mp3"_s,
         5},
        // An older file on three drives, without UUID, SETS or PLAYEDPUBLIC.
        {test::data_file(u"three-volumes/history_2021y11m06d_22h17m46s.nml"_s),
         5,
         u"Tamsin Vale - Low Orbit"_s,
         {u"Music SSD"_s, u"TOSHIBA EXT"_s, u"Macintosh HD"_s},
         u"Music SSD/Sets/2021/Tamsin Vale - Low Orbit.mp3"_s,
         4},
        // Copied from Windows: drive letters for volumes, CR LF line ends.
        {test::data_file(u"windows-drives/history_2023y03m04d_01h23m20s.nml"_s),
         4,
         u"Rhoda Kern - Steel Garden"_s,
         {u"D:"_s, u"E:"_s},
         u"D:/DJ/Techno/Rhoda Kern - Steel Garden.mp3"_s,
         42},
    };
    if (const QString dir = test::nml_samples_dir(); !dir.isEmpty()) {
        histories.append(
            {QDir(dir).filePath(u"v18-history-7-entries.nml"_s), 7, u"Nocturno (Original Mix)"_s});
        histories.append({QDir(dir).filePath(u"v19-history-54-entries.nml"_s), 54});
        // Naming the fields lets this entry skip those between tracks and is_history, which keep
        // their defaults.
        histories.append({.path = QDir(dir).filePath(u"v16-playlist-export-34-entries.nml"_s),
                          .tracks = 34,
                          .is_history = false});
    }
    return histories;
}

// Gives the first folder below the volume root: root/Music SSD/Sets/2021/a.mp3 gives “Music SSD”.
// The path must start with the root and a slash, since that many characters are cut off unseen.
QString volume_of(const QString& real_path)
{
    return real_path.sliced(volume_root().size() + 1).section(u'/', 0, 0);
}

// The tests of real files read the project's own histories, and the real Traktor samples
// beside the clone when they are there; their absence shows here as a skip.
TEST(RealFiles, the_real_traktor_samples_are_beside_the_clone)
{
    if (test::nml_samples_dir().isEmpty()) {
        GTEST_SKIP() << "no ../shared/nml-samples beside this clone: the tests of real files "
                        "read only the histories of tests/data";
    }
    EXPECT_FALSE(QDir(test::nml_samples_dir()).entryList({u"*.nml"_s}, QDir::Files).isEmpty());
}

TEST(RealFiles, track_lists_of_real_traktor_files)
{
    for (const RealHistory& history : real_histories()) {
        SCOPED_TRACE(history.path.toStdString());
        const QString text = read_history_file(history.path);
        // The history copied from Windows has CR LF line ends, so this holds only if reading turns
        // them into plain LF.
        EXPECT_FALSE(text.contains(u'\r'));
        const QList<TrackRecord> tracks = get_history_tracks(text, 9999);
        // An assertion, not an expectation: tracks.first() below must not run on an empty list. A
        // wrong count therefore ends the whole test, and the histories after it are not tried.
        ASSERT_EQ(tracks.size(), history.tracks);
        if (!history.first_track.isEmpty()) {
            EXPECT_EQ(tracks.first().track_name, history.first_track);
        }
        QStringList volumes;
        for (const TrackRecord& track : tracks) {
            EXPECT_TRUE(key_stays_on_volume(track.key)) << track.key.toStdString();
            const QString path = key_to_real_path(track.key);
            EXPECT_TRUE(path.startsWith(volume_root() + u'/'));
            // Adding a volume only once, at its first track, gives the order that the volumes
            // field is written in.
            if (!volumes.contains(volume_of(path))) {
                volumes.append(volume_of(path));
            }
        }
        if (!history.volumes.isEmpty()) {
            EXPECT_EQ(volumes, history.volumes);
            EXPECT_EQ(key_to_real_path(tracks.first().key),
                      volume_root() + u'/' + history.first_path);
        }
        if (history.shutdown_offset) {
            // Only the file name is passed, without its folders, because the offset is measured up
            // to the time stamped in that name.
            EXPECT_EQ(get_shutdown_offset(QFileInfo(history.path).fileName(), text),
                      *history.shutdown_offset);
        }
    }
}

// The names and the paths on disk are plain text; the file names keep the file's escapes.
TEST(RealFiles, a_stem_and_a_track_played_twice_are_entries_like_any_other)
{
    const QString text =
        read_history_file(test::data_file(u"stem-set/history_2024y05m18d_00h13m36s.nml"_s));
    QStringList names;
    for (const TrackRecord& track : get_history_tracks(text, 9999)) {
        names.append(track.track_name);
    }
    // The first and the fourth name are the same: a track played twice gives two records, which
    // are not merged.
    EXPECT_EQ(names, (QStringList{u"Halden Moor - Nocturne Drive (Extended Mix)"_s,
                                  u"Kessa & Lune - Don't Look Back"_s, u"Varo Sund - Glasshouse"_s,
                                  u"Halden Moor - Nocturne Drive (Extended Mix)"_s,
                                  u"Émile Arnaud - Café Électrique"_s, u"Ostra - Signal Fade"_s}));
    const QList<TrackRecord> tracks = get_history_tracks(text, 9999);
    EXPECT_EQ(tracks[2].file_name, u"Varo Sund - Glasshouse.stem.mp4"_s);
    // The same track shows both forms: file_name still has &amp;amp; as in the file, while the
    // path made from its key has a plain &amp;.
    EXPECT_EQ(tracks[1].file_name, u"Kessa &amp; Lune - Don't Look Back.flac"_s);
    EXPECT_EQ(key_to_real_path(tracks[1].key), volume_root() +
                                                   u"/Macintosh HD/Users/dj/Music/Crates/Deep/"
                                                   u"Kessa & Lune - Don't Look Back.flac"_s);
}

TEST(RealFiles, a_real_history_is_cut_extended_and_nudged_only_where_asked)
{
    for (const RealHistory& history : real_histories()) {
        // An exported playlist has no start times to nudge.
        if (!history.is_history) {
            continue;
        }
        SCOPED_TRACE(history.path.toStdString());
        const QString text = read_history_file(history.path);
        const std::optional<TextRange> section = find_playlists_section(text);
        ASSERT_TRUE(section.has_value());
        // The text ahead of the section must come through each edit below unchanged, character for
        // character.
        const QString before = text.first(section->start);

        // Every history listed has at least four tracks, so asking for 3 with no extra entries is
        // always a cut. The ENTRIES attribute has to follow the new count.
        const QString cut = _set_playlist_entries(text, 3, {});
        EXPECT_EQ(get_history_tracks(cut, 9999).size(), 3);
        EXPECT_TRUE(cut.startsWith(before));
        EXPECT_TRUE(cut.contains(u"<PLAYLIST ENTRIES=\"3\" TYPE=\""_s));

        const QList<TrackRecord> tracks = get_history_tracks(text, 9999);
        const int longer = static_cast<int>(tracks.size()) + 2;
        // Two more entries than the file has, so two must be supplied; they reuse the keys of the
        // first two tracks. With 6 tracks the result has 8. The text after the section must stay
        // as it was, too.
        const QString extended =
            _set_playlist_entries(text, longer, {{tracks[0].key, {}}, {tracks[1].key, {}}});
        EXPECT_EQ(get_history_tracks(extended, 9999).size(), longer);
        EXPECT_TRUE(extended.startsWith(before));
        EXPECT_TRUE(extended.endsWith(text.sliced(section->end)));

        // The log callback accepts any arguments and drops them, as these checks look only at the
        // text.
        const QString unchanged = apply_nudges(text, 0, 0, [](auto&&...) {});
        EXPECT_EQ(unchanged, text);
        // A moved time can have more or fewer digits, 950 becoming 1010, so the number of start
        // times is compared and not the text length. The last check needs a history with no
        // STARTTIME ahead of its section, because apply_nudges moves those as well.
        const QString nudged = apply_nudges(text, 60, 0, [](auto&&...) {});
        EXPECT_EQ(start_times_in(nudged).size(), start_times_in(text).size());
        EXPECT_TRUE(nudged.startsWith(before));
    }
}

TEST(LargeFiles, a_history_of_9999_entries_is_read_whole)
{
    const bench::GeneratedHistory history =
        bench::generate_history({.entries = 9999, .folders = 200});
    // The limit is first exactly the number of entries, then one above it: neither may lose the
    // last entry or invent another.
    EXPECT_EQ(get_history_tracks(history.content, 9999).size(), 9999);
    EXPECT_EQ(get_history_tracks(history.content, 10000).size(), 9999);
    const QString cut = _set_playlist_entries(history.content, 35, {});
    EXPECT_EQ(get_history_tracks(cut, 9999).size(), 35);
    EXPECT_TRUE(cut.contains(u"<PLAYLIST ENTRIES=\"35\""_s));
}

TEST(LargeFiles, a_key_of_2000_segments_becomes_one_long_path)
{
    QString key = u"Music SSD"_s;
    // Builds Music SSD/:d0/:d1 and so on up to /:d1999, with “/:” as the separator between
    // segments.
    for (int i = 0; i < 2000; ++i) {
        key += u"/:d"_s + QString::number(i);
    }
    key += u"/:a.mp3"_s;
    // One opening tag is enough for a track: neither the entry nor the key element is closed here.
    const QList<TrackRecord> tracks =
        get_history_tracks(u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\""_s + key + u"\">"_s);
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].file_name, u"a.mp3"_s);
    // The key has 2001 separators, 2000 before the folders and one before the file. Each becomes
    // one slash, and one more joins the volume to the root, which makes 2002.
    EXPECT_EQ(key_to_real_path(key).count(u'/'), volume_root().count(u'/') + 2002);
    EXPECT_TRUE(key_stays_on_volume(key));
}

TEST(BadFiles, truncated_histories_are_read_as_far_as_they_go)
{
    const QString full = bench::generate_history({.entries = 40}).content;
    // Cuts at a third, at half and 20 characters before the end land wherever they happen to in a
    // tag or a value. How many tracks survive is therefore only bounded by 40, and the editing
    // functions need only return without throwing.
    for (const qsizetype length : {full.size() / 3, full.size() / 2, full.size() - 20}) {
        SCOPED_TRACE(length);
        const QString truncated = full.first(length);
        const QList<TrackRecord> tracks = get_history_tracks(truncated, 9999);
        EXPECT_LE(tracks.size(), 40);
        EXPECT_NO_THROW(_set_playlist_entries(truncated, 10, {}));
        EXPECT_NO_THROW(apply_nudges(truncated, 60, 60, [](auto&&...) {}));
        EXPECT_NO_THROW(get_shutdown_offset(u"history_2024y05m17d_23h41m07s.nml"_s, truncated));
    }
}

TEST(BadFiles, a_file_cut_inside_a_character_is_not_utf8)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
    // The byte c3 opens a two-byte character, as é is c3 a9, and the file ends before the second
    // byte. The escape has to stay last in the literal, because a hex digit after it would be read
    // as part of it.
    test::write_file(path, QByteArray("<NML><ENTRY KEY=\"Caf\xc3"));
    EXPECT_THAT([&] { read_history_file(path); },
                testing::ThrowsMessage<Error>(
                    HasSubstr("“history_2024y05m17d_23h41m07s.nml” is not UTF-8 text")));
}

TEST(BadFiles, a_file_of_100_megabytes_is_refused_with_its_size)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"huge.nml"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(100LL * 1024 * 1024));  // sparse: no disk is used
    file.close();
    // The file has 104,857,600 bytes, so “100.0 MB” also fixes the unit at 1024 × 1024 bytes; with
    // a million bytes it would read 104.9. The limit that follows “more than” is left open.
    EXPECT_THAT([&] { read_history_file(path); },
                testing::ThrowsMessage<Error>(HasSubstr("“huge.nml” is 100.0 MB, more than")));
}

TEST(BadFiles, a_missing_file_is_named)
{
    // The message gives the file name without its folder.
    EXPECT_THAT([] { read_history_file(u"/nowhere/history.nml"_s); },
                testing::ThrowsMessage<Error>(HasSubstr("“history.nml” was not found")));
}

TEST(BadFiles, pathological_repetitions_stay_linear)
{
    // Many openings that never close: each scan must give up once, not once per opening.
    const QString openings =
        QString(u"<PLAYLISTS><ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"a"_s).repeated(50000);
    EXPECT_EQ(_set_playlist_entries(openings, 1, {}), openings);
    EXPECT_LE(get_history_tracks(openings, 9999).size(), 9999);
    // Here the section does close, so the search goes on to the entries inside it. None of them is
    // complete, and even a request for 0 entries leaves the text as it is.
    const QString unclosed =
        u"<PLAYLISTS>"_s + QString(u"<ENTRY><PRIMARYKEY "_s).repeated(50000) + u"</PLAYLISTS>"_s;
    EXPECT_EQ(_set_playlist_entries(unclosed, 0, {}), unclosed);
}

}  // namespace
}  // namespace km::nml
