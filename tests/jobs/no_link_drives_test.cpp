// Music on drives that hold no links (exFAT, FAT32, many shares): their tracks are linked from
// the tool's folder on the computer's drive, and a DJ may put every link there. The drive
// that refuses links is played by the link seam; the computer's drive is a folder that a
// volume under the test's volume root leads to, as /Volumes/Macintosh HD leads to / on a Mac.

#include "base/error.h"
#include "base/job_stop.h"
#include "base/utf8_file.h"
#include "home_drive_fixture.h"
#include "job_test_support.h"
#include "jobs/cleanup.h"
#include "jobs/generate_job.h"
#include "jobs/home_links.h"
#include "jobs/link_ledger.h"
#include "jobs/link_maker.h"
#include "jobs/mockup_check.h"
#include "jobs/mockup_links.h"
#include "nml/nml.h"
#include "support/mockup_from_text.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;
using testing::Not;

namespace km::jobs {
namespace {

// The name carries its own date and time. Nearly all the tests here write their history under it.
const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

// Adds to the drive fixture what the tests compare after a run: the keys a mockup's playlist names
// and the links the ledger records. Disk, mockup and ledger can then be checked against one
// another.
class NoLinkDrives : public test::HomeDriveFixture {
protected:
    test::JobOutput generate(const GenerateArgs& args) { return test::generated(args); }

    // The number of names sets the length of the mockup, so a test passes one name per track it
    // wants. A run without a mockup is recorded as a failure with its whole log, but the test goes
    // on with an empty path. Callers that need the log pass output.
    QString generate_named(const QString& history, const QStringList& names,
                           bool one_folder = false, test::JobOutput* output = nullptr)
    {
        test::JobOutput done = generate({.nml_path = history,
                                         .n_tracks = int(names.size()),
                                         .editor_names = names,
                                         .links_in_one_folder = one_folder});
        const auto* mockup = std::get_if<QString>(&done.result());
        EXPECT_TRUE(mockup) << done.texts().join(u'\n').toStdString();
        // A copy and not a move, because mockup points into done and is still read for the return
        // value.
        if (output) {
            *output = done;
        }
        return mockup ? *mockup : QString();
    }

    // Keys in playlist order, read back from the written file, so a test can compare both where
    // each link stands and which place it holds in the set.
    static QStringList entry_keys(const QString& mockup)
    {
        QStringList keys;
        for (const nml::TrackRecord& track :
             nml::get_history_tracks(nml::read_history_file(mockup), 9999)) {
            keys.append(track.key);
        }
        return keys;
    }

