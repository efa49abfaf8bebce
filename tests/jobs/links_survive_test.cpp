// What a DJ's week does to the records of links: drives that are away, records edited or
// damaged on their way, names that look alike, mockups made again with other choices, and
// mockups thrown away by hand.

#include "base/job_stop.h"
#include "base/utf8_file.h"
#include "job_test_support.h"
#include "jobs/cleanup.h"
#include "jobs/folder_lock.h"
#include "jobs/generate_job.h"
#include "jobs/link_ledger.h"
#include "jobs/link_record.h"
#include "jobs/mockup_groups.h"
#include "jobs/mockup_links.h"
#include "nml/nml.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::jobs {
namespace {

// Without a prefix, a mockup's name follows from its history's name, so a test that needs two
// histories side by side writes the second under a name of its own.
const QString HISTORY = u"history_2024y05m17d_23h41m07s.nml"_s;

// Fixture for tests that run the real generate job and then damage, move or clean up what it left.
// A test writes a history, makes a mockup of it with generate, and compares three views of the
// links: those on the volume, those the History folder's records and journals list, and those in
// the ledger. A sound run leaves the three equal. The log of the latest run stays in last until
// the next call of generate replaces it.
class LinksSurvive : public test::VolumeFixture {
protected:
    // Runs the job with one name for each track and hands back the mockup's path. A run without a
    // path in its result marks the test as failed and gives an empty string; it does not end the
    // test, since gtest's ASSERT macros need a function that returns void.
    QString generate(const QString& history, const QStringList& names,
                     std::optional<QString> fake_prefix = {})
    {
        LogQueue log_q;
        DoneQueue done_q;
        do_generate({.nml_path = history,
                     .n_tracks = int(names.size()),
                     .editor_names = names,
                     .fake_prefix = std::move(fake_prefix)},
                    log_q, done_q);
        // The queues are read once the job has returned. The output is kept in the fixture because
        // some tests look for a warning in the log after a run that succeeded.
        last = test::drain(log_q, done_q);
        const auto* mockup = std::get_if<QString>(&last.result());
        EXPECT_TRUE(mockup) << last.texts().join(u'\n').toStdString();
        return mockup ? *mockup : QString();
    }

    // What the History folder's records and journals list, and the ledger.
    QSet<QString> listed_links() const
    {
        // A set, so a link that two mockups list counts once, and the result can be compared with
        // links_on_volume whatever the order of the records.
        QSet<QString> links;
        for (const MockupGroup& group : mockups_in(history_path()).mockups) {
            for (const RecordedLink& link : group.content.links) {
                links.insert(link.path());
            }
        }
        return links;
    }

    QSet<QString> ledger_links() const
    {
        QSet<QString> links;
        // No ledger file means no links, which is a valid state and not an error here.
        if (!QFileInfo::exists(ledger_path())) {
            return links;
        }
        for (const QByteArray& line : read_utf8_bytes(ledger_path()).split('\n')) {
            // A ledger line has four fields parted by tabs: mockup, folder, name, target.
            // QList::value gives an empty field when the index is out of range, so a short line,
            // or the empty piece after the last line end, is read without harm and dropped by the
            // size check below. Escapes are not undone, so the result fits names without a tab or
            // a backslash.
            const QList<QByteArray> fields = line.split('\t');
            // The ledger is the whole sandbox's: this test's volume only.
            const QString path = QString::fromUtf8(fields.value(1) + '/' + fields.value(2));
            // The slash after the volume's path matters: without it a neighbour whose name merely
            // begins the same way, such as the drive with " B" added in the first test, would
            // count as this volume.
            if (fields.size() == 4 && path.startsWith(volume_path() + u'/')) {
                links.insert(path);
            }
        }
        return links;
    }

    // Both steps of a cleanup in one go. Tests that look at what was found, or change the disk
    // between finding and removing, call the two functions themselves.
    static CleanupOutcome clean(const CleanupScope& scope)
    {
        return remove_cleanup_targets(find_cleanup_targets(scope));
    }

