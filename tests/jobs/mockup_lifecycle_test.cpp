// A DJ's weeks of use: many mockups of histories that share folders and names, re-runs that
// are stopped or fail, and cleanups, each leaving every mockup on disk playing its own tracks
// and every link of the DJ's where it was.

#include "base/error.h"
#include "base/job_stop.h"
#include "base/random.h"
#include "base/utf8_file.h"
#include "job_test_support.h"
#include "jobs/cleanup.h"
#include "jobs/generate_job.h"
#include "jobs/job_guard.h"
#include "jobs/link_record.h"
#include "jobs/mockup_links.h"
#include "jobs/mockup_writer.h"
#include "jobs/preview_job.h"
#include "nml/nml.h"
#include "support/mockup_from_text.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::jobs {
namespace {

// Fixture for tests that take mockups through generation, re-runs and cleanup, and look at the
// disk after each step. Its two main checks work together: wrong_entries follows a mockup's keys
// through the links to the audio of its history, and recorded_links gathers what the records list,
// to be compared with the links really on the volume. The first shows that a mockup plays the
// right tracks, the second that no link was left unrecorded or recorded twice.
class MockupLifecycle : public test::VolumeFixture {
protected:
    // Hands back the whole output, so a test can also look at a run that was meant to be refused;
    // generate_named treats such a run as a failure.
    test::JobOutput generate(const GenerateArgs& args) { return test::generated(args); }

    // Generates a mockup of `history` with the given names, as the editor hands them over.
    QString generate_named(const QString& history, const QStringList& names)
    {
        // The number of tracks is taken from the names, so each name stands for one entry.
        const test::JobOutput output =
            generate({.nml_path = history, .n_tracks = int(names.size()), .editor_names = names});
        const auto* mockup = std::get_if<QString>(&output.result());
        EXPECT_TRUE(mockup) << output.texts().join(u'\n').toStdString();
        return mockup ? *mockup : QString();
    }

    // Each entry of the mockup leads through a link to the audio of the history's entry at
    // its place (the history's entries in turn when the mockup repeats them); empty when so.
    static QStringList wrong_entries(const QString& mockup, const QString& history)
    {
        // The mockup is read by the same functions as a history, so the check sees the keys a
        // reader of the file would see. The wrong entries come back as text, which lets a failed
        // comparison print every one of them.
        const QList<nml::TrackRecord> real =
            nml::get_history_tracks(nml::read_history_file(history), 9999);
        const QList<nml::TrackRecord> shown =
            nml::get_history_tracks(nml::read_history_file(mockup), 9999);
        QStringList wrong;
        // Without this an empty mockup would skip the loop and pass as correct.
        if (shown.isEmpty()) {
            wrong.append(u"no entries in "_s + mockup);
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QString link = nml::key_to_real_path(shown[i].key);
            // The remainder starts the history over when the mockup is longer: with 8 real
            // entries, entry 9 of the mockup is held against entry 1, both counted from zero. The
            // history needs at least one entry whenever the mockup has any.
            const QString audio = nml::key_to_real_path(real[i % real.size()].key);
            // The same file, also when the link spells its folder another way.
            if (!QFileInfo(link).isSymLink() || !QFileInfo::exists(audio) ||
                QFileInfo(link).canonicalFilePath() != QFileInfo(audio).canonicalFilePath()) {
                wrong.append(u"%1: %2 -> %3, not %4"_s.arg(i).arg(
                    link, link_target_as_written(link).value_or(u"nothing"_s), audio));
            }
        }
        return wrong;
    }

    // The links every record in the History folder lists.
    QSet<QString> recorded_links() const
    {
        QSet<QString> links;
        for (const QString& record : nml::record_files_in(history_path())) {
            // A record that cannot be read makes value() throw, which fails the test instead of
            // passing for a record without links.
            const QList<RecordedLink> listed = read_record(record).value();
            for (const RecordedLink& link : listed) {
                // Looked up before the insert, since the set would silently swallow the second
                // listing. Two records with one link would let the cleanup of one mockup break the
                // other.
                EXPECT_FALSE(links.contains(link.path()))
                    << "in two records: " << link.path().toStdString();
                links.insert(link.path());
            }
        }
        return links;
    }