    static QSet<QString> ledger_links()
    {
        QSet<QString> links;
        // Until a ledger exists there is nothing to read, and that counts as no links recorded.
        if (QFileInfo::exists(ledger_path())) {
            for (const LedgerEntry& entry : read_ledger_text(read_utf8_bytes(ledger_path()))) {
                links.insert(entry.link.path());
            }
        }
        return links;
    }
};

TEST_F(NoLinkDrives, a_set_across_a_drive_without_links_plays_every_track_and_cleans_up_whole)
{
    // The whole cycle of generating, generating again and cleaning up runs once per error on the
    // same folders. Each round must therefore end with nothing left, or the exact counts of the
    // next round would not hold.
    for (const QString& error : {u"ENOSYS"_s, u"EPERM"_s, u"EOPNOTSUPP"_s, u"EROFS"_s}) {
        SCOPED_TRACE(error.toStdString());
        const auto refusing = refuse_links_on_usb(error);
        const QString history =
            write_history(HISTORY, {add_usb_audio(u"Techno/a.mp3"_s), add_audio(u"Crate/b.mp3"_s),
                                    add_usb_audio(u"House/c.flac"_s)});
        const QStringList names{u"One - A"_s, u"Two - B"_s, u"Three - C"_s};
        test::JobOutput output;
        const QString mockup = generate_named(history, names, false, &output);

        // The links lie in two places, yet the entries keep the history's order: the first and
        // third are under the folder at home, the second stays beside its audio in Crate. Each
        // link keeps its audio's suffix, so c.flac becomes Three - C.flac.
        EXPECT_EQ(entry_keys(mockup),
                  (QStringList{home_key(history) + u"One - A.mp3"_s, key_of(u"Crate/Two - B.mp3"_s),
                               home_key(history) + u"Three - C.flac"_s}));
        const MockupCheck check = verify_mockup_file(mockup);
        EXPECT_TRUE(check.ok()) << check.problems.join(u"; "_s).toStdString();
        EXPECT_EQ(check.linked, 3);
        // The computer's drive as the player names it: its VOLUMEID is its name.
        EXPECT_THAT(
            read_utf8_file(mockup).toStdString(),
            HasSubstr((u"VOLUME=\""_s + home_volume() + u"\" VOLUMEID=\""_s + home_volume() + u'"')
                          .toStdString()));
        // Two refused tracks must give one line with their number in it, not a line for each
        // track.
        const QStringList said = output.texts().filter(u"cannot hold links"_s);
        ASSERT_EQ(said.size(), 1) << output.texts().join(u'\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(u"⚠ "_s + usb())) << said[0].toStdString();
        EXPECT_TRUE(said[0].endsWith(
            u"cannot hold links: its 2 tracks are linked from ~/Music/kestrine-mockup links "
            u"instead."_s))
            << said[0].toStdString();
        // The three links split into none on the refusing drive and two at home, with the third on
        // the volume that takes links. The ledger must know the two at home as well.
        EXPECT_EQ(usb_links(), QSet<QString>());
        EXPECT_EQ(home_links().size(), 2);
        EXPECT_TRUE(ledger_links().contains(home_links()));

        // Generated again, the mockup takes its place and its links with it.
        generate_named(history, {u"Four - A"_s, u"Five - B"_s, u"Six - C"_s});
        // Each mockup has a subfolder named after its file without the last suffix.
        const QString folder =
            links_folder() + u'/' + QFileInfo(nml::mockup_path_for(history)).completeBaseName();
        // The sets must be equal, so One - A.mp3 and Three - C.flac from the first run have to be
        // gone. Leftovers would make four links here instead of two.
        EXPECT_EQ(home_links(),
                  (QSet<QString>{folder + u"/Four - A.mp3"_s, folder + u"/Six - C.flac"_s}));
        EXPECT_EQ(links_on_volume().size(), 1);

        const CleanupOutcome cleaned = remove_cleanup_targets(find_cleanup_targets(history));
        EXPECT_EQ(cleaned.problems, QStringList());
        // Two links at home and one on the volume. The first run's links were replaced before this
        // and are not counted again.
        EXPECT_EQ(cleaned.links_removed, 3);
        EXPECT_EQ(home_links(), QSet<QString>());
        EXPECT_EQ(links_on_volume(), QSet<QString>());
        EXPECT_EQ(ledger_links().intersect(QSet<QString>{folder + u"/Four - A.mp3"_s}),
                  QSet<QString>());
        // The emptied folder of links goes too, but removal has to stop there: the music folder
        // around it stays.
        EXPECT_FALSE(QFileInfo::exists(links_folder()));
        EXPECT_TRUE(QFileInfo(music()).isDir());
        EXPECT_EQ(nml::mockup_files_in(history_path()), QStringList());
    }
}

// One of the two tracks is on the refusing drive, so the number said is that drive's and not the
// length of the set, and noun and verb both change with it.
TEST_F(NoLinkDrives, one_track_on_such_a_drive_is_said_in_the_singular)
{
    const auto refusing = refuse_links_on_usb();
    const QString history =
        write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s), add_usb_audio(u"b.mp3"_s)});
    test::JobOutput output;
    generate_named(history, {u"One - A"_s, u"Two - B"_s}, false, &output);
    EXPECT_THAT(output.texts().filter(u"cannot hold links"_s).join(u'\n').toStdString(),
                HasSubstr("cannot hold links: its 1 track is linked from"));
}