    // Takes the target first, as QFile::link does, and makes the parent folder because a link
    // cannot be made in a missing one. A failed ASSERT in here leaves this helper, not the test
    // that called it.
    void link(const QString& target, const QString& at)
    {
        QDir().mkpath(QFileInfo(at).path());
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    }

    test::JobOutput last;
};

TEST_F(LinksSurvive, a_drive_that_is_away_keeps_its_links_listed_until_it_is_back)
{
    const QString history =
        write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    // A second drive, mounted beside the first.
    const QString drive_name = volume() + u" B"_s;
    const QString other_drive = QDir(nml::volume_root()).filePath(drive_name);
    // The guard holds its own copy of the path and removes the folder when the test is left, also
    // by way of a failed ASSERT.
    const auto unmount = qScopeGuard([other_drive] { QDir(other_drive).removeRecursively(); });
    QDir().mkpath(other_drive + u"/Crate"_s);
    test::write_file(other_drive + u"/Crate/c.mp3"_s, "audio");
    // The key is spelled out because key_of takes a path without a drive: the drive's name comes
    // first, then each part after "/:".
    const QString key = drive_name + u"/:Crate/:c.mp3"_s;
    // Replaces the history written above, under the same path, with one whose third track lies on
    // the second drive.
    test::write_file(
        history, test::history_with_keys({key_of(u"Crate/a.mp3"_s), key_of(u"Crate/b.mp3"_s), key})
                     .toUtf8());
    const QString mockup = generate(history, {u"One"_s, u"Two"_s, u"Three"_s});
    // Two, not three: the third link stands beside its audio on the second drive, which this count
    // leaves out.
    ASSERT_EQ(links_on_volume().size(), 2);
    // Renaming the folder plays the part of unplugging the drive: its path is gone while its files
    // and links stay whole, ready to come back under the old name.
    const QString away = other_drive + u" (away)"_s;

    // A re-run while the drive is away carries its link forward in the new record.
    ASSERT_TRUE(QDir().rename(other_drive, away));
    // All three names are new, so the links One, Two and Three are no longer wanted. Three.mp3
    // cannot be reached to be removed, so it has to stay listed, or nothing would lead a later
    // cleanup to it.
    generate(history, {u"Four"_s, u"Five"_s, u"Six"_s});
    EXPECT_THAT(last.texts().join(u'\n').toStdString(),
                HasSubstr("the drive “" + drive_name.toStdString() + "” is not connected"));
    ASSERT_TRUE(QDir().rename(away, other_drive));
    EXPECT_TRUE(listed_links().contains(other_drive + u"/Crate/Three.mp3"_s));
    ASSERT_TRUE(QDir().rename(other_drive, away));

    // A cleanup while it is away removes what it can, says which drive, and keeps the rest.
    const CleanupTargets away_found = find_cleanup_targets(history);
    EXPECT_THAT(away_found.problems.join(u'\n').toStdString(),
                HasSubstr("the drive “" + drive_name.toStdString() + "” is not connected"));
    EXPECT_THAT(away_found.problems.join(u'\n').toStdString(), HasSubstr("kept"));
    remove_cleanup_targets(away_found);
    // The record has to outlast this cleanup, since it still lists a link that could not be
    // removed.
    EXPECT_TRUE(QFileInfo::exists(nml::record_path(mockup)));
    EXPECT_TRUE(links_on_volume().isEmpty());  // those that could be reached are gone

    // Back again: the drive's links go too.
    ASSERT_TRUE(QDir().rename(away, other_drive));
    EXPECT_TRUE(QFileInfo(other_drive + u"/Crate/Three.mp3"_s).isSymLink());
    const CleanupOutcome back = clean(CleanupScope::of_history(history));
    EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join(u'\n').toStdString();
    EXPECT_TRUE(links_on_volume().isEmpty());
    // Asked for by its path, as links_on_volume does not look at the second drive.
    EXPECT_FALSE(QFileInfo(other_drive + u"/Crate/Three.mp3"_s).isSymLink());
    EXPECT_TRUE(mockups_in(history_path()).mockups.isEmpty());
}

// The record's lines that a cleanup must not act on, and one it must read as written.
TEST_F(LinksSurvive, a_record_is_trusted_only_as_far_as_it_goes)
{
    const QString audio = path_of(u"Crate/a.mp3"_s);
    add_audio(u"Crate/a.mp3"_s);
    add_audio(u"Other/b.mp3"_s);
    const QString dotfile = test::home_dir() + u"/.bashrc"_s;
    test::write_file(test::home_dir() + u"/dotfiles/bashrc"_s, "x");
    // A real link at the place the first row names, so that a cleanup which obeyed that line would
    // visibly delete it. The alias and the file in Other do the same for the next two rows.
    link(test::home_dir() + u"/dotfiles/bashrc"_s, dotfile);
    link(path_of(u"Other/b.mp3"_s), path_of(u"Crate/My alias.mp3"_s));
    test::write_file(path_of(u"Crate/Plain file.mp3"_s), "the DJ's own");
    // Shaped like a link of the tool's: it stands in the folder of the audio it leads to. It is
    // kept for the last part of the test, where a cleanup must remove it.
    link(audio, path_of(u"Crate/Tool.mp3"_s));
    const QString crate = path_of(u"Crate"_s);

    struct Row {
        const char* what;
        QByteArray line;
        QString stays;  ///< what must still be there afterwards
        const char* said;
    };
    // A record line holds folder, name and target. The third row begins with the Crate folder's
    // path but, through "..", names Other/b.mp3, so comparing the start of the path would not be
    // enough to refuse it. The last row has two fields in place of three.
    const QList<Row> rows = {
        {"a dotfiles link outside the volume root",
         (test::home_dir() + u"\t.bashrc\t"_s + test::home_dir() + u"/dotfiles/bashrc"_s).toUtf8(),
         dotfile, "is not on a drive under"},
        {"a DJ's alias leading into another folder",
         (crate + u"\tMy alias.mp3\t"_s + path_of(u"Other/b.mp3"_s)).toUtf8(),
         path_of(u"Crate/My alias.mp3"_s), "does not lead to an audio file in its own folder"},
        {"a line that climbs out of its folder",
         (crate + u"/../Other\tb.mp3\t"_s + crate + u"/../Other/b.mp3"_s).toUtf8(),
         path_of(u"Other/b.mp3"_s), "is not on a drive under"},
        {"a damaged line", "only\ttwo fields", audio, "is no link of the tool's"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString mockup = history_path() + u"/mockup_hostile.nml"_s;
        test::write_file(mockup, "<NML></NML>");
        // A line that is no link (a file of the DJ's stands there) is gone, not removed.
        test::write_file(
            nml::record_path(mockup),
            row.line + "\n" + (crate + u"\tPlain file.mp3\t"_s + audio).toUtf8() + "\n");
        // The scope is the folder, because these records carry no line that names a history.
        const CleanupTargets found = find_cleanup_targets(CleanupScope::of_folder(history_path()));
        EXPECT_THAT(found.problems.join(u'\n').toStdString(), HasSubstr(row.said));
        EXPECT_THAT(found.problems.join(u'\n').toStdString(), HasSubstr("kept"));
        remove_cleanup_targets(found);
        // QFileInfo::exists follows a link and is false for one that leads nowhere, so the second
        // test catches a link that is still there whatever became of its target.
        EXPECT_TRUE(QFileInfo::exists(row.stays) || QFileInfo(row.stays).isSymLink());
        EXPECT_TRUE(QFileInfo(path_of(u"Crate/Plain file.mp3"_s)).isFile());
        // The line stays in the record; what was settled does not.
        EXPECT_THAT(read_utf8_file(nml::record_path(mockup)).toStdString(),
                    testing::Not(HasSubstr("Plain file.mp3")));
        // Both files go, so that the next row starts from a record with its own two lines and
        // nothing left over.
        QFile::remove(mockup);
        QFile::remove(nml::record_path(mockup));
    }
    EXPECT_TRUE(QFileInfo(dotfile).isSymLink());

    // Windows line ends, as a sync tool may leave them: read as written.
    const QString mockup = history_path() + u"/mockup_crlf.nml"_s;
    test::write_file(mockup, "<NML></NML>");
    // A carriage return taken as part of the line would become the last character of the target,
    // and "a.mp3" with it is no file in the folder. The history crlf.nml is named but not on disk,
    // which must not hinder the cleanup.
    test::write_file(
        nml::record_path(mockup),
        "#history\tcrlf.nml\r\n" + (crate + u"\tTool.mp3\t"_s + audio).toUtf8() + "\r\n");
    const CleanupOutcome crlf = clean(CleanupScope::of_history(history_path() + u"/crlf.nml"_s));
    EXPECT_EQ(crlf.links_removed, 1);
    EXPECT_TRUE(crlf.problems.isEmpty()) << crlf.problems.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo(path_of(u"Crate/Tool.mp3"_s)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(nml::record_path(mockup)));
}

TEST_F(LinksSurvive, a_link_another_cleanup_took_counts_as_removed)
{
    const QString history = write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s)});
    const QString mockup = generate(history, {u"One"_s});
    const CleanupTargets found = find_cleanup_targets(history);
    ASSERT_EQ(found.links.size(), 1);
    // Taken between finding and removing, which is the moment when two cleanups can cross. A link
    // that is already gone must not count as a problem, or the mockup and its record would be kept
    // for nothing.
    ASSERT_TRUE(QFile::remove(found.links[0]));  // the other cleanup
    const CleanupOutcome outcome = remove_cleanup_targets(found);
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(mockup));
    EXPECT_FALSE(QFileInfo::exists(nml::record_path(mockup)));
}

