/*
 * Runs the generate job on histories written into a test volume, then checks its log, its result
 * and what it left on disk. A run that works gives the mockup's path as its result; the helpers go
 * from there to the list of names beside it and to its track entries, whose keys lead to the
 * links. A run that fails or is stopped gives an empty result, and the tests then look for mockups
 * and links left behind. Tests that take away write permission or fill a disk skip where that
 * cannot be arranged.
 */
#include "jobs/generate_job.h"

#include "jobs/symlink_sweep.h"

#include "base/resource_path.h"
#include "base/utf8_file.h"
#include "history_generator.h"
#include "job_test_support.h"
#include "nml/nml.h"
#include "support/qt_printers.h"
#include "support/small_disk.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

// The time in the name matters as well as the form: the full-run test works out its shutdown
// offset from 23:41:07.
const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

// Adds to the volume fixture one way to run the job and three ways to read a mockup back. Those
// three need a run that worked.
class GenerateJob : public test::VolumeFixture {
protected:
    // Writes one name a line, “Listed 0 - Name” and on. The count is part of the file name, so
    // lists of different lengths can stand side by side.
    QString list_file(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += u"Listed %1 - Name\n"_s.arg(i);
        }
        const QString path = history_path() + u"/list %1.txt"_s.arg(count);
        test::write_file(path, text.toUtf8());
        return path;
    }

    test::JobOutput run(const GenerateArgs& args)
    {
        test::JobOutput output = test::generated(args);
        // A job reports one result however it ends; a second one, or none, fails the test here.
        EXPECT_EQ(output.results.size(), 1);
        return output;
    }

    static QString mockup_of(const test::JobOutput& output)
    {
        // std::get throws when the job gave no path, so a failed run ends the test here rather
        // than in a later check on an empty path.
        return std::get<QString>(output.result());
    }

    static QStringList sidecar_of(const test::JobOutput& output)
    {
        // The split gives one item per entry because the list has no newline at its end; one would
        // add an empty name and upset the size checks.
        return read_utf8_file(nml::sidecar_path(mockup_of(output))).split(u'\n');
    }

    static QList<nml::TrackRecord> tracks_of(const test::JobOutput& output)
    {
        // 9999 is the most tracks the job accepts, so this limit cuts nothing off.
        return nml::get_history_tracks(nml::read_history_file(mockup_of(output)), 9999);
    }
};