TEST_F(NoLinkDrives, a_stop_or_another_error_leaves_no_link_and_no_folder_of_links)
{
    const auto refusing = refuse_links_on_usb();
    const QString history =
        write_history(HISTORY, {add_usb_audio(u"a.mp3"_s), add_usb_audio(u"b.mp3"_s),
                                add_audio(u"Crate/c.mp3"_s), add_usb_audio(u"d.mp3"_s)});
    const QString content = nml::read_history_file(history);
    const QStringList names{u"A - 1"_s, u"B - 2"_s, u"C - 3"_s, u"D - 4"_s};

    // write_mockup is called directly here, so that the log callback can ask for the stop in the
    // middle of the run and JobStopped can be caught as it is thrown. The request comes with the
    // third of four names; whatever was linked by then has to be undone.
    std::stop_source stop;
    const LogFn stop_at_third = [&stop](const QString& text, LogTag) {
        if (text.contains(u"C - 3"_s)) {
            stop.request_stop();
        }
    };
    EXPECT_THROW(write_mockup(history, content, nml::get_history_tracks(content, 9999), names, 4,
                              {}, stop_at_third, stop.get_token()),
                 JobStopped);
    EXPECT_EQ(home_links(), QSet<QString>());
    EXPECT_EQ(links_on_volume(), QSet<QString>());
    EXPECT_FALSE(QFileInfo::exists(links_folder()));

    // Any other error of link creation is an error, as on any drive.
    const test::ScopedEnv denied("KESTRINE_MOCKUP_TEST_LINK_ERRORS",
                                 (u"EACCES:"_s + usb_path()).toUtf8());
    // EACCES is not among the errors that mean a drive cannot hold links, so the run must not turn
    // to the folder at home. It ends without a result and gives the reason in its log.
    const test::JobOutput failed =
        generate({.nml_path = history, .n_tracks = 4, .editor_names = names});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(failed.result()));
    EXPECT_THAT(failed.texts().join(u'\n').toStdString(), HasSubstr("could not be made"));
    EXPECT_EQ(home_links(), QSet<QString>());
    EXPECT_EQ(links_on_volume(), QSet<QString>());
    EXPECT_FALSE(QFileInfo::exists(links_folder()));
    EXPECT_EQ(nml::mockup_files_in(history_path()), QStringList());
}

TEST_F(NoLinkDrives, the_home_drive_is_named_as_an_entry_of_the_history_on_it_names_it)
{
    const auto refusing = refuse_links_on_usb();
    // Another name under the root that leads to the same drive, first by name: the history's
    // own name for it wins.
    const QString other = test::volume_dir() + u"/Aaa "_s + usb();
    // Two names under the volume root now lead to one folder, so finding the drive by its target
    // alone would leave two answers.
    ASSERT_TRUE(QFile::link(QFileInfo(home_volume_path()).symLinkTarget(), other));
    // The guard removes the extra name even when a failed assertion ends the test early.
    const auto unlink_other = qScopeGuard([&] { QFile::remove(other); });
    test::write_file(music() + u"/own.mp3"_s, "ID3 audio");
    // In a key, "/:" stands before each folder and before the file. This one names own.mp3 on the
    // computer's own drive, which gives the history an entry there.
    const QString own_key = home_volume() + u"/:Users/:dj/:Music/:own.mp3"_s;
    QString text = test::history_with_keys({own_key, add_usb_audio(u"a.mp3"_s)});
    // The VOLUMEID is made to differ from the volume's name. Only so can the test tell an ID taken
    // over from the history from one that merely repeats the name, as in the first test.
    text.replace(u"VOLUME=\""_s + home_volume() + u'"',
                 u"VOLUME=\""_s + home_volume() + u"\" VOLUMEID=\"8c4f5e1a\""_s);
    const QString history = history_path() + u'/' + HISTORY;
    test::write_file(history, text.toUtf8());

    const QString mockup = generate_named(history, {u"Own - One"_s, u"Usb - Two"_s});
    EXPECT_EQ(entry_keys(mockup).value(1), home_key(history) + u"Usb - Two.mp3"_s);
    // One for the history's own track and one for the track from the other drive, whose link now
    // lies on the home drive.
    EXPECT_EQ(read_utf8_file(mockup).count(u"VOLUMEID=\"8c4f5e1a\""_s), 2);
    EXPECT_TRUE(verify_mockup_file(mockup).ok());
}

