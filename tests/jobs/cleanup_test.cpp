#include "jobs/cleanup.h"

#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::UnorderedElementsAre;

namespace km::jobs {
namespace {

using Cleanup = test::VolumeFixture;

TEST_F(Cleanup, finds_the_links_and_the_mockup_files_of_the_playlist_and_nothing_else)
{
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s, {add_audio(u"Crate/a.mp3"_s)});
    ASSERT_TRUE(QFile::link(path_of(u"Crate/a.mp3"_s), path_of(u"Crate/Fake - Name.mp3"_s)));
    const QString folder = history_path() + u'/';
    for (const QString& name :
         {u"mockup_history_2024y05m17d_23h41m07s.nml"_s,
          u"mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s, u"notes.txt"_s}) {
        test::write_file(folder + name, "x");
    }

    const CleanupTargets targets = find_cleanup_targets(history);

    EXPECT_THAT(targets.links, UnorderedElementsAre(path_of(u"Crate/Fake - Name.mp3"_s)));
    EXPECT_THAT(
        targets.mockup_files,
        UnorderedElementsAre(folder + u"mockup_history_2024y05m17d_23h41m07s.nml"_s,
                             folder + u"mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s));
}

TEST_F(Cleanup, deletes_files_and_links_to_them_never_their_targets)
{
    const QString mockup = history_path() + u"/mockup_a.nml"_s;
    const QString linked = history_path() + u"/mockup_b.nml"_s;
    const QString target = path_of(u"Crate/kept.nml"_s);
    test::write_file(mockup, "x");
    test::write_file(target, "x");
    ASSERT_TRUE(QFile::link(target, linked));
    const QString gone = history_path() + u"/mockup_gone.nml"_s;

    const DeletedFiles result = delete_mockup_files({mockup, linked, gone});

    EXPECT_THAT(result.deleted, UnorderedElementsAre(mockup, linked));
    EXPECT_TRUE(result.failed.isEmpty());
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
    QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::ExeOwner);

    const DeletedFiles result = delete_mockup_files({mockup});

    QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(result.deleted.isEmpty());
    EXPECT_EQ(result.failed, QStringList{mockup});
    EXPECT_TRUE(QFileInfo::exists(mockup));
}

}  // namespace
}  // namespace km::jobs