    // Counts from 1, so a stem with a count of 6 gives names ending in " 1" to " 6".
    static QStringList numbered(const QString& stem, int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i) {
            names.append(u"%1 %2"_s.arg(stem).arg(i));
        }
        return names;
    }
};

TEST_F(MockupLifecycle, histories_sharing_a_folder_and_names_each_keep_their_own_audio)
{
    QStringList friday_keys, saturday_keys;
    for (int i = 0; i < 6; ++i) {
        friday_keys.append(add_audio(u"Crate/Friday %1.mp3"_s.arg(i)));
        saturday_keys.append(add_audio(u"Crate/Saturday %1.mp3"_s.arg(i)));
    }
    const QString friday = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, friday_keys);
    const QString saturday = write_history(u"history_2024y05m18d_23h50m00s.nml"_s, saturday_keys);
    // One list of names for both histories, whose audio lies in one folder, so Saturday's run
    // finds the names it wants already taken by Friday's links.
    const QStringList names = numbered(u"Velvet Engine - Static Bloom"_s, 6);

    const QString friday_mockup = generate_named(friday, names);
    const QString saturday_mockup = generate_named(saturday, names);
    EXPECT_EQ(wrong_entries(friday_mockup, friday), QStringList());
    EXPECT_EQ(wrong_entries(saturday_mockup, saturday), QStringList());
    // Friday's first link has the plain name, so Saturday's gets " (2)" before the ending.
    // Replacing the link in place would have made Friday's mockup play a Saturday track.
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Velvet Engine - Static Bloom 1 (2).mp3"_s)).isSymLink());

    // Friday again, under the same name: its links are taken over, not made anew.
    const QSet<QString> before = links_on_volume();
    const QList<RecordedLink> first_record = *read_record(nml::record_path(friday_mockup));
    EXPECT_EQ(generate_named(friday, names), friday_mockup);
    // Equal records mean the same folders, names and targets in the same order. A run that took
    // its own earlier links for someone else's would move on to other names and change this list.
    EXPECT_EQ(*read_record(nml::record_path(friday_mockup)), first_record);
    EXPECT_EQ(links_on_volume(), before);
    EXPECT_EQ(wrong_entries(friday_mockup, friday), QStringList());
    EXPECT_EQ(wrong_entries(saturday_mockup, saturday), QStringList());
    EXPECT_EQ(recorded_links(), links_on_volume());  // no link unrecorded, none in two records

    // Friday with other names: the run's new links replace its old ones, Saturday's stay.
    generate_named(friday, numbered(u"Copper Owls - Minute Hand"_s, 6));
    EXPECT_EQ(wrong_entries(friday_mockup, friday), QStringList());
    EXPECT_EQ(wrong_entries(saturday_mockup, saturday), QStringList());
    EXPECT_EQ(recorded_links(), links_on_volume());
    // Six links for each of the two mockups; the six that Friday's earlier run made are gone.
    EXPECT_EQ(links_on_volume().size(), 12);
}