TEST_F(NoLinkDrives, without_a_way_to_name_the_home_drive_the_run_says_so_and_leaves_nothing)
{
    const auto refusing = refuse_links_on_usb();
    // Without this name under the volume root, no volume leads to the folder at home, and a key
    // for a link there cannot be written.
    QFile::remove(home_volume_path());
    const QString history =
        write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s), add_usb_audio(u"b.mp3"_s)});
    const test::JobOutput output =
        generate({.nml_path = history, .n_tracks = 2, .editor_names = QStringList{u"A"_s, u"B"_s}});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    EXPECT_THAT(output.texts().join(u'\n').toStdString(),
                HasSubstr("leads to ~/Music/kestrine-mockup links/"));
    // The first track's own volume does take links, so a link made there before the run gave up
    // would show here.
    EXPECT_EQ(links_on_volume(), QSet<QString>());
    EXPECT_FALSE(QFileInfo::exists(links_folder()));
}

TEST_F(NoLinkDrives, links_in_one_folder_show_no_folder_of_the_music)
{
    // The tracks come from both drives, and three of them from one that takes links. With a single
    // folder chosen, all four links must still go to the folder at home.
    const QString history = write_history(
        HISTORY, {add_audio(u"Daft Punk/Discovery/One More Time.mp3"_s),
                  add_usb_audio(u"Moodymann/Silentintroduction/Sunday Morning.mp3"_s),
                  add_audio(u"Crate/Another.mp3"_s), add_audio(u"Crate/One More Time.mp3"_s)});
    test::JobOutput output;
    // Two tracks with one fake name share the folder: the second takes a number.
    const QString mockup = generate_named(
        history, {u"Fake - Name"_s, u"Other - Name"_s, u"Third - Name"_s, u"Fake - Name"_s}, true,
        &output);

    const QString text = read_utf8_file(mockup);
    // The two volume names are looked for as well as the folders, so a VOLUME attribute that still
    // named the music's drive would fail too.
    for (const QString& folder : {u"Daft Punk"_s, u"Discovery"_s, u"Moodymann"_s,
                                  u"Silentintroduction"_s, u"Crate"_s, volume(), usb()}) {
        EXPECT_THAT(text.toStdString(), Not(HasSubstr(folder.toStdString())));
    }
    // The number goes before the suffix and to the later track: entry 0 keeps Fake - Name.mp3,
    // entry 3 becomes Fake - Name (2).mp3.
    EXPECT_EQ(entry_keys(mockup).value(3), home_key(history) + u"Fake - Name (2).mp3"_s);
    EXPECT_TRUE(verify_mockup_file(mockup).ok());
    EXPECT_EQ(links_on_volume(), QSet<QString>());
    EXPECT_EQ(home_links().size(), 4);
    // The warning about folders named after artists or albums has no ground here, since the paths
    // no longer show those folders.
    EXPECT_EQ(output.texts().filter(u"named after"_s), QStringList());

    const CleanupOutcome cleaned = remove_cleanup_targets(find_cleanup_targets(history));
    EXPECT_EQ(cleaned.links_removed, 4);
    EXPECT_FALSE(QFileInfo::exists(links_folder()));
}

