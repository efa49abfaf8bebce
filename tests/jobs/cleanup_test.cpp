/*
 * Checks how a cleanup finds and removes what mockups left: the links beside the tracks, the
 * mockups, and their sidecar and record files. The fixture builds such leftovers on a test volume,
 * and most tests then pass the result of find_cleanup_targets to remove_cleanup_targets. Finding
 * lists targets and problems; removing acts on that list and reports its own problems. The rule
 * behind the tests is that a link goes only if it can be shown to be the tool's, and that a mockup
 * stays, with its record, while links of it may remain.
 */
#include "jobs/cleanup.h"

#include "base/utf8_file.h"
#include "jobs/link_record.h"
#include "nml/file_names.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

namespace km::jobs {
namespace {

class Cleanup : public test::VolumeFixture {
protected:
    struct Link {
        QString at;     ///< below the volume: "Crate/Fake.mp3"
        QString track;  ///< below the volume: "Crate/a.mp3"
    };

    // A mockup of this tool in `folder` that made `links` beside the tracks and recorded
    // them, as generate leaves one.
    QString recorded_mockup(const QString& folder, const QString& name, const QList<Link>& links)
    {
        const QString mockup = folder + u"/mockup_"_s + name + u".nml"_s;
        // The mockup has no entries, so its links can be found through the record alone.
        test::write_file(mockup, "<NML></NML>");
        test::write_file(nml::sidecar_path(mockup), "Fake");
        QList<RecordedLink> recorded;
        for (const Link& link : links) {
            make_link(path_of(link.track), link.at);
            // A record entry holds the link's folder, its file name and its target.
            // "Crate/One.mp3" is stored as the full path of Crate, then "One.mp3", then the full
            // path of the track.
            const QString path = path_of(link.at);
            recorded.append(
                {QFileInfo(path).path(), QFileInfo(path).fileName(), path_of(link.track)});
        }
        write_record(nml::record_path(mockup), recorded);
        return mockup;
    }

    // The target is used as given, so a test can make an absolute or a relative link, while the
    // link's own place is below the volume. It returns void because ASSERT_TRUE needs that; a
    // failure there leaves this helper but not its caller.
    void make_link(const QString& target, const QString& at)
    {
        QDir().mkpath(QFileInfo(path_of(at)).path());
        ASSERT_TRUE(QFile::link(target, path_of(at))) << at.toStdString();
    }

    // Looks at the link itself, so it is also true for a link whose target is gone.
    bool is_link(const QString& at) const { return QFileInfo(path_of(at)).isSymLink(); }
};

TEST_F(Cleanup, removes_exactly_what_the_mockups_recorded_and_never_the_djs_own_links)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    const QString first = recorded_mockup(
        history_path(), u"history_2024y05m17d_23h41m07s"_s,
        {{u"Crate/One.mp3"_s, u"Crate/a.mp3"_s}, {u"Crate/Two.mp3"_s, u"Crate/b.mp3"_s}});
    // Named after a different history, yet in the same folder: a scope made by of_folder_of takes
    // in both mockups.
    const QString second = recorded_mockup(history_path(), u"history_2024y06m01d_01h02m03s"_s,
                                           {{u"Crate/Three.mp3"_s, u"Crate/a.mp3"_s}});
    // The DJ's own: an alias by the very path the key names, one by a relative path, a library
    // link. Each would have passed for the tool's by its target alone.
    make_link(path_of(u"Crate/a.mp3"_s), u"Crate/My warm-up opener.mp3"_s);
    // The relative target is resolved from the link's own folder, so this leads to Crate/b.mp3.
    make_link(u"b.mp3"_s, u"Crate/Closer.mp3"_s);
    make_link(path_of(u"Crate/b.mp3"_s), u"Library/b.mp3"_s);
    // A mockup in another History folder that shares the tracks.
    const QTemporaryDir other_history;
    // Its link lies in the same Crate folder, but its record lies in a folder outside the scope,
    // so Four.mp3 must survive.
    const QString other = recorded_mockup(other_history.path(), u"elsewhere"_s,
                                          {{u"Crate/Four.mp3"_s, u"Crate/a.mp3"_s}});
    test::write_file(history_path() + u"/notes.txt"_s, "x");