TEST_F(MockupLifecycle, a_rerun_that_is_stopped_or_fails_leaves_the_earlier_mockup_whole)
{
    const test::PermissionsBind permissions;
    QStringList keys;
    for (int i = 0; i < 40; ++i) {
        // Tracks 0 to 29 lie in Crate and 30 to 39 in Locked, so a run that goes through them in
        // order has made links before it meets the folder it cannot write to, and has something to
        // undo.
        keys.append(add_audio(u"%1/Track %2.mp3"_s.arg(i < 30 ? u"Crate"_s : u"Locked"_s).arg(i)));
    }
    const QString history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, keys);
    const QString mockup = generate_named(history, numbered(u"First - Name"_s, 40));
    const QByteArray mockup_text = read_utf8_bytes(mockup);
    const QList<RecordedLink> record = *read_record(nml::record_path(mockup));

    const struct {
        const char* what;
        bool stop;
    } cases[] = {{"stopped half way", true}, {"failed on a read-only folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the permission bits do not bind, the read-only folder would stop nothing and the
        // run would succeed, so that case is passed over.
        if (!c.stop && !permissions.active()) {
            continue;
        }
        std::stop_source stop;
        int lines = 0;
        const LogFn log = [&](const QString&, LogTag) {
            // Lines are counted in the stop case alone. The request comes from within the run, at
            // its twentieth log line, so it does not depend on timing.
            if (c.stop && ++lines == 20) {
                stop.request_stop();
            }
        };
        if (!c.stop) {
            // The folder can still be entered and its audio read, but no link can be made or
            // removed in it.
            QFile::setPermissions(path_of(u"Locked"_s), QFile::ReadOwner | QFile::ExeOwner);
        }
        // Runs at the end of each pass, also when a check throws, so the folder does not stay
        // locked for what comes after. In the stop case it changes nothing that matters.
        const auto restored = qScopeGuard([this] {
            QFile::setPermissions(path_of(u"Locked"_s),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const QString content = nml::read_history_file(history);
        const auto rerun = [&] {
            // write_mockup is called directly because its exceptions tell a stop from a failure;
            // the generate job turns errors into log text. The names differ from the first run's,
            // so a link that was not taken back shows up as unrecorded below.
            write_mockup(history, content, nml::get_history_tracks(content, 9999),
                         numbered(u"Second - Name"_s, 40), 40, {}, log, stop.get_token());
        };
        if (c.stop) {
            EXPECT_THROW(rerun(), JobStopped);
        } else {
            EXPECT_THROW(rerun(), Error);
        }
        EXPECT_EQ(read_utf8_bytes(mockup), mockup_text);
        EXPECT_EQ(*read_record(nml::record_path(mockup)), record);
        EXPECT_EQ(wrong_entries(mockup, history), QStringList());
        EXPECT_EQ(recorded_links(), links_on_volume());
    }
}

TEST_F(MockupLifecycle, a_stop_once_the_mockup_is_in_place_undoes_nothing)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    const QString content = nml::read_history_file(history);
    std::stop_source stop;
    // The log function is called from inside the run, so the stop is requested before write_mockup
    // returns. Were it still obeyed, JobStopped would come out of the call and fail the test.
    const LogFn stop_at_done = [&stop](const QString& text, LogTag) {
        if (text.startsWith(u"\n✓ Done"_s)) {
            stop.request_stop();
        }
    };
    const QString mockup = write_mockup(history, content, nml::get_history_tracks(content, 9999),
                                        {u"X"_s, u"Y"_s}, 2, {}, stop_at_done, stop.get_token());
    // Makes sure the awaited line was really logged; without it the test would pass without any
    // stop at all.
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_EQ(wrong_entries(mockup, history), QStringList());
    EXPECT_EQ(read_record(nml::record_path(mockup))->size(), 2);
}

TEST_F(MockupLifecycle, a_run_cut_short_leaves_its_links_listed_for_cleanup_and_the_next_run)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    const QString journal = nml::unfinished_record_path(nml::mockup_path_for(history));
    // What a run killed half way leaves: its links, each listed before it was made.
    const auto cut_short_run = [&] {
        // The targets are the history's own two files in their order, so that the next run can
        // find a use for the first link.
        const QList<RecordedLink> made = {
            {path_of(u"Crate"_s), u"Old One.mp3"_s, path_of(u"Crate/a.mp3"_s)},
            {path_of(u"Crate"_s), u"Old Two.mp3"_s, path_of(u"Crate/b.mp3"_s)}};
        // The links are made here before they are listed; what counts for the tests is the state
        // on disk at the end, which is the same either way.
        for (const RecordedLink& link : made) {
            ASSERT_TRUE(QFile::link(link.target, link.path()));
        }
        LinkJournal listed(journal, nml::mockup_path_for(history));
        for (const RecordedLink& link : made) {
            listed.add(link);
        }
        // Called after the last link is added, so that the journal file is still there once the
        // object goes out of scope, as it would be after a killed run.
        listed.keep();
    };

    cut_short_run();
    const CleanupOutcome cleaned = remove_cleanup_targets(find_cleanup_targets(history));
    EXPECT_EQ(cleaned.links_removed, 2);
    // The journal is the one file deleted: the run was cut short before it had a mockup or a
    // finished record.
    EXPECT_EQ(cleaned.deleted, QStringList{journal});
    EXPECT_EQ(links_on_volume(), QSet<QString>());

    // The next run of the same mockup takes over what it can and removes the rest.
    cut_short_run();
    // Old One already leads to the first track's audio, so it serves again. The second track now
    // wants New Two, which leaves Old Two without a use, and it must go.
    const QString mockup = generate_named(history, {u"Old One"_s, u"New Two"_s});
    EXPECT_EQ(wrong_entries(mockup, history), QStringList());
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(links_on_volume(),
              (QSet<QString>{path_of(u"Crate/Old One.mp3"_s), path_of(u"Crate/New Two.mp3"_s)}));
    EXPECT_EQ(recorded_links(), links_on_volume());
}

TEST_F(MockupLifecycle, a_folder_reached_by_two_spellings_is_one_folder)
{
    add_audio(u"Real/a.mp3"_s);
    add_audio(u"Real/b.mp3"_s);
    // Linked is a link to the folder Real, so a file in it has two paths. The history below names
    // a.mp3 by both and b.mp3 through the link.
    ASSERT_TRUE(QFile::link(path_of(u"Real"_s), path_of(u"Linked"_s)));
    const QString history = write_history(
        u"history_2024y05m17d_23h41m07s.nml"_s,
        {key_of(u"Real/a.mp3"_s), key_of(u"Linked/b.mp3"_s), key_of(u"Linked/a.mp3"_s)});
    // The same name three times, so names have to be kept apart by the real folder; counted by
    // path, Real and Linked would each seem to have the name free.
    const QString mockup =
        generate_named(history, {u"Same - Name"_s, u"Same - Name"_s, u"Same - Name"_s});
    EXPECT_EQ(wrong_entries(mockup, history), QStringList());
    // The two audio files and two links. The first and third entries play the same file and share
    // one link, while b.mp3 needs its own under another name.
    EXPECT_EQ(QDir(path_of(u"Real"_s)).entryList(QDir::System | QDir::Files).size(), 4);
}

TEST_F(MockupLifecycle, names_with_a_blank_at_either_end_are_taken_as_written)
{
    // Real histories hold a folder "Andi continuing " and files " - Track03.mp3".
    add_audio(u"Andi continuing/ - Track03.mp3"_s);
    // The folder without the blank, made just above, holds a file of the same name, so a path that
    // lost its blank would still find audio, but the wrong one.
    const QStringList keys = {add_audio(u"Andi continuing / - Track03.mp3"_s),
                              add_audio(u"Andi continuing /Track04 .mp3"_s)};
    const QString history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, keys);
    const QString mockup = generate_named(history, {u"Velvet - One"_s, u"Velvet - Two"_s});
    EXPECT_EQ(wrong_entries(mockup, history), QStringList());
    EXPECT_TRUE(QFileInfo(path_of(u"Andi continuing /Velvet - One.mp3"_s)).isSymLink());
    // No link may have landed in the folder without the blank.
    EXPECT_EQ(QDir(path_of(u"Andi continuing"_s)).entryList(QDir::System | QDir::Files),
              QStringList{u" - Track03.mp3"_s});
}