TEST_F(LinksSurvive, names_that_look_alike_belong_to_their_own_mockups)
{
    const QString a = add_audio(u"Crate/a.mp3"_s);
    const QString b = add_audio(u"Crate/b.mp3"_s);
    const QString set = write_history(u"set.nml"_s, {a});
    // The two histories differ by ".unfinished" alone. Making set.nml's mockup twice lets its
    // second run clear away what its first run left, and that must not touch Kept.mp3 or its
    // record.
    const QString unfinished = write_history(u"set.unfinished.nml"_s, {b});
    const QString upper = write_history(u"LOUD.NML"_s, {b});
    test::write_file(history_path() + u"/club-night.fakenames.txt"_s, "not the tool's");

    const QString unfinished_mockup = generate(unfinished, {u"Kept"_s});
    generate(set, {u"One"_s});
    generate(set, {u"Two"_s});
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Kept.mp3"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(nml::record_path(unfinished_mockup)));

    const QString upper_mockup = generate(upper, {u"Shout"_s});
    // The ending keeps its capitals in the mockup's name, so looking for mockups by a small ".nml"
    // alone would miss this one.
    EXPECT_TRUE(upper_mockup.endsWith(u"mockup_LOUD.NML"_s));
    EXPECT_EQ(find_cleanup_targets(upper).set_names, QStringList{u"mockup_LOUD.NML"_s});

    const CleanupOutcome all = clean(CleanupScope::of_folder(history_path()));
    EXPECT_TRUE(all.problems.isEmpty()) << all.problems.join(u'\n').toStdString();
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(history_path() + u"/club-night.fakenames.txt"_s));
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