// Each row is a run whose numbers of tracks found, tracks requested and names available differ,
// since each of the three can limit the set. A name repeats after the last distinct one: with 12
// tracks found and 20 requested, entries 12 to 19 carry the names of 0 to 7.
TEST_F(GenerateJob, tracks_are_cut_or_cycled_and_names_repeat_with_them)
{
    const struct {
        const char* what;
        int found;
        int requested;
        QString method;
        int list_names;  // for txt_custom
        QString found_line;
        // Usually the number requested. A custom list shorter than the set cuts it when no cycling
        // is needed: 3 names for 10 of 10 tracks give 3 entries, but 12 requested of 10 give all
        // 12.
        int entries;
        // At most 35: a set of 40 repeats the names of entries 0 to 4 in entries 35 to 39.
        int asked;  // distinct names before they repeat
    } cases[] = {
        {"more asked than found", 12, 20, u"auto"_s, 0, u"found 12 tracks — cycling to fill 20."_s,
         20, 12},
        {"fewer asked than found", 40, 10, u"auto"_s, 0, u"found 40 tracks."_s, 10, 10},
        {"at most 35 names are asked for", 40, 40, u"claude"_s, 0, u"found 40 tracks."_s, 40, 35},
        {"a short list makes a short mockup", 10, 10, u"txt_custom"_s, 3, u"found 10 tracks."_s, 3,
         3},
        {"a short list repeats when cycling", 10, 12, u"txt_custom"_s, 3,
         u"found 10 tracks — cycling to fill 12."_s, 12, 3},
        {"a long list gives 35 names before repeating", 40, 45, u"txt_custom"_s, 50,
         u"found 40 tracks — cycling to fill 45."_s, 45, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's description becomes part of the file name, so each row has a history of its
        // own.
        const QString nml = history_of(c.found, u"history_%1.nml"_s.arg(QString::fromUtf8(c.what)));
        const test::JobOutput output =
            run({.nml_path = nml,
                 .method = c.method,
                 .custom_txt = c.list_names ? list_file(c.list_names) : QString(),
                 .n_tracks = c.requested});
        EXPECT_TRUE(output.texts().contains(c.found_line));
        const QList<nml::TrackRecord> tracks = tracks_of(output);
        const QStringList names = sidecar_of(output);
        // Both sizes are fatal checks because the loops below index the two lists by entry.
        ASSERT_EQ(tracks.size(), c.entries);
        ASSERT_EQ(names.size(), c.entries);
        for (int i = c.asked; i < c.entries; ++i) {
            EXPECT_EQ(names[i], names[i % c.asked]) << i;
        }
        // A repeated track carries the same name as its first appearance, so the same link.
        for (int i = c.found; i < c.entries && c.asked == c.found; ++i) {
            // The loop's condition limits this to the first row, where names and tracks repeat at
            // the same step. With 10 tracks and 3 names, entry 10 repeats track 0 but carries name
            // 10 % 3 = 1, so its key need not be the same.
            EXPECT_EQ(tracks[i].key, tracks[i % c.found].key) << i;
        }
    }
}

TEST_F(GenerateJob, edited_names_are_used_as_they_are_and_cycled)
{
    const QString nml = history_of(12);
    // Holds 15 names in spite of what it is called: first(10) is a list shorter than the 12
    // tracks, and the whole is one that is longer.
    QStringList ten;
    for (int i = 0; i < 15; ++i) {
        ten.append(u"Edited %1 - Name"_s.arg(i));
    }
    // The method needs a list file, none is given, and both boosters are switched on. None of it
    // may matter, since edited names take the place of the whole naming step.
    const test::JobOutput cycled = run({.nml_path = nml,
                                        .method = u"txt_custom"_s,
                                        .n_tracks = 12,
                                        .post_cross = true,
                                        .post_scramble = true,
                                        .editor_names = ten.first(10)});
    // 10 names for 12 entries: the last two take the first two names again.
    EXPECT_EQ(sidecar_of(cycled), ten.first(10) + ten.first(2));
    EXPECT_TRUE(cycled.texts().contains(u"using edited names from preview."_s));
    // The boosters' log line must be missing, because they would change names the user has already
    // settled.
    EXPECT_FALSE(cycled.texts().contains(u"\napplying chaos boosters..."_s));

    // With more names than tracks the set keeps its 12 entries and the last 3 names go unused.
    const test::JobOutput cut = run({.nml_path = nml, .n_tracks = 12, .editor_names = ten});
    EXPECT_EQ(sidecar_of(cut), ten.first(12));
    EXPECT_EQ(tracks_of(cut).size(), 12);
}

TEST_F(GenerateJob, a_full_run_logs_every_step_in_order)
{
    const QString nml = write_history(
        HISTORY, {add_audio(u"Crate/Queen - Tipsy.mp3"_s), add_audio(u"Crate/AC-DC - Low.mp3"_s)});
    // A plain earlier mockup is replaced without a word: nothing of it is unaccounted for.
    test::write_file(history_path() + u"/mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s,
                     "old");
    // The prefix gives the date of the new name, but its time is worked out again: 23h41m07s goes
    // in and 23h47m27s comes out. No tracks are missing a name here, as three are requested of two
    // and the third repeats the first.
    const test::JobOutput output = run({.nml_path = nml,
                                        .method = u"claude"_s,
                                        .n_tracks = 3,
                                        .post_cross = false,
                                        .fake_prefix = u"history_2025y01m09d_23h41m07s"_s,
                                        .start_nudge_secs = 300,
                                        .end_nudge_secs = -120,
                                        .cleanup_advice = u"run Cleanup first if needed"_s});
    // Two tracks start 200 s apart from 22:00 and last 200.5 s; the stamp says 23:41:07, so
    // the shutdown offset is 85267 - 79600 = 5667 s. Nudged, the starts are 79500 and 79580,
    // and a third made-up track ends at (79580 + 2 * 200 + 5667) mod 86400 = 85647, 23:47:27.
    const QString mockup = history_path() + u"/mockup_history_2025y01m09d_23h47m27s.nml"_s;
    // The fallback is "auto" with its pool, in a fresh order each run: no rule touches
    // "AC-DC - Low", so it takes one of the shipped names.
    const QString shipped_name = read_utf8_file(nml::sidecar_path(mockup)).split(u'\n').value(1);
    // The name picked for the second track differs from run to run, so it is read from the list
    // beside the mockup, checked against the shipped names, and then used in the expected log.
    EXPECT_TRUE(non_blank_lines(read_utf8_file(resource_path(u"mockup-fake-names.txt"_s)))
                    .contains(shipped_name));
    // The whole log is compared at once, so an extra line, a missing one, a changed order or a
    // wrong tag all fail. The count of links is 2 while three tracks are listed, as the first and
    // third lines name the same pair.
    EXPECT_EQ(output.lines,
              (QList<LogLine>{
                  {u"Start nudge: +5min"_s, LogTag::ok},
                  {u"End nudge: -2min"_s, LogTag::ok},
                  {u"found 2 tracks — cycling to fill 3."_s, LogTag::ok},
                  {u"asking Claude for fake names..."_s, LogTag::normal},
                  {u"Claude has no API key: set ANTHROPIC_API_KEY (in “AI services”, or in the "
                   u"environment), or choose another method — names come from auto."_s,
                   LogTag::warn},
                  // Two files: the third track repeats the first, and shares its link.
                  {u"\nCreating 2 symlinks for 3 tracks..."_s, LogTag::section},
                  {u"  ✓ Queen - Tipsy                     ->  Kings - Sober"_s, LogTag::ok},
                  {u"  ✓ AC-DC - Low                       ->  "_s + shipped_name, LogTag::ok},
                  {u"  ✓ Queen - Tipsy                     ->  Kings - Sober"_s, LogTag::ok},
                  {u"\nUsing fake prefix: history_2025y01m09d_23h47m27s"_s, LogTag::ok},
                  {u"\n✓ Done — 3 tracks"_s, LogTag::ok},
                  {u"✓ safe to share: 3 entries, each whole, no real name, times in order, 3 of 3 "
                   u"linked to their audio"_s,
                   LogTag::ok},
                  {u"-> "_s + mockup, LogTag::path},
              }));
    EXPECT_EQ(output.result(), JobResult{mockup});
    // The end nudge adds to the start nudge for the last real track: 79200 + 300 = 79500 for the
    // first, 79400 + 300 - 120 = 79580 for the second. The added third starts 200 s later, at
    // 79780.
    EXPECT_EQ(nml::start_times_in(nml::read_history_file(mockup)),
              (QList<int>{79500, 79580, 79780}));
}

// The methods that ask a service must still give a full set when they cannot reach it; for
// “claude” without a key the log of the full run shows the change to “auto”.
TEST_F(GenerateJob, every_method_works_without_a_network)
{
    const QString nml = history_of(6);
    for (const QString& method : {u"claude"_s, u"gemini"_s, u"auto"_s, u"shuffle_mix"_s,
                                  u"word_scramble"_s, u"txt_default"_s}) {
        SCOPED_TRACE(method.toStdString());
        const test::JobOutput output = run({.nml_path = nml,
                                            .method = method,
                                            .n_tracks = 6,
                                            .post_cross = true,
                                            .post_scramble = true});
        EXPECT_EQ(tracks_of(output).size(), 6);
        // A run that works ends with the mockup's path, while the failures tested below end with a
        // warning, so the last tag tells the two apart.
        EXPECT_EQ(output.lines.last().tag, LogTag::path);
    }
}

// Each row gives the job one bad input and the exact last line it must log. The checks after the
// loop cover all the rows together, so a mockup or link left by any of them fails the test.
TEST_F(GenerateJob, failures_end_with_one_line_and_no_result)
{
    const QString empty = write_history(u"empty.nml"_s, {});
    const QString bad_duration = history_path() + u"/history_2024y05m17d_23h41m07s.nml"_s;
    // The entry is well formed apart from its length: 1.2.3 has two points and cannot be read as a
    // number.
    test::write_file(bad_duration,
                     "<PLAYLISTS><PLAYLIST ENTRIES=\"1\"><ENTRY><PRIMARYKEY TYPE=\"TRACK\" "
                     "KEY=\"V/:a.mp3\"></PRIMARYKEY><EXTENDEDDATA DURATION=\"1.2.3\" "
                     "STARTTIME=\"5\"></EXTENDEDDATA></ENTRY></PLAYLIST></PLAYLISTS>");
    const QString latin = history_path() + u"/latin.nml"_s;
    // The byte e9 is é in Latin-1. In UTF-8 it opens a sequence of three bytes, and the “<” after
    // it cannot continue one, so the text is invalid.
    test::write_file(latin, "<NML>caf\xe9</NML>");
    // This file is never written; the path is there to be looked for in vain.
    const QString missing_list = history_path() + u"/no list.txt"_s;
    // Real audio files, so that the rows using these keys fail because of the damage to the
    // history and not for want of music.
    const QStringList keys = {add_audio(u"Crate/A.mp3"_s), add_audio(u"Crate/B.mp3"_s)};
    // Writes the file and returns its path, so a row can make its own input in place. All of these
    // files exist before the first run, since the table is built as a whole.
    const auto damaged = [this](const QString& name, const QString& text) {
        const QString path = history_path() + u'/' + name;
        test::write_file(path, text.toUtf8());
        return path;
    };
    const QString cut_short =
        u" is cut short: it ends before its playlist is closed, so it is "
        u"not a whole history. Was it copied while Traktor was still "
        u"writing it?"_s;

    // The limits are tried from both sides: -3 and 0 lie below the range of 1 to 9999, and 10000
    // is the first number above it. The collection asks for a single track, so its refusal cannot
    // come from the count. The playlist without decks holds 2 tracks and is asked for 3, because
    // it is the adding of entries that needs a deck.
    const struct {
        const char* what;
        GenerateArgs args;
        LogLine last;
    } cases[] = {
        {"cut after its last entry",
         {.nml_path = damaged(u"cut.nml"_s, test::cut_short_history(keys)), .method = u"auto"_s},
         {u"Error: “cut.nml”"_s + cut_short, LogTag::warn}},
        {"cut inside its last entry",
         {.nml_path = damaged(u"cut2.nml"_s, test::cut_short_history(keys, 20)),
          .method = u"auto"_s},
         {u"Error: “cut2.nml”"_s + cut_short, LogTag::warn}},
        {"a whole collection",
         {.nml_path = damaged(u"collection.nml"_s, test::two_playlist_history(keys, keys)),
          .method = u"auto"_s,
          .n_tracks = 1},
         {u"Error: “collection.nml” holds 2 playlists, not a single history. Choose one history "
          u"playlist from Traktor's History folder."_s,
          LogTag::warn}},
        {"an exported playlist, without decks, asked for more than it holds",
         {.nml_path =
              damaged(u"export.nml"_s, QString(test::history_with_keys(keys))
                                           .remove(QRegularExpression(u" DECK=\"\\d+\""_s))),
          .method = u"auto"_s,
          .n_tracks = 3},
         {u"Error: this playlist cannot be made longer than its 2 tracks: the playlist's last "
          u"entry has no deck, so no entries can be added after it. Ask for 2 tracks or fewer."_s,
          LogTag::warn}},
        {"no tracks", {.nml_path = empty}, {u"no tracks found in NML file."_s, LogTag::warn}},
        {"missing file",
         {.nml_path = history_path() + u"/gone.nml"_s},
         {u"Error: “gone.nml” was not found at "_s + history_path() + u"/gone.nml."_s,
          LogTag::warn}},
        {"not UTF-8",
         {.nml_path = latin},
         {u"Error: “latin.nml” is not UTF-8 text: it may be damaged, or not the kind of file "
          u"expected here."_s,
          LogTag::warn}},
        {"unreadable duration",
         {.nml_path = bad_duration},
         {u"Error: the playlist has a track length that is not a number: DURATION=\"1.2.3\""_s,
          LogTag::warn}},
        {"a count below one",
         {.nml_path = history_of(2, u"count.nml"_s), .method = u"auto"_s, .n_tracks = -3},
         {u"Error: the number of tracks must be 1 to 9999, not -3."_s, LogTag::warn}},
        {"a count of nothing",
         {.nml_path = history_of(2, u"none.nml"_s), .method = u"auto"_s, .n_tracks = 0},
         {u"Error: the number of tracks must be 1 to 9999, not 0."_s, LogTag::warn}},
        {"a count above the most",
         {.nml_path = history_of(2, u"many.nml"_s), .method = u"auto"_s, .n_tracks = 10000},
         {u"Error: the number of tracks must be 1 to 9999, not 10000."_s, LogTag::warn}},
        {"missing list",
         {.nml_path = history_of(2, u"list.nml"_s),
          .method = u"txt_custom"_s,
          .custom_txt = missing_list},
         {u"txt not found: "_s + missing_list, LogTag::warn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::JobOutput output = run(c.args);
        // Fatal, since last() on an empty list is not allowed.
        ASSERT_FALSE(output.lines.isEmpty());
        EXPECT_EQ(output.lines.last(), c.last);
        // The empty alternative means that no mockup path was handed out, whatever the log says.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    }
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
    // QDir::System makes the listing include links whose target is gone; without it a broken link
    // left behind would go unseen.
    for (const QFileInfo& entry :
         QDir(path_of(u"Crate"_s)).entryInfoList(QDir::Files | QDir::System)) {
        EXPECT_FALSE(entry.isSymbolicLink()) << entry.fileName().toStdString();
    }
}

TEST_F(GenerateJob, a_read_only_music_folder_is_reported_and_no_mockup_written)
{
    // Permission bits do not hold back the superuser, under whom the folder would take the links
    // and the test would fail for no good reason.
    const test::PermissionsBind permissions;
    if (!permissions.active()) {
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    const QString nml = history_of(3);
    // Read and execute let the job find and open the audio; without write no link can be added to
    // the folder.
    QFile::setPermissions(path_of(u"Crate"_s), QFile::ReadOwner | QFile::ExeOwner);
    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 3});
    // Write permission comes back before the checks, so a failed one does not leave a locked
    // folder behind.
    QFile::setPermissions(path_of(u"Crate"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Just the beginning is compared: “auto” may pick other names each run, so the link named in
    // the message is not known beforehand.
    EXPECT_TRUE(output.lines.last().text.startsWith(u"Error: the link “"_s));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

// A larger set than the other tests use: 1000 entries over 20 folders, lengthened by 200. The
// result is read by a real XML parser, since the text checks elsewhere would not notice a broken
// tag.
TEST_F(GenerateJob, a_generated_history_becomes_a_well_formed_mockup)
{
    const bench::GeneratedHistory history =
        bench::generate_history({.entries = 1000, .folders = 20, .volume = volume()});
    // Every track of the history gets a file, so each has audio to link to; a few bytes are
    // enough, as the links need no playable music.
    for (const QString& audio : history.audio_paths) {
        test::write_file(test::volume_dir() + u'/' + audio, "ID3");
    }
    const QString nml = history_path() + u'/' + HISTORY;
    test::write_file(nml, history.content.toUtf8());
    const test::JobOutput output = run({.nml_path = nml,
                                        .method = u"auto"_s,
                                        .n_tracks = 1200,
                                        .fake_prefix = u"history_2024y06m01d_00h00m00s"_s});
    QFile file(mockup_of(output));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int entries = 0;
    // readNext returns Invalid at the first error and atEnd is true after the last token, so the
    // loop ends either way; hasError below tells which it was.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        // The condition counts as 1 or 0, so the sum is the number of PRIMARYKEY elements, one for
        // each entry.
        entries += xml.isStartElement() && xml.name() == u"PRIMARYKEY"_s;
    }
    // Without this check a file broken after its last entry would still give the right count.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(entries, 1200);
    EXPECT_FALSE(output.texts().contains(u"⚠"_s, Qt::CaseSensitive));
}

TEST_F(GenerateJob, a_stopped_run_says_so_and_writes_nothing)
{
    std::stop_source stop;
    // The stop is asked before the job starts, so the result does not hang on timing: the job must
    // notice it before it writes anything.
    stop.request_stop();
    const test::JobOutput output =
        run({.nml_path = history_of(3), .method = u"auto"_s, .stop = stop.get_token()});
    EXPECT_EQ(output.lines.last().text, u"stopped."_s);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

TEST_F(GenerateJob, a_stem_is_a_track_and_keeps_its_ending)
{
    const QStringList keys = {add_audio(u"Crate/One.mp3"_s),
                              add_audio(u"Stems/Two - Loop.stem.mp4"_s),
                              add_audio(u"Crate/Three.mp3"_s), add_audio(u"Crate/Four.mp3"_s)};
    QString text = test::history_with_keys(keys);
    // The fixture writes every entry as a TRACK, so the second is turned into a STEM here. Taking
    // its key into the search text leaves the other three as they are.
    text.replace(u"<PRIMARYKEY TYPE=\"TRACK\" KEY=\""_s + keys[1],
                 u"<PRIMARYKEY TYPE=\"STEM\" KEY=\""_s + keys[1]);
    const QString nml = history_path() + u'/' + HISTORY;
    test::write_file(nml, text.toUtf8());

    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 4});
    const QString mockup = nml::read_history_file(mockup_of(output));
    EXPECT_TRUE(mockup.contains(u"<PLAYLIST ENTRIES=\"4\""_s));
    // The stem must be counted and rewritten as an entry like the rest; were it passed over, the
    // set would come out one short or show the real name.
    EXPECT_EQ(mockup.count(u"<ENTRY><PRIMARYKEY"_s), 4);
    EXPECT_TRUE(mockup.contains(u"<PRIMARYKEY TYPE=\"STEM\""_s));
    const QList<nml::TrackRecord> tracks = tracks_of(output);
    // Fatal, because the loop and the checks below index tracks and keys together.
    ASSERT_EQ(tracks.size(), 4);
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        EXPECT_NE(tracks[i].key, keys[i]) << "entry " << i << " still shows its real name";
    }
    // The whole double ending has to stay: a link ending in just .mp4 would no longer show that
    // the file is a stem.
    EXPECT_TRUE(tracks[1].file_name.endsWith(u".stem.mp4"_s));
    // The link is followed one step, to the audio it was made for, which shows that the new name
    // still leads to the right file.
    EXPECT_EQ(QFileInfo(nml::key_to_real_path(tracks[1].key)).symLinkTarget(),
              path_of(u"Stems/Two - Loop.stem.mp4"_s));
}

// All the links land in one folder and there are more tracks than distinct names, so names must
// clash. Tracks 35 to 39 get the names of 0 to 4 again and would share their links if the link
// names were not kept apart.
TEST_F(GenerateJob, forty_tracks_in_one_folder_each_keep_their_own_audio)
{
    const QString nml = history_of(40);
    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 40});
    const QList<nml::TrackRecord> tracks = tracks_of(output);
    ASSERT_EQ(tracks.size(), 40);
    // A set drops duplicates, so 40 keys at the end mean 40 different links.
    QSet<QString> keys;
    for (int i = 0; i < 40; ++i) {
        keys.insert(tracks[i].key);
        // Different keys are not enough: entry i must also lead to the audio of track i, or the
        // set would play the wrong music.
        EXPECT_EQ(QFileInfo(nml::key_to_real_path(tracks[i].key)).symLinkTarget(),
                  path_of(u"Crate/Nobody %1 - Nothing.mp3"_s.arg(i)))
            << "entry " << i;
    }
    EXPECT_EQ(keys.size(), 40);
    // Positions 35 on repeat the names of 0 on, each with a link name of its own.
    EXPECT_EQ(sidecar_of(output)[35], sidecar_of(output)[0]);
    // The file name is read as it stands in the XML, so it is unescaped before it is compared with
    // the plain name. The number goes before the ending, as in “name (2).mp3”.
    EXPECT_EQ(nml::xml_unescape(tracks[35].file_name), sidecar_of(output)[0] + u" (2).mp3"_s);
}

TEST_F(GenerateJob, a_history_folder_that_refuses_the_mockup_leaves_no_links)
{
    const test::PermissionsBind permissions;
    if (!permissions.active()) {
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    const QString nml = history_of(3);
    // The history can still be read, but nothing new can be created beside it.
    QFile::setPermissions(history_path(), QFile::ReadOwner | QFile::ExeOwner);
    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 3});
    // Given back before the checks, which go on to list this folder.
    QFile::setPermissions(history_path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The folder refuses the run's list of links before any link is made.
    EXPECT_EQ(output.lines.last(),
              (LogLine{u"Error: “mockup_history_2024y05m17d_23h41m07s.nml” could not be written "
                       u"(no permission to write there)."_s,
                       LogTag::warn}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    // Just the three audio files remain. QDir::System is there so that a broken link would be
    // counted too.
    EXPECT_EQ(QDir(path_of(u"Crate"_s))
                  .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              3);
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

// The user's music folder is itself made of links, so the job's links and the user's stand side by
// side and cleanup must tell them apart. The second round shows that the first left the library
// fit to be used again.
TEST_F(GenerateJob, a_library_made_of_links_survives_generate_and_cleanup_twice)
{
    QStringList keys;
    QDir().mkpath(path_of(u"Library"_s));
    for (int i = 1; i <= 6; ++i) {
        // Each file holds its own number, so reading through a link tells which track it reached.
        test::write_file(path_of(u"Drive/real %1.mp3"_s.arg(i)), "audio " + QByteArray::number(i));
        ASSERT_TRUE(QFile::link(path_of(u"Drive/real %1.mp3"_s.arg(i)),
                                path_of(u"Library/Track %1.mp3"_s.arg(i))));
        keys.append(key_of(u"Library/Track %1.mp3"_s.arg(i)));
    }
    // The target is relative and is itself a link: the alias leads to Track 1.mp3 beside it and
    // from there to the real file.
    ASSERT_TRUE(QFile::link(u"Track 1.mp3"_s, path_of(u"Library/My alias.mp3"_s)));
    const QString nml = write_history(HISTORY, keys);
    const auto own_links = [this] {
        return QDir(path_of(u"Library"_s))
            .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 6});
        const QList<nml::TrackRecord> tracks = tracks_of(output);
        ASSERT_EQ(tracks.size(), 6);
        // Each link leads through the library's own link to the music.
        QFile played(nml::key_to_real_path(tracks[3].key));
        ASSERT_TRUE(played.open(QIODevice::ReadOnly));
        EXPECT_EQ(played.readAll(), "audio 4");
        // 6 track links and the alias make 7 of the user's own; the job adds 6, which gives 13.
        EXPECT_EQ(own_links(), 13);

        const QStringList found = find_all_symlinks_in_nml_dirs(nml);
        // The search must find the job's 6 links and none of the user's 7, although all lie in the
        // same folder.
        EXPECT_EQ(found.size(), 6);
        EXPECT_EQ(remove_symlinks(found), 6);
        EXPECT_EQ(own_links(), 7);
    }
    for (int i = 1; i <= 6; ++i) {
        // The number of links alone would not show one that had been replaced, so each target is
        // compared with the one set at the start.
        EXPECT_EQ(QFileInfo(path_of(u"Library/Track %1.mp3"_s.arg(i))).symLinkTarget(),
                  path_of(u"Drive/real %1.mp3"_s.arg(i)));
    }
    EXPECT_TRUE(QFileInfo(path_of(u"Library/My alias.mp3"_s)).isSymbolicLink());
}

TEST_F(GenerateJob, a_full_disk_keeps_the_earlier_mockup_and_leaves_no_links)
{
    // Comes first because it mounts over the history folder: files written there earlier would be
    // hidden by the mount.
    const test::SmallDisk disk(history_path());
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system cannot be mounted here (the superuser can)";
    }
    const QString nml = history_of(3);
    const QString mockup = nml::mockup_path_for(nml);
    test::write_file(mockup, "the earlier mockup");
    // The history and the earlier mockup must be written before this, while there is still room
    // for them.
    disk.fill();
    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 3});
    EXPECT_EQ(output.lines.last(),
              (LogLine{u"Error: “mockup_history_2024y05m17d_23h41m07s.nml” could not be written "
                       u"(the disk is full)."_s,
                       LogTag::warn}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    // The old content has to be whole, so a failed write may neither empty the file nor leave it
    // half replaced.
    EXPECT_EQ(read_utf8_file(mockup), u"the earlier mockup"_s);
    for (const QFileInfo& entry :
         QDir(path_of(u"Crate"_s)).entryInfoList(QDir::Files | QDir::System)) {
        // The links belong to a mockup that was never written, so none may stay in the music
        // folder.
        EXPECT_FALSE(entry.isSymbolicLink()) << entry.fileName().toStdString();
    }
}

}  // namespace
}  // namespace km::jobs
