// Real Traktor files and hostile ones: every function reads them without crashing or
// hanging, and a file that cannot be read says why.

#include "nml/nml.h"

#include "base/error.h"
#include "history_generator.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::nml {
namespace {

QString sample(const QString& name)
{
    const QString dir = test::nml_samples_dir();
    return dir.isEmpty() ? QString() : read_history_file(QDir(dir).filePath(name));
}

TEST(RealFiles, track_lists_of_real_traktor_files)
{
    if (test::nml_samples_dir().isEmpty()) {
        GTEST_SKIP() << "the real Traktor files are not beside the project";
    }
    const struct {
        QString file;
        qsizetype tracks;
        QString first_track;
    } cases[] = {
        {u"v18-history-7-entries.nml"_s, 7, u"Nocturno (Original Mix)"_s},
        {u"v19-history-54-entries.nml"_s, 54, {}},
        {u"v16-playlist-export-34-entries.nml"_s, 34, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString text = sample(c.file);
        const QList<TrackRecord> tracks = get_history_tracks(text, 9999);
        EXPECT_EQ(tracks.size(), c.tracks);
        if (!c.first_track.isEmpty()) {
            EXPECT_EQ(tracks.first().track_name, c.first_track);
        }
        for (const TrackRecord& track : tracks) {
            EXPECT_TRUE(key_stays_on_volume(track.key)) << track.key.toStdString();
            EXPECT_TRUE(key_to_real_path(track.key).startsWith(volume_root() + u'/'));
        }
    }
}

TEST(RealFiles, a_real_history_is_cut_extended_and_nudged_only_where_asked)
{
    if (test::nml_samples_dir().isEmpty()) {
        GTEST_SKIP() << "the real Traktor files are not beside the project";
    }
    const QString text = sample(u"v18-history-7-entries.nml"_s);
    const std::optional<TextRange> section = find_playlists_section(text);
    ASSERT_TRUE(section.has_value());
    const QString before = text.first(section->start);

    const QString cut = _set_playlist_entries(text, 3, {});
    EXPECT_EQ(get_history_tracks(cut, 9999).size(), 3);
    EXPECT_TRUE(cut.startsWith(before));
    EXPECT_TRUE(cut.contains(u"<PLAYLIST ENTRIES=\"3\" TYPE=\"PROTOCOL\""_s));

    const QList<TrackRecord> tracks = get_history_tracks(text, 9999);
    const QString extended =
        _set_playlist_entries(text, 9, {{tracks[0].key, {}}, {tracks[1].key, {}}});
    EXPECT_EQ(get_history_tracks(extended, 9999).size(), 9);
    EXPECT_TRUE(extended.endsWith(text.sliced(section->end)));

    const QString unchanged = apply_nudges(text, 0, 0, [](auto&&...) {});
    EXPECT_EQ(unchanged, text);
    EXPECT_EQ(start_times_in(apply_nudges(text, 60, 0, [](auto&&...) {})).size(),
              start_times_in(text).size());
}

TEST(LargeFiles, a_history_of_9999_entries_is_read_whole)
{
    const bench::GeneratedHistory history = bench::generate_history({.entries = 9999, .folders = 200});
    EXPECT_EQ(get_history_tracks(history.content, 9999).size(), 9999);
    EXPECT_EQ(get_history_tracks(history.content, 10000).size(), 9999);
    const QString cut = _set_playlist_entries(history.content, 35, {});
    EXPECT_EQ(get_history_tracks(cut, 9999).size(), 35);
    EXPECT_TRUE(cut.contains(u"<PLAYLIST ENTRIES=\"35\""_s));
}

TEST(LargeFiles, a_key_of_2000_segments_becomes_one_long_path)
{
    QString key = u"Music SSD"_s;
    for (int i = 0; i < 2000; ++i) {
        key += u"/:d"_s + QString::number(i);
    }
    key += u"/:a.mp3"_s;
    const QList<TrackRecord> tracks =
        get_history_tracks(u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\""_s + key + u"\">"_s);
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].file_name, u"a.mp3"_s);
    EXPECT_EQ(key_to_real_path(key).count(u'/'), volume_root().count(u'/') + 2002);
    EXPECT_TRUE(key_stays_on_volume(key));
}

TEST(BadFiles, truncated_histories_are_read_as_far_as_they_go)
{
    const QString full = bench::generate_history({.entries = 40}).content;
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
    EXPECT_THAT([&] { read_history_file(path); },
                testing::ThrowsMessage<Error>(HasSubstr("“huge.nml” is 100.0 MB, more than")));
}

TEST(BadFiles, a_missing_file_is_named)
{
    EXPECT_THAT([] { read_history_file(u"/nowhere/history.nml"_s); },
                testing::ThrowsMessage<Error>(HasSubstr("“history.nml” was not found")));
}

TEST(BadFiles, pathological_repetitions_stay_linear)
{
    // Many openings that never close: each scan must give up once, not once per opening.
    const QString openings = QString(u"<PLAYLISTS><ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"a"_s)
                                 .repeated(50000);
    EXPECT_EQ(_set_playlist_entries(openings, 1, {}), openings);
    EXPECT_LE(get_history_tracks(openings, 9999).size(), 9999);
    const QString unclosed = u"<PLAYLISTS>"_s + QString(u"<ENTRY><PRIMARYKEY "_s).repeated(50000) +
                             u"</PLAYLISTS>"_s;
    EXPECT_EQ(_set_playlist_entries(unclosed, 0, {}), unclosed);
}

}  // namespace
}  // namespace km::nml