    const CleanupTargets targets = find_cleanup_targets(CleanupScope::of_folder_of(history));
    EXPECT_THAT(targets.links,
                UnorderedElementsAre(path_of(u"Crate/One.mp3"_s), path_of(u"Crate/Two.mp3"_s),
                                     path_of(u"Crate/Three.mp3"_s)));
    QStringList files;
    for (const QString& mockup : {first, second}) {
        // Three files for each of the two mockups, six in all; the other mockup and notes.txt must
        // not appear among them.
        files << mockup << nml::sidecar_path(mockup) << nml::record_path(mockup);
    }
    EXPECT_THAT(targets.mockup_files, UnorderedElementsAreArray(files));
    EXPECT_TRUE(targets.problems.isEmpty());

    const CleanupOutcome outcome = remove_cleanup_targets(targets);
    EXPECT_EQ(outcome.links_removed, 3);
    EXPECT_THAT(outcome.deleted, UnorderedElementsAreArray(files));
    EXPECT_TRUE(outcome.failed.isEmpty());
    EXPECT_TRUE(outcome.problems.isEmpty());
    for (const QString& gone : {u"Crate/One.mp3"_s, u"Crate/Two.mp3"_s, u"Crate/Three.mp3"_s}) {
        // exists() follows a link and is false for a dangling one, so the second check is needed
        // to prove that the link itself is gone.
        EXPECT_FALSE(QFileInfo::exists(path_of(gone)) || is_link(gone)) << gone.toStdString();
    }
    for (const QString& kept : {u"Crate/My warm-up opener.mp3"_s, u"Crate/Closer.mp3"_s,
                                u"Library/b.mp3"_s, u"Crate/Four.mp3"_s}) {
        EXPECT_TRUE(is_link(kept)) << kept.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(path_of(u"Crate/a.mp3"_s)));
    EXPECT_TRUE(QFileInfo::exists(history_path() + u"/notes.txt"_s));
}

TEST_F(Cleanup, a_link_that_no_longer_leads_where_recorded_is_not_the_tools)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    recorded_mockup(history_path(), u"x"_s,
                    {{u"Crate/Repointed.mp3"_s, u"Crate/a.mp3"_s},
                     {u"Crate/Replaced.mp3"_s, u"Crate/a.mp3"_s},
                     {u"Crate/Gone.mp3"_s, u"Crate/a.mp3"_s},
                     {u"Crate/Kept.mp3"_s, u"Crate/b.mp3"_s}});
    // From here three of the four recorded links are changed behind the record's back: one leads
    // to another track, one becomes an ordinary file, one disappears. The fourth is left as
    // recorded.
    ASSERT_TRUE(QFile::remove(path_of(u"Crate/Repointed.mp3"_s)));
    make_link(path_of(u"Crate/b.mp3"_s), u"Crate/Repointed.mp3"_s);
    ASSERT_TRUE(QFile::remove(path_of(u"Crate/Replaced.mp3"_s)));
    test::write_file(path_of(u"Crate/Replaced.mp3"_s), "the DJ's own file now");
    ASSERT_TRUE(QFile::remove(path_of(u"Crate/Gone.mp3"_s)));

    const CleanupTargets targets = find_cleanup_targets(CleanupScope::of_folder_of(history));
    // The path alone is not enough: a recorded link counts when it is still a link and still leads
    // to the recorded track, which leaves Kept.mp3.
    EXPECT_EQ(targets.links, QStringList{path_of(u"Crate/Kept.mp3"_s)});
    EXPECT_EQ(remove_cleanup_targets(targets).links_removed, 1);
    EXPECT_TRUE(is_link(u"Crate/Repointed.mp3"_s));
    EXPECT_TRUE(QFileInfo(path_of(u"Crate/Replaced.mp3"_s)).isFile());
    // Links that are no longer the tool's do not hold the mockup back: it is deleted although
    // three of its four recorded links were passed over.
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
}

