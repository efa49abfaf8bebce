/*
 * Runs write_mockup on small histories in a test volume and checks what it leaves behind: links
 * beside the audio files, the rewritten history, its sidecar of fake names and the log. Most tests
 * go through the fixture's write(), which makes the history, reads it back, picks the tracks and
 * calls the writer; the others call write_mockup themselves to pass a stop token, generated
 * content or an edited text. The log lines gather in one list shared by all runs of a test, so
 * tests that look at lines by position in a loop clear it first. A second, plain version of the
 * renaming rules is kept here, and generated playlists are run through both to compare the
 * results.
 */
#include "jobs/mockup_writer.h"

#include "jobs/cleanup.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "base/utf8_file.h"
#include "history_generator.h"
#include "nml/nml.h"
#include "support/location_offsets.h"
#include "support/mockup_from_text.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

// Gives the values in the order they stand in the text and still XML-escaped, so an ampersand
// comes back as its entity. The word boundary keeps a name from matching the tail of a longer one:
// KEY does not match inside PRIMARYKEY.
QStringList attribute_values(const QString& text, const QString& name)
{
    QStringList values;
    const QRegularExpression pattern(u"\\b"_s + name + uR"~(="([^"]*)")~"_s);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        values.append(it.next().captured(1));
    }
    return values;
}

// A text with what its COLLECTION holds taken out.
QString without_collection(const QString& text)
{
    // The opening tag goes with the contents while the closing tag stays. Both sides of a
    // comparison are cut the same way, so the leftover tag does no harm, and a text lacking either
    // tag comes back whole.
    const qsizetype start = text.indexOf(u"<COLLECTION"_s);
    const qsizetype end = text.indexOf(u"</COLLECTION>"_s);
    return start < 0 || end < 0 ? text : text.first(start) + text.sliced(end);
}

// Qt gives an absolute path even for a link stored with a relative target, and an empty string
// when the path is no link, so comparing with an expected path also proves that a link is there.
QString link_target(const QString& path)
{
    return QFileInfo(path).symLinkTarget();
}

// A test body may call write() several times. The volume, the files on it and the log carry over
// from one call to the next, and the same history name leads to the same mockup name, so a later
// call replaces the earlier mockup.
class MockupWriter : public test::VolumeFixture {
protected:
    // Writes the mockup of a history holding the given keys, with the tracks read from it
    // (repeated in turn when more names than entries are given).
    QString write(const QStringList& keys, const QStringList& names,
                  const std::optional<QString>& prefix = {},
                  const QString& file_name = u"history_2024y05m17d_23h41m07s.nml"_s)
    {
        // The content is read back from the disk, not taken from the keys, so the writer gets the
        // path and the text of one and the same file.
        nml_path = write_history(file_name, keys);
        content = read_history_file(nml_path);
        const QList<nml::TrackRecord> found = nml::get_history_tracks(content, 9999);
        QList<nml::TrackRecord> tracks;
        // With 3 entries and 5 names the tracks are entries 0, 1, 2, 0, 1. The history must hold
        // at least one track unless names is empty, in which case the loop never runs.
        for (qsizetype i = 0; i < names.size(); ++i) {
            tracks.append(found[i % found.size()]);
        }
        // The count of tracks really found is passed apart from the list, which tells the writer
        // where the history's own entries end and the made-up repeats begin.
        return write_mockup(nml_path, content, tracks, names, int(found.size()), prefix, log());
    }

    static QString read_history_file(const QString& path) { return nml::read_history_file(path); }

    // Set by write(), or by a test that calls write_mockup itself; empty until then.
    QString nml_path;
    QString content;
};

TEST_F(MockupWriter, three_tracks_get_links_rewritten_entries_and_a_sidecar)
{
    const QStringList keys = {add_audio(u"Crate/A.mp3"_s), add_audio(u"Crate/B.mp3"_s),
                              add_audio(u"Other/C.mp3"_s)};
    const QString mockup = write(keys, {u"X"_s, u"Y"_s, u"Z"_s});

    EXPECT_EQ(mockup, history_path() + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s);
    EXPECT_EQ(link_target(path_of(u"Crate/X.mp3"_s)), path_of(u"Crate/A.mp3"_s));
    EXPECT_EQ(link_target(path_of(u"Crate/Y.mp3"_s)), path_of(u"Crate/B.mp3"_s));
    EXPECT_EQ(link_target(path_of(u"Other/Z.mp3"_s)), path_of(u"Other/C.mp3"_s));

    const QString text = read_history_file(mockup);
    // The names come in collection order, which here is the same as the order of play.
    EXPECT_EQ(attribute_values(text, u"FILE"_s), (QStringList{u"X.mp3"_s, u"Y.mp3"_s, u"Z.mp3"_s}));
    EXPECT_EQ(nml::get_history_tracks(text, 9999).size(), 3);
    EXPECT_EQ(nml::get_history_tracks(text, 9999)[0].key, key_of(u"Crate/X.mp3"_s));
    EXPECT_TRUE(text.contains(u"<PLAYLIST ENTRIES=\"3\""_s));
    // The sidecar holds the fake names as they were given, without extension, one to a line and
    // with no line break after the last.
    EXPECT_EQ(read_utf8_file(nml::sidecar_path(mockup)), u"X\nY\nZ"_s);
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/A.mp3"_s)).isFile());
}

TEST_F(MockupWriter, link_names_take_the_real_extension_and_escaped_attributes)
{
    // The extension is taken from the real file and put in lower case, so FLAC becomes flac. A
    // name with no dot, or with only a leading one as in .hidden, counts as having none and gets
    // mp3. A slash cannot stand in a file name and becomes a dash; the other special characters
    // stay as they are on disk and are escaped only in the attribute.
    const struct {
        QString real;
        QString fake;
        QString link;       // on disk, below the real file's folder
        QString attribute;  // FILE and the key's last segment
    } cases[] = {
        {u"Crate/Song.FLAC"_s, u"Fake - One"_s, u"Fake - One.flac"_s, u"Fake - One.flac"_s},
        {u"Crate/NoExtension"_s, u"Fake - Two"_s, u"Fake - Two.mp3"_s, u"Fake - Two.mp3"_s},
        {u"Crate/.hidden"_s, u"Fake - Three"_s, u"Fake - Three.mp3"_s, u"Fake - Three.mp3"_s},
        {u"Crate/AC.mp3"_s, u"AC/DC - Back"_s, u"AC-DC - Back.mp3"_s, u"AC-DC - Back.mp3"_s},
        {u"Crate/RR.mp3"_s, u"Rock & Roll - \"Night\" <Live>'s"_s,
         u"Rock & Roll - \"Night\" <Live>'s.mp3"_s,
         u"Rock &amp; Roll - &quot;Night&quot; &lt;Live&gt;&#39;s.mp3"_s},
        {u"Crate/Émoji.m4a"_s, u"Čaša 🎲 - Noć"_s, u"Čaša 🎲 - Noć.m4a"_s, u"Čaša 🎲 - Noć.m4a"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fake.toStdString());
        logged.clear();
        const QString mockup = write({add_audio(c.real)}, {c.fake});
        EXPECT_EQ(link_target(path_of(u"Crate/"_s + c.link)), path_of(c.real));
        const QString text = read_history_file(mockup);
        EXPECT_EQ(attribute_values(text, u"FILE"_s), QStringList{c.attribute});
        // The key is compared in its escaped form, since the track reader hands it back as it
        // stands in the text.
        EXPECT_EQ(nml::get_history_tracks(text)[0].key, volume() + u"/:Crate/:"_s + c.attribute);
        // The sidecar keeps the slash and the bare ampersand, unlike the link name and the
        // attribute.
        EXPECT_EQ(read_utf8_file(nml::sidecar_path(mockup)), c.fake);
        EXPECT_TRUE(logged_texts().at(1).endsWith(u"  ->  "_s + c.fake));
    }
}

TEST_F(MockupWriter, a_taken_name_moves_on_and_nothing_standing_is_replaced)
{
    const QString key = add_audio(u"Crate/A.mp3"_s);
    // This link already leads to the very file the track plays, yet it is not taken over, because
    // no record says that an earlier run made it.
    QFile::link(path_of(u"Crate/A.mp3"_s), path_of(u"Crate/Earlier.mp3"_s));  // no record's
    // The target does not exist, so a plain exists() on this path says false. The name must still
    // count as taken, or the link would be lost.
    QFile::link(u"/nowhere/gone.mp3"_s, path_of(u"Crate/Broken.mp3"_s));      // the DJ's own
    // A relative target, to show that a link is recognised as standing whatever form its target
    // has.
    QFile::link(u"A.mp3"_s, path_of(u"Crate/Alias.mp3"_s));                   // the DJ's own
    test::write_file(path_of(u"Crate/Plain.mp3"_s), "user's own file");
    QDir().mkpath(path_of(u"Crate/Folder.mp3"_s));

    const struct {
        QString fake;
        QString link;  // the link made, or empty when none is
    } cases[] = {
        {u"Earlier"_s, u"Earlier (2).mp3"_s}, {u"Broken"_s, u"Broken (2).mp3"_s},
        {u"Alias"_s, u"Alias (2).mp3"_s},     {u"Plain"_s, u"Plain (2).mp3"_s},
        {u"Folder"_s, u"Folder (2).mp3"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fake.toStdString());
        logged.clear();
        const QString mockup = write({key}, {c.fake});
        // Each name is held by a different kind of thing, and in each case the new link takes the
        // next number while the entry in the mockup follows the link.
        EXPECT_EQ(link_target(path_of(u"Crate/"_s + c.link)), path_of(u"Crate/A.mp3"_s));
        EXPECT_EQ(attribute_values(read_history_file(mockup), u"FILE"_s), QStringList{c.link});
    }
    // A name that is the real one, or no name at all, would make a mockup that shows the set
    // or an entry that leads nowhere: the run is refused and leaves no link.
    const struct {
        QString fake;
        const char* said;
    } refused[] = {
        {u"A"_s, "shows the real name “A”"},  // the real file's own name
        {u"."_s, "leads nowhere"},           {u".."_s, "leads nowhere"}, {u""_s, "leads nowhere"},
        {u"a\0b"_s, "not well-formed XML"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.fake.toStdString());
        try {
            write({key}, {c.fake});
            // Reached only when write() returns, that is when a name which must be refused was
            // accepted.
            ADD_FAILURE() << "written";
        } catch (const Error& error) {
            EXPECT_THAT(error_text(error).toStdString(), testing::HasSubstr(c.said));
        }
        // For the fake name A the file A.mp3 is in the way, so a link made before the refusal
        // would have been called A (2).mp3.
        EXPECT_FALSE(QFileInfo(path_of(u"Crate/A (2).mp3"_s)).isSymLink());
    }
    // Checked after both loops, so these hold for the accepted runs as well as for the refused
    // ones.
    EXPECT_EQ(read_utf8_file(path_of(u"Crate/Plain.mp3"_s)), u"user's own file"_s);
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Folder.mp3"_s)).isDir());
    EXPECT_EQ(QFileInfo(path_of(u"Crate/Broken.mp3"_s)).symLinkTarget(), u"/nowhere/gone.mp3"_s);
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Alias.mp3"_s)).isSymbolicLink());
    EXPECT_EQ(link_target(path_of(u"Crate/Earlier.mp3"_s)), path_of(u"Crate/A.mp3"_s));
    EXPECT_EQ(read_utf8_file(path_of(u"Crate/A.mp3"_s)), u"ID3 audio"_s);
    EXPECT_FALSE(QFileInfo(path_of(u"Crate/A.mp3"_s)).isSymbolicLink());
}

TEST_F(MockupWriter, a_missing_file_gets_no_link_and_leaves_a_stale_link_alone)
{
    const QString present = add_audio(u"Crate/Here.mp3"_s);
    // key_of only builds the key, while add_audio also puts a file on the volume; the second track
    // therefore has an entry in the history but no audio.
    const QString missing = key_of(u"Crate/Gone.mp3"_s);
    // The link leads to the missing file itself, so it is broken, and it stands exactly where the
    // second track's link would go.
    QFile::link(path_of(u"Crate/Gone.mp3"_s), path_of(u"Crate/Fake.mp3"_s));
    const QString mockup = write({present, missing}, {u"Other"_s, u"Fake"_s});

    EXPECT_EQ(link_target(path_of(u"Crate/Fake.mp3"_s)), path_of(u"Crate/Gone.mp3"_s));
    EXPECT_FALSE(QFileInfo(path_of(u"Crate/Fake (2).mp3"_s)).isSymLink());
    // The entry gets a fake name even though no link is made for it, and that name still avoids
    // the one already standing in the folder.
    EXPECT_EQ(attribute_values(read_history_file(mockup), u"FILE"_s),
              (QStringList{u"Other.mp3"_s, u"Fake (2).mp3"_s}));
    EXPECT_EQ(logged.at(2),
              (LogLine{u"  ⚠ Gone                              ->  Fake"_s, LogTag::warn}));
    EXPECT_TRUE(logged.contains(LogLine{u"\n✓ Done — 1 of 2 tracks linked"_s, LogTag::ok}));
    EXPECT_TRUE(
        logged.contains(LogLine{u"⚠  1 file not found: no link made for it."_s, LogTag::warn}));
}

TEST_F(MockupWriter, no_audio_found_at_all_writes_nothing_and_says_where_it_looked)
{
    // The first case plays a.mp3 twice, so three entries come down to 2 audio files in the
    // message. A single file has a sentence of its own without a number.
    const struct {
        QStringList keys;
        QString error;
    } cases[] = {
        {{key_of(u"Crate/a.mp3"_s), key_of(u"Crate/b.mp3"_s), key_of(u"Crate/a.mp3"_s)},
         u"none of the 2 audio files was found under %1 (the folder of the drives, from "
         u"KESTRINE_MOCKUP_VOLUME_ROOT): is the drive connected?"_s},
        {{key_of(u"Crate/a.mp3"_s)},
         u"the audio file was not found under %1 (the folder of the drives, from "
         u"KESTRINE_MOCKUP_VOLUME_ROOT): is the drive connected?"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        QStringList names;
        for (qsizetype i = 0; i < c.keys.size(); ++i) {
            names.append(u"Fake %1"_s.arg(i));
        }
        // The message is compared whole, after %1 is filled with the folder of the test volumes.
        EXPECT_THAT([&] { write(c.keys, names); },
                    testing::ThrowsMessage<Error>(
                        testing::StrEq(c.error.arg(test::volume_dir()).toStdString())));
        // The error must come before anything is written next to the history: no mockup, no
        // sidecar and no record of links.
        EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
        EXPECT_TRUE(nml::sidecar_files_in(history_path()).isEmpty());
        EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
    }
}

TEST_F(MockupWriter, keys_without_a_safe_folder_get_no_link)
{
    add_audio(u"Crate/A.mp3"_s);
    // The folder has to exist for the climbing path to resolve: Crate/Sub/../A.mp3 is then the
    // real Crate/A.mp3. The link is thus withheld because of the key's shape and not because the
    // audio is absent.
    QDir().mkpath(path_of(u"Crate/Sub"_s));
    const QString climbing = volume() + u"/:Crate/:Sub/:../:A.mp3"_s;
    // B.mp3 gives the run one track it can link; with no audio found at all the writer would throw
    // instead.
    const QString mockup = write({add_audio(u"Crate/B.mp3"_s), climbing}, {u"Safe"_s, u"Fake"_s});
    EXPECT_FALSE(QFileInfo::exists(path_of(u"Crate/Fake.mp3"_s)));
    EXPECT_FALSE(QFileInfo(path_of(u"Crate/Sub/Fake.mp3"_s)).isSymbolicLink());
    // The real name is hidden here too: only the last segment changes and the folders, climbing
    // step included, stay as they were.
    EXPECT_EQ(nml::get_history_tracks(read_history_file(mockup))[1].key,
              volume() + u"/:Crate/:Sub/:../:Fake.mp3"_s);
    EXPECT_TRUE(
        logged.contains(LogLine{u"⚠  1 file not found: no link made for it."_s, LogTag::warn}));
}

TEST_F(MockupWriter, repeats_become_made_up_entries_pointing_at_the_same_links)
{
    const QStringList keys = {add_audio(u"Crate/A.mp3"_s), add_audio(u"Crate/B.mp3"_s),
                              add_audio(u"Crate/C.mp3"_s)};
    // Five names for three entries make write() repeat the first two tracks. Each repeat has the
    // same audio and the same fake name as before, so it shares the first link and needs no
    // number.
    const QString mockup = write(keys, {u"X"_s, u"Y"_s, u"Z"_s, u"X"_s, u"Y"_s});
    const QString text = read_history_file(mockup);
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(text, 9999);
    ASSERT_EQ(tracks.size(), 5);
    EXPECT_EQ(tracks[3].key, tracks[0].key);
    EXPECT_EQ(tracks[4].key, tracks[1].key);
    EXPECT_TRUE(text.contains(u"<PLAYLIST ENTRIES=\"5\""_s));
    // The decks go on alternating across the two made-up entries, so the join after the third
    // entry does not show.
    EXPECT_EQ(attribute_values(text, u"DECK"_s),
              (QStringList{u"0"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(link_target(path_of(u"Crate/X.mp3"_s)), path_of(u"Crate/A.mp3"_s));
    EXPECT_EQ(read_utf8_file(nml::sidecar_path(mockup)), u"X\nY\nZ\nX\nY"_s);
}

TEST_F(MockupWriter, one_file_played_twice_gets_a_link_per_entry)
{
    const QString a = add_audio(u"Crate/A.mp3"_s);
    const QString b = add_audio(u"Crate/B.mp3"_s);
    // All five plays are in the history itself, so none is a made-up entry. The two plays of A
    // bear different fake names, which is why they need two links to one file.
    const QString mockup = write({b, a, b, b, a}, {u"P"_s, u"X"_s, u"Q"_s, u"R"_s, u"Y"_s});
    const QString text = read_history_file(mockup);
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(text, 9999);
    EXPECT_EQ(tracks[1].file_name, u"X.mp3"_s);
    EXPECT_EQ(tracks[4].file_name, u"Y.mp3"_s);
    EXPECT_EQ(link_target(path_of(u"Crate/X.mp3"_s)), path_of(u"Crate/A.mp3"_s));
    EXPECT_EQ(link_target(path_of(u"Crate/Y.mp3"_s)), path_of(u"Crate/A.mp3"_s));
    // Each entry has a collection entry of its own, under its own link's name.
    EXPECT_EQ(attribute_values(text, u"FILE"_s),
              (QStringList{u"P.mp3"_s, u"X.mp3"_s, u"Q.mp3"_s, u"R.mp3"_s, u"Y.mp3"_s}));
}

TEST_F(MockupWriter, nothing_to_pair_empties_the_playlist)
{
    // The history has one entry but no names are given, so the writer gets an empty track list
    // along with a found count of 1.
    const QString mockup = write({add_audio(u"Crate/A.mp3"_s)}, {});
    EXPECT_EQ(nml::get_history_tracks(read_history_file(mockup)).size(), 0);
    EXPECT_TRUE(read_history_file(mockup).contains(u"<PLAYLIST ENTRIES=\"0\""_s));
    EXPECT_EQ(read_utf8_file(nml::sidecar_path(mockup)), QString());
    // The whole log is compared. With no tracks the closing line drops its usual "of" form.
    EXPECT_EQ(
        logged_texts(),
        (QStringList{u"\nCreating 0 symlinks..."_s, u"\n✓ Done — 0 tracks"_s,
                     u"✓ safe to share: 0 entries, each whole, no real name, times in order"_s,
                     u"-> "_s + mockup}));
}

TEST_F(MockupWriter, the_output_name_takes_the_fake_prefix)
{
    const QString key = add_audio(u"Crate/A.mp3"_s);
    const QString prefix = u"history_2024y06m01d_01h02m03s"_s;
    // The prefix takes the place of a name made of history and a date. For mylist.nml the output
    // name is the same with or without a prefix, though a prefix that is not empty is still
    // logged. An empty prefix acts like an absent one.
    const struct {
        QString input;
        std::optional<QString> prefix;
        QString output;
        bool logged_prefix;
    } cases[] = {
        {u"history_2024y05m17d_23h41m07s.nml"_s, prefix,
         u"mockup_history_2024y06m01d_01h02m03s.nml"_s, true},
        {u"mylist.nml"_s, prefix, u"mockup_mylist.nml"_s, true},
        {u"mylist.nml"_s, u""_s, u"mockup_mylist.nml"_s, false},
        {u"mylist.nml"_s, std::nullopt, u"mockup_mylist.nml"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        logged.clear();
        EXPECT_EQ(write({key}, {u"X"_s}, c.prefix, c.input), history_path() + u'/' + c.output);
        EXPECT_EQ(logged.contains(LogLine{u"\nUsing fake prefix: "_s + prefix, LogTag::ok}),
                  c.logged_prefix);
    }
}

TEST_F(MockupWriter, a_full_run_logs_each_line_in_order)
{
    const QStringList keys = {add_audio(u"Crate/01 - Deep Water - Low Tide (Radio Edit).mp3"_s),
                              key_of(u"Crate/Gone.mp3"_s)};
    const QString mockup = write(keys, {u"Velvet Engine - Static Bloom"_s, u"🎲 Dice"_s},
                                 u"history_2024y06m01d_01h02m03s"_s);
    // The list must match in full, so one line more, one less or two swapped would fail. The shown
    // real name loses its track number and the part in brackets: "01 - Deep Water - Low Tide
    // (Radio Edit)" is logged as "Deep Water - Low Tide".
    EXPECT_EQ(logged,
              (QList<LogLine>{
                  {u"\nCreating 2 symlinks..."_s, LogTag::section},
                  {u"  ✓ Deep Water - Low Tide             ->  Velvet Engine - Static Bloom"_s,
                   LogTag::ok},
                  {u"  ⚠ Gone                              ->  🎲 Dice"_s, LogTag::warn},
                  {u"\nUsing fake prefix: history_2024y06m01d_01h02m03s"_s, LogTag::ok},
                  {u"\n✓ Done — 1 of 2 tracks linked"_s, LogTag::ok},
                  {u"⚠  1 file not found: no link made for it."_s, LogTag::warn},
                  {u"✓ safe to share: 2 entries, each whole, no real name, times in order, 1 of "
                   u"2 linked to their audio"_s,
                   LogTag::ok},
                  {u"-> "_s + mockup, LogTag::path},
              }));
}

TEST_F(MockupWriter, the_name_column_counts_characters)
{
    write({add_audio(u"Crate/🎲🎲🎲 Forty Characters Long Name With Emoji!!.mp3"_s)}, {u"X"_s});
    // The column is cut at 32 characters, with each emoji counting as one. In UTF-16 units the
    // three emoji take six, so a cut by units would end three letters earlier and could split an
    // emoji in half.
    EXPECT_EQ(logged.at(1).text, u"  ✓ 🎲🎲🎲 Forty Characters Long Name W  ->  X"_s);
}

TEST_F(MockupWriter, an_earlier_mockup_is_replaced_whole)
{
    const QString key = add_audio(u"Crate/A.mp3"_s);
    const QString old_mockup = history_path() + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s;
    // Far longer than the new mockup, so writing over it without cutting it off would leave a long
    // tail of x.
    test::write_file(old_mockup, QByteArray(200000, 'x'));
    const QString mockup = write({key}, {u"X"_s});
    EXPECT_EQ(mockup, old_mockup);
    // A single x may well occur in a normal mockup; a run of 101 can only come from the old file.
    EXPECT_FALSE(read_history_file(mockup).contains(u'x' + QString(100, u'x')));
    // The history, the mockup, its sidecar and its record of links.
    EXPECT_EQ(QDir(history_path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(MockupWriter, a_read_only_music_folder_stops_the_writer_with_a_clear_error)
{
    // Permissions may not hold for the user running the tests, as is usual for root. The folder
    // would then accept the link and the test would fail for no reason, so it is skipped.
    const test::PermissionsBind permissions;
    if (!permissions.active()) {
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    const QString key = add_audio(u"Locked/A.mp3"_s);
    // The folder can still be entered and read, so the audio is found and the failure comes only
    // when the link is made.
    QFile::setPermissions(path_of(u"Locked"_s), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THAT(
        [&] { write({key}, {u"X"_s}); },
        testing::ThrowsMessage<Error>(testing::HasSubstr("the link “X.mp3” could not be made")));
    EXPECT_FALSE(
        QFileInfo::exists(history_path() + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s));
    // Write permission is given back so that the folder's contents can be deleted afterwards.
    QFile::setPermissions(path_of(u"Locked"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The rules done literally, kept here only. A link name of a folder goes to one audio file,
// and never to a track's own path: a taken name moves on to "Name (2)", "Name (3)", ...
QStringList link_names_literally(const QList<nml::TrackRecord>& tracks, const QStringList& names)
{
    // The names are settled against the real paths of all tracks, also those that come later in
    // the list, so a link never lands on a file that is yet to be reached.
    QSet<QString> track_paths;
    for (const nml::TrackRecord& track : tracks) {
        track_paths.insert(nml::key_to_real_path(track.key));
    }
    QHash<QString, QString> owner;  // link path, case-folded -> audio file
    QStringList links;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const QString real = nml::key_to_real_path(tracks[i].key);
        const QString folder = real.first(real.lastIndexOf(u'/'));
        const QString base = QString(names[i]).replace(u'/', u'-');
        // Expects a dot in every path, which the generated histories used here must provide.
        const QString extension = real.sliced(real.lastIndexOf(u'.')).toLower();
        for (int number = 1;; ++number) {
            const QString name =
                base + (number > 1 ? u" (%1)"_s.arg(number) : QString()) + extension;
            // Folded case makes "Fake 3.mp3" and "fake 3.mp3" one name, as they are on a disk that
            // ignores case.
            const QString path = (folder + u'/' + name).toCaseFolded();
            // A name owned by the same audio file is used again. Say A, B and A again, in one
            // folder, are all to be called "Fake 3": A takes Fake 3.mp3, B finds it owned by
            // another file and takes Fake 3 (2).mp3, and the second A gets Fake 3.mp3 once more.
            if (track_paths.contains(folder + u'/' + name) ||
                (owner.contains(path) && owner[path] != real)) {
                continue;
            }
            owner[path] = real;
            links.append(name);
            break;
        }
    }
    return links;
}

// The collection entry of a rewritten LOCATION shows the fake name: ARTIST and TITLE become the
// fake's, the album's TITLE empty.
void hide_real_names_literally(QString& text, qsizetype location_at, const QString& fake)
{
    // Searches backwards for the entry that encloses the LOCATION, so the given position must lie
    // inside an entry of the collection.
    const qsizetype start = text.lastIndexOf(u"<ENTRY "_s, location_at);
    const qsizetype end = text.indexOf(u"</ENTRY>"_s, location_at);
    QString entry = text.sliced(start, end - start);
    // Splits at the first dash only: "One - Two - Three" gives the artist "One" and the title "Two
    // - Three". A name without a dash is all title and leaves the artist empty.
    const qsizetype dash = fake.indexOf(u" - "_s);
    const QString artist = dash < 0 ? QString() : fake.first(dash);
    const QString title = dash < 0 ? fake : fake.sliced(dash + 3);
    const auto set = [&entry](const QString& tag, const QString& name, const QString& value) {
        const qsizetype tag_at = entry.indexOf(tag);
        const qsizetype tag_end = entry.indexOf(u'>', tag_at);
        // The space in front keeps a longer attribute name ending in the same letters from
        // matching.
        const qsizetype at = entry.indexOf(u' ' + name + u"=\""_s, tag_at);
        // A missing tag or attribute is left missing. The last check stops a TITLE found in a
        // later tag from being changed in place of this one's.
        if (tag_at < 0 || at < 0 || at > tag_end) {
            return;
        }
        // Three characters surround the name: the space, the equals sign and the opening quote.
        // For TITLE that is 5 + 3 = 8 characters from the match to its value.
        const qsizetype value_at = at + name.size() + 3;
        entry.replace(value_at, entry.indexOf(u'"', value_at) - value_at, value);
    };
    set(u"<ENTRY "_s, u"TITLE"_s, nml::xml_escape(title));
    set(u"<ENTRY "_s, u"ARTIST"_s, nml::xml_escape(artist));
    set(u"<ALBUM "_s, u"TITLE"_s, QString());
    text.replace(start, end - start, entry);
}

// Each entry's FILE is searched for again in the whole text: the LOCATION that forms its key,
// or, for a key that no LOCATION formed, the first FILE attribute with the old name; its KEY
// is the first KEY attribute with the old key.
QString rewrite_literally(QString text, const QList<nml::TrackRecord>& tracks,
                          const QStringList& links, const QStringList& names, int actual_count)
{
    // The groups are folder, file and volume in the order of the attributes, while a key runs
    // volume, folder, file; hence the order 3, 1, 2 wherever they are joined.
    static const QRegularExpression location(
        uR"~(<LOCATION DIR="([^"]*)" FILE="([^"]*)" VOLUME="([^"]*)")~"_s);
    // Collected before any rewriting, so it answers whether a LOCATION formed the key in the
    // untouched text, even once that LOCATION bears a fake name.
    QSet<QString> located;
    for (auto it = location.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        located.insert(match.captured(3) + match.captured(1) + match.captured(2));
    }
    // Changing only the first match is what serves repeated plays: the first play's key is
    // rewritten and no longer matches, so the next play of the same track finds the following one.
    const auto replace_first = [&text](const QString& from, const QString& to) {
        const qsizetype at = text.indexOf(from);
        if (at >= 0) {
            text.replace(at, from.size(), to);
        }
    };
    // Tracks past the found count are made-up entries with nothing in the text to rewrite; they
    // are added later as extras.
    for (qsizetype i = 0; i < std::min<qsizetype>(tracks.size(), actual_count); ++i) {
        const QString escaped = nml::xml_escape(links[i]);
        const QString& key = tracks[i].key;
        if (located.contains(key)) {
            for (auto it = location.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                if (match.captured(3) + match.captured(1) + match.captured(2) == key) {
                    text.replace(match.capturedStart(2), match.capturedLength(2), escaped);
                    // The replacement began at this very offset, so the offset still points into
                    // the right entry although the text may have changed length.
                    hide_real_names_literally(text, match.capturedStart(2), names[i]);
                    // The remaining matches belong to the text before the change, and one LOCATION
                    // at most is rewritten for each play.
                    break;
                }
            }
        } else {
            replace_first(u"FILE=\""_s + tracks[i].file_name + u'"', u"FILE=\""_s + escaped + u'"');
        }
        // Adding 2 keeps the last separator: Vol/:Crate/:A.mp3 keeps Vol/:Crate/: and gets the
        // escaped link name after it.
        replace_first(u"KEY=\""_s + key + u'"',
                      u"KEY=\""_s + key.first(key.lastIndexOf(u"/:"_s) + 2) + escaped + u'"');
    }
    return text;
}

TEST_F(MockupWriter, rewrites_agree_with_the_literal_rules_on_generated_playlists)
{
    // A fixed seed makes each run draw the same names. The generator runs on through all the
    // playlists, so the names of a later one depend on the draws of those before it.
    std::mt19937 random(7);
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        const bench::GeneratedHistory history = bench::generate_history(
            {.entries = 60, .folders = 3, .repeat_share = 0.3, .volume = volume(), .seed = seed});
        const QString input = history_path() + u"/history_%1.nml"_s.arg(seed);
        test::write_file(input, history.content.toUtf8());
        const QList<nml::TrackRecord> found = nml::get_history_tracks(history.content, 9999);
        const QList<nml::TrackRecord> tracks = found + found.first(5);  // five played again

        // Fake names that meet each other, and other tracks' names with a word more, so that
        // links and rewrites collide (a real name itself the mockup would refuse to show).
        QStringList names;
        for (qsizetype i = 0; i < tracks.size(); ++i) {
            const nml::TrackRecord& other = tracks[random() % tracks.size()];
            names.append(random() % 2 ? other.track_name + u" Again"_s
                                      : u"Fake %1"_s.arg(random() % 7));
        }
        const QStringList links = link_names_literally(tracks, names);
        const int actual = int(found.size());
        // One audio file is enough to keep the writer from refusing the whole run. Most tracks
        // stay without audio, yet their entries must be renamed by the same rules.
        test::write_file(nml::key_to_real_path(tracks.first().key), "ID3");
        const QString mockup =
            write_mockup(input, history.content, tracks, names, actual, {}, [](auto&&...) {});
        // The extras get the key of their track with the link name in place of the file name, as
        // the rewritten entries do. Their second field is left empty.
        const QList<nml::ExtraEntry> extras = [&] {
            QList<nml::ExtraEntry> list;
            for (qsizetype i = actual; i < tracks.size(); ++i) {
                const QString& key = tracks[i].key;
                list.append(
                    {key.first(key.lastIndexOf(u"/:"_s) + 2) + nml::xml_escape(links[i]), {}});
            }
            return list;
        }();
        // The collection is made anew from the mockup's entries; the rest follows the rules.
        // The mark after the declaration is the one line the rules know nothing of.
        EXPECT_EQ(without_collection(nml::read_history_file(mockup).replace(
                      u"\n"_s + QString::fromLatin1(nml::MOCKUP_MARK), QString())),
                  without_collection(nml::_set_playlist_entries(
                      rewrite_literally(history.content, tracks, links, names, actual),
                      int(tracks.size()), extras)));
        // The next seed meets none of this one's links.
        remove_cleanup_targets(find_cleanup_targets(input));
    }
}

TEST_F(MockupWriter, a_generated_history_becomes_well_formed_xml)
{
    const bench::GeneratedHistory history =
        bench::generate_history({.entries = 300, .folders = 4, .volume = volume()});
    // Every track gets its audio, so links are made on a large scale along with the rewriting.
    for (const QString& audio : history.audio_paths) {
        test::write_file(test::volume_dir() + u'/' + audio, "ID3");
    }
    const QString input = history_path() + u"/history_2024y05m17d_23h41m07s.nml"_s;
    test::write_file(input, history.content.toUtf8());
    QList<nml::TrackRecord> tracks = nml::get_history_tracks(history.content, 9999);
    tracks += tracks.first(20);
    QStringList names;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        // The name mixes all the characters that need escaping with a slash. With 320 tracks and a
        // remainder of 290, the names start over at track 290, so the last 30 tracks use names
        // already given.
        names.append(u"Fake & \"Odd\" <%1> - It's/Night"_s.arg(i % 290));
    }
    const QString mockup = write_mockup(input, history.content, tracks, names, 300, {}, log());

    QFile file(mockup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int entries = 0;
    // The reader also counts as at its end after an error, so the loop stops on malformed XML, and
    // hasError() below tells the two cases apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"PRIMARYKEY"_s) {
            ++entries;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The 300 entries of the history and the 20 repeated ones, with one PRIMARYKEY each.
    EXPECT_EQ(entries, 320);
    EXPECT_FALSE(
        logged.contains(LogLine{u"⚠  1 file not found: no link made for it."_s, LogTag::warn}));
}

TEST_F(MockupWriter, one_file_name_in_two_folders_keeps_each_location_with_its_own_key)
{
    const QString a = add_audio(u"House/Intro.mp3"_s);
    const QString b = add_audio(u"Techno/Intro.mp3"_s);
    // The collection lists Techno first, the set plays House first.
    QString text = test::history_with_keys({b, a});
    const qsizetype playlist = text.indexOf(u"<PLAYLIST "_s);
    // Swaps the two keys in the playlist only. The control character holds b's places in the
    // meantime; replacing b by a directly would make both the same, with no way to tell them
    // apart.
    text = text.first(playlist) + QString(text.sliced(playlist))
                                      .replace(b, u"\u0001"_s)
                                      .replace(a, b)
                                      .replace(u"\u0001"_s, a);
    nml_path = history_path() + u"/history_2024y05m17d_23h41m07s.nml"_s;
    test::write_file(nml_path, text.toUtf8());
    content = read_history_file(nml_path);
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(content, 9999);
    // Makes sure the swap took effect, since without it both orders agree and the checks below
    // would prove little.
    ASSERT_EQ(tracks[0].key, a);

    const QString mockup = write_mockup(nml_path, content, tracks, {u"X"_s, u"Y"_s}, 2, {}, log());
    const QString result = read_history_file(mockup);
    // Both files are called Intro.mp3. A search by file name alone would give X to the first one
    // in the collection, which is Techno's; matching the whole key gives it to House's.
    const auto locations = nml::location_file_offsets(result.toUtf8());
    EXPECT_TRUE(locations.contains((volume() + u"/:House/:X.mp3"_s).toUtf8()));
    EXPECT_TRUE(locations.contains((volume() + u"/:Techno/:Y.mp3"_s).toUtf8()));
    EXPECT_EQ(link_target(path_of(u"House/X.mp3"_s)), path_of(u"House/Intro.mp3"_s));
    EXPECT_EQ(link_target(path_of(u"Techno/Y.mp3"_s)), path_of(u"Techno/Intro.mp3"_s));
}

TEST_F(MockupWriter, a_name_too_long_for_the_disk_is_shortened_not_refused)
{
    // 16 characters and 300 more make 316, or 320 bytes with the extension, well over the 255 that
    // common file systems allow for one name.
    const QString fake = u"Velvet Engine - "_s + QString(300, u'z');
    const QString mockup = write({add_audio(u"Crate/A.mp3"_s)}, {fake});
    const QString file = attribute_values(read_history_file(mockup), u"FILE"_s).value(0);
    // The limit is on bytes, so the size is taken in UTF-8 and not in characters.
    EXPECT_LE(file.toUtf8().size(), 255);
    EXPECT_TRUE(file.startsWith(u"Velvet Engine - zzz"_s));
    EXPECT_TRUE(file.endsWith(u"z.mp3"_s));
    EXPECT_EQ(link_target(path_of(u"Crate/"_s + file)), path_of(u"Crate/A.mp3"_s));
    // Only the link name is shortened; the sidecar still holds the whole fake name.
    EXPECT_EQ(read_utf8_file(nml::sidecar_path(mockup)), fake);
    EXPECT_FALSE(logged_texts().contains(u"⚠  1 file not found: no link made for it."_s));
}

TEST_F(MockupWriter, a_stopped_run_takes_back_its_links_and_writes_nothing)
{
    const QStringList keys = {add_audio(u"Crate/A.mp3"_s), add_audio(u"Crate/B.mp3"_s),
                              add_audio(u"Crate/C.mp3"_s)};
    QFile::link(path_of(u"Crate/A.mp3"_s), path_of(u"Crate/Earlier.mp3"_s));  // not this run's
    nml_path = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, keys);
    content = read_history_file(nml_path);
    std::stop_source stop;
    const LogFn stop_after_two = [this, &stop](const QString& text, LogTag tag) {
        logged.append({text, tag});
        // The line is appended first, so a size of 3 means the heading and two linked tracks. The
        // stop is thus asked for from within the writer's own log call, while a third track is
        // still listed.
        if (text.startsWith(u"  ✓"_s) && logged.size() == 3) {
            stop.request_stop();
        }
    };
    EXPECT_THROW(write_mockup(nml_path, content, nml::get_history_tracks(content, 9999),
                              {u"X"_s, u"Y"_s, u"Z"_s}, 3, {}, stop_after_two, stop.get_token()),
                 JobStopped);
    // The third link may be made before the second track's line is shown, or may not.
    EXPECT_TRUE(logged.contains(LogLine{u"stopping — removing 2 links…"_s, LogTag::warn}) ||
                logged.contains(LogLine{u"stopping — removing 3 links…"_s, LogTag::warn}));
    EXPECT_TRUE(
        logged.last() == (LogLine{u"⚠  removed the 2 links this run had made."_s, LogTag::warn}) ||
        logged.last() == (LogLine{u"⚠  removed the 3 links this run had made."_s, LogTag::warn}))
        << logged.last().text.toStdString();
    for (const QString& name : {u"X.mp3"_s, u"Y.mp3"_s, u"Z.mp3"_s}) {
        // Asks about the link itself, so a link left behind would be seen even if its target were
        // gone.
        EXPECT_FALSE(QFileInfo(path_of(u"Crate/"_s + name)).isSymbolicLink()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Earlier.mp3"_s)).isSymbolicLink());
    // The history is the only file listed, so neither a mockup nor a sidecar was written for the
    // stopped run.
    EXPECT_EQ(QDir(history_path()).entryList(QDir::Files),
              QStringList{QFileInfo(nml_path).fileName()});
}

}  // namespace
}  // namespace km::jobs
