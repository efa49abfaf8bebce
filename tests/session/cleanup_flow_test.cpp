#include "session/cleanup_flow.h"

#include "job_test_support.h"
#include "jobs/folder_lock.h"
#include "jobs/mockup_groups.h"
#include "support/qt_printers.h"
#include "volume_fixture.h"

#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::Contains;

namespace km::session {
namespace {

TEST(CleanupWords, counts_in_words_and_nothing_when_nothing_was_found)
{
    const struct {
        qsizetype links, files;
        std::optional<QString> text;
    } cases[] = {
        {0, 0, std::nullopt},
        {1, 0, u"found: 1 symlink in music folders"_s},
        {3, 2, u"found: 3 symlinks in music folders, 2 mockup files in the History folder"_s},
        {0, 1, u"found: 1 mockup file in the History folder"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found_text(c.links, c.files), c.text);
    }
    EXPECT_EQ(removed_text(1), u"✓ removed 1 symlink."_s);
    jobs::CleanupOutcome stopped;
    stopped.links_left = 2;
    stopped.kept_mockups = {u"/History/a.nml"_s};
    EXPECT_EQ(links_left_text(stopped), u"2 links were left, listed in the record of a.nml"_s);
}

class CleanupFlow : public test::VolumeFixture {
protected:
    jobs::GenerateArgs args_for(const QString& history) const
    {
        return {.nml_path = history, .method = u"auto"_s, .n_tracks = 3};
    }
};

// A second generate with "clean up first" removes the first mockup and its links, then runs
// the generate; the same playlist's cleanup then finds nothing but the new one.
TEST_F(CleanupFlow, cleans_up_the_playlists_mockups_then_generates)
{
    const QString history = history_of(3);
    test::generated(args_for(history));
    const QStringList first = jobs::mockup_names_of_history(history);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(links_on_volume().size(), 3);

    LogQueue log_q;
    DoneQueue done_q;
    bool generated = false;
    clean_then_generate(args_for(history), log_q, done_q,
                        [&generated](const jobs::GenerateArgs&, LogQueue&, DoneQueue& done) {
                            generated = true;
                            done.put(u"new"_s);
                        });
    const test::JobOutput output = test::drain(log_q, done_q);
    EXPECT_TRUE(generated);
    EXPECT_THAT(output.texts(), Contains(u"✓ removed 3 symlinks from music folders."_s));
    EXPECT_TRUE(links_on_volume().isEmpty());
    EXPECT_TRUE(jobs::mockup_names_of_history(history).isEmpty());
    ASSERT_EQ(output.results.size(), 1);
    EXPECT_EQ(std::get<QString>(output.result()), u"new"_s);
}

// Another run holds the folder and the DJ stops the wait: nothing is removed, nothing made.
TEST_F(CleanupFlow, a_stop_while_waiting_for_the_folder_ends_the_job_before_anything)
{
    const QString history = history_of(3);
    test::generated(args_for(history));
    const jobs::FolderLock other_run(history_path(), {}, log());
    std::stop_source stop;
    stop.request_stop();
    jobs::GenerateArgs args = args_for(history);
    args.stop = stop.get_token();

    LogQueue log_q;
    DoneQueue done_q;
    bool generated = false;
    clean_then_generate(
        args, log_q, done_q,
        [&generated](const jobs::GenerateArgs&, LogQueue&, DoneQueue&) { generated = true; });
    const test::JobOutput output = test::drain(log_q, done_q);
    EXPECT_FALSE(generated);
    EXPECT_EQ(output.texts().last(), u"stopped."_s);
    ASSERT_EQ(output.results.size(), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    EXPECT_EQ(links_on_volume().size(), 3);
}

// What a cleanup asks about, in order: the playlist's own mockups, then the folder's others.
TEST_F(CleanupFlow, finds_the_playlists_own_mockups_apart_from_the_folders_others)
{
    const QString own = history_of(2);
    const QString other = history_of(2, u"history_2024y06m01d_01h02m03s.nml"_s);
    test::generated(args_for(own));
    test::generated(args_for(other));

    const CleanupFindings found = find_cleanup(own, {}, log());
    ASSERT_TRUE(found.own);
    ASSERT_TRUE(found.others);
    EXPECT_EQ(found.own->set_names, jobs::mockup_names_of_history(own));
    EXPECT_EQ(found.others->set_names, jobs::mockup_names_of_history(other));
    EXPECT_EQ(found.own->links.size() + found.others->links.size(), 4);
    EXPECT_FALSE(found.empty());
    EXPECT_TRUE(find_cleanup(history_path() + u"/history_2023y01m01d_00h00m00s.nml"_s, {}, log())
                    .others.has_value());
}

}  // namespace
}  // namespace km::session