TEST_F(Cleanup, a_mockup_of_an_earlier_version_removes_only_its_named_links_to_its_tracks)
{
    const QString a = add_audio(u"Crate/a.mp3"_s);
    const QString b = add_audio(u"Crate/b.mp3"_s);
    // On the volume but not in the history below, so a link to it cannot be one made for that
    // history.
    add_audio(u"Other/c.mp3"_s);
    const QString history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {a, b});
    // What an earlier version left: links named by the sidecar, a mockup whose entries lead
    // to them, and no record.
    make_link(path_of(u"Crate/a.mp3"_s), u"Crate/Velvet - Bloom.mp3"_s);
    make_link(path_of(u"Crate/b.mp3"_s), u"Crate/Velvet - Bloom (2).mp3"_s);
    make_link(path_of(u"Crate/b.mp3"_s), u"Crate/AC-DC - Back.mp3"_s);
    // The DJ's own links, some even among the mockup's entries.
    make_link(path_of(u"Crate/a.mp3"_s), u"Crate/My warm-up opener.mp3"_s);
    // Named by the sidecar and listed in the mockup, but its target is not a track of the history.
    make_link(path_of(u"Other/c.mp3"_s), u"Crate/Copper - Owls.mp3"_s);
    // Named, listed and leading to a track of the history, but by a relative path, which marks it
    // as not the tool's.
    make_link(u"a.mp3"_s, u"Crate/Relative - Alias.mp3"_s);
    const QString mockup = history_path() + u"/mockup_history_2024y05m17d_23h41m07s.nml"_s;
    test::write_file(
        mockup,
        test::history_with_keys(
            {key_of(u"Crate/Velvet - Bloom.mp3"_s), key_of(u"Crate/Velvet - Bloom (2).mp3"_s),
             key_of(u"Crate/AC-DC - Back.mp3"_s), key_of(u"Crate/My warm-up opener.mp3"_s),
             key_of(u"Crate/Copper - Owls.mp3"_s), key_of(u"Crate/Relative - Alias.mp3"_s)})
            .toUtf8());
    // The repeated name stands for two links, the second with " (2)" added, and the slash in
    // "AC/DC" matches the dash in the file name. "My warm-up opener" is missing here, and that
    // alone saves it, since it is among the entries and leads to a track.
    test::write_file(
        nml::sidecar_path(mockup),
        "Velvet - Bloom\nVelvet - Bloom\nAC/DC - Back\nCopper - Owls\nRelative - Alias");

    // The scope is this one history instead of its folder.
    const CleanupTargets targets = find_cleanup_targets(history);
    EXPECT_THAT(targets.links, UnorderedElementsAre(path_of(u"Crate/Velvet - Bloom.mp3"_s),
                                                    path_of(u"Crate/Velvet - Bloom (2).mp3"_s),
                                                    path_of(u"Crate/AC-DC - Back.mp3"_s)));
    EXPECT_EQ(remove_cleanup_targets(targets).links_removed, 3);
    for (const QString& kept : {u"Crate/My warm-up opener.mp3"_s, u"Crate/Copper - Owls.mp3"_s,
                                u"Crate/Relative - Alias.mp3"_s}) {
        EXPECT_TRUE(is_link(kept)) << kept.toStdString();
    }
}