TEST_F(LinksSurvive, generating_again_replaces_every_earlier_mockup_of_the_history)
{
    QStringList keys;
    for (int i = 0; i < 4; ++i) {
        keys.append(add_audio(u"Crate/%1.mp3"_s.arg(i)));
    }
    const QString history = write_history(HISTORY, keys);
    const QString other = write_history(u"history_2024y05m18d_23h00m00s.nml"_s, keys);
    const QString others_mockup = generate(other, {u"Theirs"_s});
    generate(history, {u"A"_s, u"B"_s, u"C"_s});
    // A run with a prefix of its own comes between two without one. The last run must find both
    // earlier mockups by their history, not by one expected file name.
    generate(history, {u"D"_s, u"E"_s}, u"history_2024y06m01d_01h02m03s"_s);
    const QString last_mockup = generate(history, {u"A"_s, u"F"_s, u"G"_s, u"H"_s});
    EXPECT_FALSE(last.texts().join(u'\n').contains(u"⚠"_s))
        << last.texts().join(u'\n').toStdString();

    // The order counts in this comparison: the mockup of the 17th comes before that of the 18th.
    EXPECT_EQ(nml::mockup_files_in(history_path()), (QStringList{last_mockup, others_mockup}));
    EXPECT_EQ(find_cleanup_targets(history).set_names,
              QStringList{QFileInfo(last_mockup).fileName()});
    // A, F, G and H of the last run and Theirs of the other history make five; B, C, D and E of
    // the earlier runs are gone.
    EXPECT_EQ(links_on_volume().size(), 5);
    EXPECT_EQ(listed_links(), links_on_volume());
    EXPECT_EQ(ledger_links(), links_on_volume());

    // Cleaning up after the history leaves the other history's mockup; --all takes it too.
    clean(CleanupScope::of_history(history));
    EXPECT_EQ(nml::mockup_files_in(history_path()), QStringList{others_mockup});
    EXPECT_EQ(links_on_volume(), (QSet<QString>{path_of(u"Crate/Theirs.mp3"_s)}));
    clean(CleanupScope::of_folder_of(history));
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_TRUE(ledger_links().isEmpty());
}