TEST_F(MockupLifecycle, a_link_where_the_tool_writes_is_refused_and_what_it_leads_to_kept)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    const QString mockup = nml::mockup_path_for(history);
    // One pass for each file the tool writes beside the history, with a link standing in its
    // place. Writing through it would overwrite the DJ's copy.
    for (const QString& place : {mockup, nml::sidecar_path(mockup), nml::record_path(mockup)}) {
        SCOPED_TRACE(place.toStdString());
        const QString djs_own = history_path() + u"/djs own copy.nml"_s;
        test::write_file(djs_own, "the DJ's history");
        ASSERT_TRUE(QFile::link(djs_own, place));
        const test::JobOutput output = generate({.nml_path = history, .n_tracks = 1});
        EXPECT_THAT(output.texts().last().toStdString(),
                    HasSubstr("is a link to another file, which this tool does not write through"));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
        EXPECT_EQ(read_utf8_file(djs_own), u"the DJ's history"_s);
        // The refusal must leave no link behind in the music folders, whichever of the three
        // places it is about.
        EXPECT_EQ(links_on_volume(), QSet<QString>());
        // Removes the link and not the file it leads to, which frees the place before the next one
        // is tried.
        ASSERT_TRUE(QFile::remove(place));
    }
}

TEST_F(MockupLifecycle, a_mockup_given_as_the_history_is_refused)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    const QString mockup = generate_named(history, {u"X - Y"_s});
    const QSet<QString> links = links_on_volume();
    LogQueue log_q;
    DoneQueue done_q;
    do_preview({.nml_path = mockup}, log_q, done_q);
    const test::JobOutput preview = test::drain(log_q, done_q);
    const test::JobOutput again = generate({.nml_path = mockup, .n_tracks = 1});
    for (const test::JobOutput& output : {preview, again}) {
        // The error is the whole log: both jobs refuse before they report anything else.
        EXPECT_EQ(output.texts(), QStringList{u"Error: "_s + MOCKUP_AS_HISTORY});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    }
    // The wording is checked by itself, since the comparison above uses the constant and would
    // pass whatever it said.
    EXPECT_EQ(MOCKUP_AS_HISTORY, u"this is a mockup; choose the history it was made from"_s);
    EXPECT_EQ(links_on_volume(), links);
}