TEST_F(NoLinkDrives, mockups_keep_apart_and_cleanup_leaves_any_folder_holding_something_else)
{
    const QString first = write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s)});
    // Both histories hold the same track and get the same fake name, so only a subfolder for each
    // mockup keeps the two links from colliding.
    const QString second =
        write_history(u"history_2024y05m18d_22h00m00s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    generate_named(first, {u"Same - Name"_s}, true);
    generate_named(second, {u"Same - Name"_s}, true);
    EXPECT_EQ(home_links().size(), 2);
    test::write_file(links_folder() + u"/notes.txt"_s, "the DJ's own");

    // Cleaning up after the first history may take its own subfolder only. The second mockup still
    // needs its link.
    remove_cleanup_targets(find_cleanup_targets(first));
    EXPECT_EQ(home_links().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home_links_folder_of(nml::mockup_path_for(first))));
    EXPECT_TRUE(QFileInfo(home_links_folder_of(nml::mockup_path_for(second))).isDir());

    // With the last subfolder gone, the folder of links would go as well, were it not for
    // notes.txt, which the tool did not make.
    remove_cleanup_targets(find_cleanup_targets(second));
    EXPECT_EQ(home_links(), QSet<QString>());
    EXPECT_EQ(QDir(links_folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"notes.txt"_s});
}

TEST_F(NoLinkDrives, only_plain_subfolders_of_the_folder_of_links_are_trusted_off_the_volumes)
{
    const QString root = nml::volume_root();
    const QString audio = usb_path() + u"/a.mp3"_s;
    // Each refused case differs from the first one in a single field, the folder or the target, so
    // a wrong answer points to the rule that broke. The climbing spelling begins with the folder
    // of links but resolves to the folder above it, so comparing the start of the path is not
    // enough.
    const struct {
        const char* what;
        RecordedLink link;
        bool trusted;
    } cases[] = {
        {"a mockup's subfolder", {links_folder() + u"/mockup_x"_s, u"A.mp3"_s, audio}, true},
        {"the folder itself", {links_folder(), u"A.mp3"_s, audio}, false},
        {"a folder below a subfolder",
         {links_folder() + u"/mockup_x/y"_s, u"A.mp3"_s, audio},
         false},
        {"a climbing spelling", {links_folder() + u"/mockup_x/../.."_s, u"A.mp3"_s, audio}, false},
        {"the music folder", {music(), u"A.mp3"_s, audio}, false},
        {"a target off the volumes",
         {links_folder() + u"/mockup_x"_s, u"A.mp3"_s, home() + u"/.bashrc"_s},
         false},
        {"a relative target", {links_folder() + u"/mockup_x"_s, u"A.mp3"_s, u"a.mp3"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // untrusted_link gives back a value when it refuses a link and nothing when it accepts
        // one, hence the negation.
        EXPECT_EQ(!untrusted_link(c.link, root).has_value(), c.trusted);
    }
}

TEST_F(NoLinkDrives, the_link_seam_fails_only_the_chosen_folders)
{
    // The setting holds one "error name:folder" on each line. The second folder does not exist and
    // must not disturb the first.
    const test::ScopedEnv chosen("KESTRINE_MOCKUP_TEST_LINK_ERRORS",
                                 (u"EPERM:"_s + usb_path() + u"/Sub\nENOSYS:/nowhere"_s).toUtf8());
    QDir().mkpath(usb_path() + u"/Sub/Deeper"_s);
    // A failure comes back as its errno number and success as 0. The chosen folder covers
    // everything below it, at any depth.
    EXPECT_EQ(make_symbolic_link(u"/x"_s, usb_path() + u"/Sub/Deeper/l"_s), EPERM);
    EXPECT_EQ(make_symbolic_link(u"/x"_s, usb_path() + u"/Sub/l"_s), EPERM);
    // Subway was never created, so the real call answers ENOENT. EPERM here would mean that
    // folders are matched by their first letters and not by whole path parts.
    EXPECT_EQ(make_symbolic_link(u"/x"_s, usb_path() + u"/Subway/l"_s), ENOENT);
    // The parent of the chosen folder is not affected. That /x does not exist is no hindrance,
    // since a symbolic link may point at nothing.
    EXPECT_EQ(make_symbolic_link(u"/x"_s, usb_path() + u"/l"_s), 0);
    EXPECT_TRUE(cannot_hold_links(EPERM));
    EXPECT_FALSE(cannot_hold_links(EACCES));
}

}  // namespace
}  // namespace km::jobs