TEST_F(LinksSurvive, a_mockup_is_cleaned_up_by_its_name_or_once_its_history_is_gone)
{
    const QString a = add_audio(u"Crate/a.mp3"_s);
    const QString first = write_history(HISTORY, {a});
    const QString second = write_history(u"history_2024y05m18d_23h00m00s.nml"_s, {a});
    const QString first_mockup = generate(first, {u"One"_s});
    const QString second_mockup = generate(second, {u"Two"_s});

    clean(CleanupScope::of_mockup(second_mockup));
    EXPECT_FALSE(QFileInfo::exists(second_mockup));
    EXPECT_TRUE(QFileInfo::exists(first_mockup));

    ASSERT_TRUE(QFile::remove(first));
    // The history's path is enough to find its mockup; the file itself was removed just above.
    EXPECT_EQ(find_cleanup_targets(first).set_names,
              QStringList{QFileInfo(first_mockup).fileName()});
    clean(CleanupScope::of_history(first));
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

TEST_F(LinksSurvive, mockups_thrown_away_by_hand_leave_their_links_in_the_ledger)
{
    const QString history =
        write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    const QString mockup = generate(history, {u"One"_s, u"Two"_s});
    EXPECT_TRUE(find_lost_links().isEmpty());
    // The sidecar and the record go with the mockup, so nothing in the History folder lists the
    // two links any more and the ledger alone still knows them.
    for (const QString& file : {mockup, nml::sidecar_path(mockup), nml::record_path(mockup)}) {
        ASSERT_TRUE(QFile::remove(file));
    }
    EXPECT_TRUE(find_cleanup_targets(CleanupScope::of_folder(history_path())).mockups.isEmpty());

    const QList<LedgerEntry> lost = find_lost_links();
    ASSERT_EQ(lost.size(), 2);
    EXPECT_EQ(lost[0].mockup_path, mockup);
    const LostOutcome outcome = remove_lost_links(lost);
    EXPECT_EQ(outcome.removed, 2);
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_TRUE(find_lost_links().isEmpty());
    // The links have to leave the ledger too, or it would go on listing files that no longer
    // exist.
    EXPECT_TRUE(ledger_links().isEmpty());
}

TEST_F(LinksSurvive, a_run_keeps_the_other_lines_of_the_ledger_and_drops_its_damaged_ones)
{
    const QString first = write_history(HISTORY, {add_audio(u"Crate/a.mp3"_s)});
    const QString second =
        write_history(u"history_2024y05m18d_23h41m07s.nml"_s, {add_audio(u"Crate/b.mp3"_s)});
    const QString first_mockup = generate(first, {u"One"_s});
    const QString second_mockup = generate(second, {u"Two"_s});
    QByteArray ledger = read_utf8_bytes(ledger_path());
    const QList<LedgerEntry> before = read_ledger_text(ledger);
    ASSERT_EQ(before.size(), 2);
    // Checked first because the line below takes the link of the first history from this place.
    ASSERT_EQ(before[0].mockup_path, first_mockup);
    const RecordedLink own = before[0].link;
    // Lines of mockups elsewhere: one with escapes, one with a Windows line end, one damaged,
    // and one of the very link this history's run lists again.
    const QByteArray escaped = "/x/mockup_a\\tb.nml\t/x\tn\\\\m.mp3\t/x/t\\nu.mp3\n";
    // A ledger line is a record line with the mockup's path in front, so record_text supplies the
    // rest of it.
    const QByteArray same_link = "/y/mockup_c.nml\t" + record_text(QList{own});
    ledger += escaped + "/x/mockup_w.nml\t/x\tw.mp3\t/x/w.mp3\r\n" + "damaged line\n" + same_link;
    test::write_file(ledger_path(), ledger);

    generate(first, {u"One"_s});

    const QByteArray after = read_utf8_bytes(ledger_path());
    EXPECT_TRUE(after.contains(escaped)) << "kept as it was written";
    EXPECT_TRUE(after.contains("/x/mockup_w.nml\t/x\tw.mp3\t/x/w.mp3\n"));
    EXPECT_FALSE(after.contains("damaged line"));
    EXPECT_FALSE(after.contains("/y/mockup_c.nml")) << "the run's own link, listed again";
    const QList<LedgerEntry> entries = read_ledger_text(after);
    // The first history's old line is dropped and its link listed again at the end. That leaves
    // the second history's line, the one with escapes, the one that had a Windows line end, and
    // the run's own, in this order.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].mockup_path, second_mockup);
    EXPECT_EQ(entries[1].link.name, u"n\\m.mp3"_s);
    EXPECT_EQ(entries[3].link, own);
}

TEST_F(LinksSurvive, a_second_run_waits_for_the_folder_and_a_stop_ends_the_wait)
{
    // Held by this thread to the end of the test, so the second thread cannot get the folder and
    // has to wait.
    const FolderLock held(history_path(), {}, [](const QString&, LogTag) {});
    std::stop_source stop;
    // Atomic because both threads use it at once. The list and the flag beside it are plain: the
    // second thread writes them and this one reads them after join.
    std::atomic<bool> waiting = false;
    QStringList said;
    bool stopped = false;
    std::thread second([&] {
        // The exception has to be caught on its own thread; one that left the thread's function
        // would end the whole process.
        try {
            const FolderLock lock(history_path(), stop.get_token(),
                                  [&](const QString& text, LogTag) {
                                      said.append(text);
                                      waiting = true;
                                  });
        } catch (const JobStopped&) {
            stopped = true;
        }
    });
    // The wait has begun once it is said; the stop then ends it.
    while (!waiting) {
        std::this_thread::yield();
    }
    // Asked for after the wait was announced; an earlier stop could end the attempt before it
    // waited, and the test would show nothing about waiting.
    stop.request_stop();
    second.join();
    EXPECT_EQ(said, QStringList{WAITING_FOR_FOLDER});
    EXPECT_TRUE(stopped);
}

TEST_F(LinksSurvive, a_run_takes_the_folder_and_removes_what_a_killed_write_left)
{
    // Both names begin with a dot and end in ".tmp", but one of them holds a mockup's name.
    // Clearing by the ending alone would take the DJ's file as well.
    const QString left = history_path() + u"/.mockup_x.nml.k3j2.tmp"_s;
    const QString own = history_path() + u"/.bashrc.tmp"_s;
    test::write_file(left, "half");
    test::write_file(own, "the DJ's");
    // The clearing is done by the time the lock is built, so both checks run while it is still
    // held.
    const FolderLock lock(history_path(), {}, [](const QString&, LogTag) {});
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(own));
}

}  // namespace
}  // namespace km::jobs