TEST_F(MockupLifecycle, the_mockup_holds_no_real_name_of_a_played_track)
{
    const QString played = add_audio(u"Crate/01 Mosca - Bax.mp3"_s);
    const QString other = add_audio(u"Crate/Unplayed.mp3"_s);
    QString text = test::history_with_keys({played, other});
    // A collection entry as Traktor writes one, with the real names in every field.
    text.replace(
        u"<ENTRY TITLE=\"t\" ARTIST=\"a\"><LOCATION DIR=\"/:Crate/:\" FILE=\"01 Mosca - Bax.mp3\""_s,
        u"<ENTRY MODIFIED_DATE=\"2019/11/24\" TITLE=\"Bax (Original Mix)\" ARTIST=\"Mosca &amp; "
        u"Co\">"
        u"<LOCATION DIR=\"/:Crate/:\" FILE=\"01 Mosca - Bax.mp3\""_s);
    const QString info = u"<INFO KEY=\"8m\"></INFO>\n</ENTRY>"_s;
    // indexOf finds the first entry's INFO, which belongs to the played track as its key comes
    // first. The bare ">" in COMMENT is allowed inside a quoted value, so code that ended the tag
    // at the first ">" would cut it short and leave real names behind.
    text.replace(
        text.indexOf(info), info.size(),
        u"<ALBUM TRACK=\"1\" TITLE=\"Done Me Wrong EP\"></ALBUM>\n"
        u"<INFO BITRATE=\"320000\" GENRE=\"Bass\" COMMENT=\"Mosca > Bax\" LABEL=\"Numbers\" "
        u"REMIXER=\"Mosca\" PRODUCER=\"Mosca\" KEY=\"7A\" KEY_LYRICS=\"bax bax\"></INFO>\n</ENTRY>"_s);
    const QString history = history_path() + u"/history_2024y05m17d_23h41m07s.nml"_s;
    test::write_file(history, text.toUtf8());

    // The name is split at " - " into artist and title. Its ampersand has to be escaped on the way
    // into the file, as the check for "Velvet &amp;amp; Co" shows.
    const QString mockup = generate_named(history, {u"Velvet & Co - Static Bloom"_s});
    const QString result = nml::read_history_file(mockup);
    for (const QString& real :
         {u"Mosca"_s, u"Bax"_s, u"Done Me Wrong"_s, u"Numbers"_s, u"bax bax"_s}) {
        EXPECT_FALSE(result.contains(real)) << real.toStdString();
    }
    EXPECT_TRUE(result.contains(u"TITLE=\"Static Bloom\" ARTIST=\"Velvet &amp; Co\""_s));
    // Fields that could give the track away are emptied but stay in place, while genre and key
    // keep their values.
    EXPECT_TRUE(
        result.contains(u"GENRE=\"Bass\" COMMENT=\"\" LABEL=\"\" REMIXER=\"\" PRODUCER=\"\" "
                        u"KEY=\"7A\" KEY_LYRICS=\"\""_s));
    EXPECT_TRUE(result.contains(u"<ALBUM TRACK=\"1\" TITLE=\"\">"_s));
    // A track the mockup does not play has no entry in it at all.
    EXPECT_FALSE(result.contains(u"Unplayed"_s));
    EXPECT_TRUE(result.contains(u"<COLLECTION ENTRIES=\"1\">"_s));
    // atEnd is also true once an error is met, so the loop ends on broken XML too and hasError
    // tells the two apart.
    QXmlStreamReader xml(result);
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// The README's month loop: a month of histories made into mockups one after another, then
// cleaned up one after another.
TEST_F(MockupLifecycle, a_month_of_histories_then_a_month_of_cleanups)
{
    // Two generators with fixed seeds: the tool's own for what it draws by itself, and a separate
    // one for the test's choices. A failure can thus be repeated, and draws made by the tool do
    // not shift which tracks the histories get.
    rng().seed(2024);
    std::mt19937 random(5);
    const QStringList folders = {u"House"_s, u"Disco"_s, u"Andi continuing "_s};
    QStringList tracks;
    for (int i = 0; i < 45; ++i) {
        tracks.append(u"%1/%2 Artist - Title.mp3"_s.arg(folders[i % 3]).arg(i));
        add_audio(tracks.last());
    }
    // The DJ's own links: an alias by the path a key names, one by a relative path, and a
    // link library of another drive.
    QSet<QString> djs_links;
    // Track i lies in folder i here, and so does track i + 3, since folders are dealt out by i %
    // 3. That is why the bare file name works as a relative target. The alias stands beside the
    // audio it leads to, just as the tool's links do, so its place and target alone do not show
    // that it is the DJ's.
    for (int i = 0; i < 3; ++i) {
        const QString alias = path_of(folders[i] + u"/My opener %1.mp3"_s.arg(i));
        ASSERT_TRUE(QFile::link(path_of(tracks[i]), alias));
        const QString relative = path_of(folders[i] + u"/Closer.mp3"_s);
        ASSERT_TRUE(QFile::link(QFileInfo(tracks[i + 3]).fileName(), relative));
        djs_links << alias << relative;
    }
    QStringList histories;
    for (int day = 1; day <= 30; ++day) {
        QStringList keys;
        // The bound is drawn anew at each check and lies between 8 and 15, so a history gets at
        // least 8 keys and at most 15.
        for (int i = 0; i < 8 + int(random() % 8); ++i) {
            // A track may be drawn more than once, within a history and across the month, so
            // mockups have to share folders and audio.
            keys.append(key_of(tracks[random() % tracks.size()]));
        }
        histories.append(write_history(
            u"history_2024y05m%1d_23h41m07s.nml"_s.arg(day, 2, 10, QChar(u'0')), keys));
        // Thirty tracks are asked for and a history has 15 keys at the most, which makes the
        // mockup go through its entries again.
        const test::JobOutput output =
            generate({.nml_path = histories.last(), .method = u"auto"_s, .n_tracks = 30});
        ASSERT_TRUE(std::holds_alternative<QString>(output.result()))
            << output.texts().join(u'\n').toStdString();
    }
    // Checked after the last run and not within the loop above, so that harm done by a later run
    // to an earlier mockup is seen.
    for (const QString& history : histories) {
        SCOPED_TRACE(history.toStdString());
        EXPECT_EQ(wrong_entries(nml::mockup_path_for(history), history), QStringList());
    }
    // With no name in both sets, this says that the links on the volume are those in the records
    // and the DJ's six, and nothing else.
    EXPECT_EQ(recorded_links() + djs_links, links_on_volume());

    for (const QString& history : histories) {
        const CleanupOutcome outcome = remove_cleanup_targets(find_cleanup_targets(history));
        EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
    }
    EXPECT_EQ(links_on_volume(), djs_links);
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
    EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
    EXPECT_TRUE(nml::sidecar_files_in(history_path()).isEmpty());
}

}  // namespace
}  // namespace km::jobs