TEST_F(Cleanup, what_cannot_be_looked_at_or_removed_is_said_and_its_mockup_kept_for_later)
{
    // Permissions do not hold back a superuser, for instance; the folders locked below would then
    // stay open and prove nothing.
    const test::PermissionsBind bind;
    if (!bind.active()) {
        GTEST_SKIP() << "file permissions do not bind here";
    }
    const QString history = write_history(
        u"history_2024y05m17d_23h41m07s.nml"_s,
        {add_audio(u"Open/a.mp3"_s), add_audio(u"Hidden/b.mp3"_s), add_audio(u"Locked/c.mp3"_s)});
    const QString open =
        recorded_mockup(history_path(), u"open"_s, {{u"Open/A.mp3"_s, u"Open/a.mp3"_s}});
    const QString hidden =
        recorded_mockup(history_path(), u"hidden"_s, {{u"Hidden/B.mp3"_s, u"Hidden/b.mp3"_s}});
    const QString locked =
        recorded_mockup(history_path(), u"locked"_s, {{u"Locked/C.mp3"_s, u"Locked/c.mp3"_s}});
    // Called twice, by hand before the second cleanup and by the guard at the end. It sets fixed
    // permissions, so the repeat changes nothing.
    const auto restore = [this] {
        for (const QString& folder : {u"Hidden"_s, u"Locked"_s}) {
            QFile::setPermissions(path_of(folder),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };
    // Set up before the folders are locked, so that a failing ASSERT, which leaves the test early,
    // still opens them again.
    const auto restored = qScopeGuard(restore);
    // The two folders fail at different stages. Without any permission the link in Hidden cannot
    // even be looked at, so finding reports it. Locked can be read and entered but not written, so
    // its link is found and fails only when it is to be removed.
    ASSERT_TRUE(QFile::setPermissions(path_of(u"Hidden"_s), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(path_of(u"Locked"_s), QFile::ReadOwner | QFile::ExeOwner));

    const CleanupScope folder = CleanupScope::of_folder_of(history);
    const CleanupTargets targets = find_cleanup_targets(folder);
    EXPECT_THAT(targets.problems.join(u'\n').toStdString(),
                HasSubstr("cannot be reached (no permission)"));
    EXPECT_THAT(targets.problems.join(u'\n').toStdString(),
                HasSubstr("“mockup_hidden.nml” and its record were kept"));
    const CleanupOutcome outcome = remove_cleanup_targets(targets);
    // The link in Open is the one that goes; one closed folder does not stop the cleanup of the
    // others.
    EXPECT_EQ(outcome.links_removed, 1);
    EXPECT_THAT(outcome.problems.join(u'\n').toStdString(),
                HasSubstr("the link “C.mp3” in " + path_of(u"Locked"_s).toStdString() +
                          " could not be removed"));
    EXPECT_THAT(outcome.problems.join(u'\n').toStdString(),
                HasSubstr("“mockup_locked.nml” and its record were kept"));
    EXPECT_FALSE(QFileInfo::exists(open));
    // The record must stay beside the mockup, for it is what lets a later cleanup know the link.
    EXPECT_TRUE(QFileInfo::exists(hidden) && QFileInfo::exists(nml::record_path(hidden)));
    EXPECT_TRUE(QFileInfo::exists(locked) && QFileInfo::exists(nml::record_path(locked)));

    // Once the folders open again, a later cleanup finishes the job.
    restore();
    const CleanupOutcome later = remove_cleanup_targets(find_cleanup_targets(folder));
    // The links in Hidden and Locked; the one in Open went in the first pass.
    EXPECT_EQ(later.links_removed, 2);
    EXPECT_TRUE(later.problems.isEmpty());
    EXPECT_TRUE(nml::mockup_files_in(history_path()).isEmpty());
    EXPECT_TRUE(nml::record_files_in(history_path()).isEmpty());
    EXPECT_FALSE(is_link(u"Hidden/B.mp3"_s) || is_link(u"Locked/C.mp3"_s));
}

TEST_F(Cleanup, a_damaged_record_is_said_and_left_with_its_mockup)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    const QString mockup = history_path() + u"/mockup_x.nml"_s;
    test::write_file(mockup, "<NML></NML>");
    // Valid text, but a line without the fields of a link, so reading succeeds and the line itself
    // is what gets refused.
    test::write_file(nml::record_path(mockup), "only one field\n");

    const CleanupTargets targets = find_cleanup_targets(CleanupScope::of_folder_of(history));
    EXPECT_THAT(targets.problems.join(u'\n').toStdString(),
                HasSubstr("line 1 of the record of “mockup_x.nml” is no link of the tool's"));
    // Removing goes ahead despite the problem, to show that neither the mockup nor its record is
    // among the targets.
    remove_cleanup_targets(targets);
    EXPECT_TRUE(QFileInfo::exists(mockup));
    // The bytes are compared, so the record must be neither deleted nor rewritten without its bad
    // line.
    EXPECT_EQ(read_utf8_bytes(nml::record_path(mockup)), QByteArray("only one field\n"));
}

TEST_F(Cleanup, a_record_that_cannot_be_read_is_said_and_left_with_its_mockup)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    const QString mockup = history_path() + u"/mockup_x.nml"_s;
    test::write_file(mockup, "<NML></NML>");
    // The byte 0xFF cannot occur in UTF-8, so this record fails as a whole, before any line of it
    // is looked at.
    test::write_file(nml::record_path(mockup), "not UTF-8 \xff\n");

    const CleanupTargets targets = find_cleanup_targets(CleanupScope::of_folder_of(history));
    ASSERT_EQ(targets.problems.size(), 1);
    EXPECT_THAT(targets.problems[0].toStdString(),
                HasSubstr("the record of links “mockup_x.links.tsv” cannot be read"));
    // With an unreadable record nobody can tell which links belong to the mockup, so the mockup is
    // not offered for deletion.
    EXPECT_TRUE(targets.mockup_files.isEmpty());
    remove_cleanup_targets(targets);
    EXPECT_TRUE(QFileInfo::exists(mockup));
}

TEST_F(Cleanup, deletes_files_and_links_to_them_never_their_targets)
{
    const QString mockup = history_path() + u"/mockup_a.nml"_s;
    const QString linked = history_path() + u"/mockup_b.nml"_s;
    const QString target = path_of(u"Crate/kept.nml"_s);
    test::write_file(mockup, "x");
    test::write_file(target, "x");
    ASSERT_TRUE(QFile::link(target, linked));
    // Never created: a file that is already absent counts neither as deleted nor as failed.
    const QString gone = history_path() + u"/mockup_gone.nml"_s;

    const DeletedFiles result = delete_mockup_files({mockup, linked, gone});

    EXPECT_THAT(result.deleted, UnorderedElementsAre(mockup, linked));
    EXPECT_TRUE(result.failed.isEmpty());
    // Asks about the link itself; that its target survives is checked separately below.
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(Cleanup, a_file_that_cannot_be_deleted_is_reported_and_stays)
{
    const test::PermissionsBind bind;
    if (!bind.active()) {
        GTEST_SKIP() << "file permissions do not bind here";
    }
    const QString locked_folder = history_path() + u"/locked"_s;
    const QString mockup = locked_folder + u"/mockup_a.nml"_s;
    test::write_file(mockup, "x");
    // Deleting a file needs write permission on its folder, not on the file, so the folder is what
    // gets locked.
    QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::ExeOwner);

    const DeletedFiles result = delete_mockup_files({mockup});

    // Opened again before the checks, so the folder is not left locked whatever they find.
    QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(result.deleted.isEmpty());
    EXPECT_EQ(result.failed, QStringList{mockup});
    EXPECT_TRUE(QFileInfo::exists(mockup));
}

TEST_F(Cleanup, a_stopped_cleanup_keeps_what_is_left_recorded_and_a_later_one_finishes)
{
    add_audio(u"Crate/a.mp3"_s);
    add_audio(u"Crate/b.mp3"_s);
    const QString first = recorded_mockup(
        history_path(), u"one"_s,
        {{u"Crate/A1.mp3"_s, u"Crate/a.mp3"_s}, {u"Crate/B1.mp3"_s, u"Crate/b.mp3"_s}});
    const QString second =
        recorded_mockup(history_path(), u"two"_s, {{u"Crate/A2.mp3"_s, u"Crate/a.mp3"_s}});
    const CleanupTargets targets = find_cleanup_targets(CleanupScope::of_folder(history_path()));
    // Two links from the first mockup and one from the second; the counts below rest on this 3.
    ASSERT_EQ(targets.links.size(), 3);

    // Asked to stop before the first link: nothing is removed, and everything stays listed.
    std::stop_source stop;
    // The stop is requested before the call, so the outcome does not depend on timing.
    stop.request_stop();
    Progress progress;
    const CleanupOutcome stopped = remove_cleanup_targets(targets, {stop.get_token(), &progress});

    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.links_removed, 0);
    EXPECT_EQ(stopped.links_left, 3);
    // Both mockups are kept because each still has links on the volume.
    EXPECT_THAT(stopped.kept_mockups, UnorderedElementsAre(first, second));
    EXPECT_TRUE(is_link(u"Crate/A1.mp3"_s) && is_link(u"Crate/B1.mp3"_s) &&
                is_link(u"Crate/A2.mp3"_s));
    // Both entries are still in the first record, so the next cleanup can find the links again.
    EXPECT_EQ(read_record_file(nml::record_path(first))->links.size(), 2);
    // Stopped this early, the cleanup has not reported any step as begun.
    EXPECT_EQ(progress.seen().step, ProgressStep::none);

    // The same cleanup again, not stopped, finishes the job and counts every link.
    const CleanupOutcome finished = remove_cleanup_targets(
        find_cleanup_targets(CleanupScope::of_folder(history_path())), {{}, &progress});
    // The token given as {} has no stop source behind it, so this second run cannot be stopped.
    EXPECT_FALSE(finished.stopped);
    // The targets were looked up afresh from the records, and all 3 links are counted, as none
    // went in the stopped run.
    EXPECT_EQ(finished.links_removed, 3);
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(first) || QFileInfo::exists(second));
}

}  // namespace
}  // namespace km::jobs
