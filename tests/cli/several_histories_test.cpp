/*
 * Runs the program on three histories in one call and checks its exit status, its two output
 * streams and the files it leaves behind. The fixture fills one History folder with three
 * histories of three tracks each, and a helper turns a list of histories into the arguments of
 * generate. The first test runs generate, generate again, a cleanup that lists and a cleanup with
 * --yes, so each step builds on the files the step before left. The other two spoil the middle
 * input, one by its content and one by its absence, and check that its neighbours are still made.
 */
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::test {
namespace {

// Three histories of one month in one History folder, all their tracks on the volume.
class SeveralHistories : public VolumeFixture {
protected:
    void SetUp() override
    {
        // "%1d" is Qt's place marker %1 followed by a plain letter d, so "01" gives
        // history_2024y05m01d_23h41m07s.nml.
        for (const QString& day : {u"01"_s, u"02"_s, u"03"_s}) {
            m_histories.append(history_of(3, u"history_2024y05m%1d_23h41m07s.nml"_s.arg(day)));
        }
    }

    QStringList generate(const QStringList& histories, const QStringList& options = {}) const
    {
        return QStringList{u"generate"_s} + histories +
               QStringList{u"--method"_s, u"auto"_s, u"--tracks"_s, u"4"_s} + options;
    }

    QStringList mockups() const { return nml::mockup_files_in(history_path()); }

    QStringList m_histories;
};

TEST_F(SeveralHistories, generate_again_and_cleanup_each_in_one_call)
{
    const ProgramRun run = run_program(generate(m_histories));

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(mockups().size(), 3);
    // Each history's result line is its mockup's path alone, with the date of its own name.
    for (const QString& day : {u"01"_s, u"02"_s, u"03"_s}) {
        // The anchors make the path fill the whole line, and [^/]* keeps the rest of the match
        // inside the file name. A progress line that merely mentions the mockup therefore does not
        // count.
        const QRegularExpression result(u"^/.*/mockup_history_2024y05m%1d_[^/]*\\.nml$"_s.arg(day));
        EXPECT_EQ(run.out_lines().filter(result).size(), 1) << run.out.toStdString();
    }
    EXPECT_THAT(run.out.toStdString(), HasSubstr("(2 of 3)"));
    EXPECT_EQ(run.out_lines().last(), u"✓ all 3 histories done."_s);
    // Kept for the second run: three histories with three links each give 9, and generating again
    // must end at the same number.
    const qsizetype links = links_on_volume().size();
    EXPECT_EQ(links, 9) << "three tracks, the first twice, in each";

    // Again: each earlier mockup is replaced, none is added.
    const ProgramRun again = run_program(generate(m_histories));
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(mockups().size(), 3);
    EXPECT_EQ(links_on_volume().size(), links);

    // A cleanup of them all lists the totals and removes nothing without --yes.
    const ProgramRun listed = run_program(QStringList{u"cleanup"_s} + m_histories);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    // Nine files belong to three mockups, since each has two companion files beside it; mockups()
    // still counts 3.
    EXPECT_THAT(listed.out.toStdString(),
                HasSubstr("in all: 9 symlinks in music folders, 9 mockup files in the History "
                          "folders; nothing removed: add --yes to remove them."));
    // The hint belongs to the totals, so it must not be repeated for each of the three histories.
    EXPECT_EQ(listed.out_lines().filter(u"add --yes"_s).size(), 1) << "said once";
    EXPECT_EQ(mockups().size(), 3);

    const ProgramRun removed =
        run_program(QStringList{u"cleanup"_s} + m_histories + QStringList{u"--yes"_s});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_THAT(removed.out.toStdString(),
                HasSubstr("in all: removed 9 symlinks, deleted 9 mockup files."));
    EXPECT_TRUE(mockups().isEmpty());
    EXPECT_TRUE(links_on_volume().isEmpty());
}

TEST_F(SeveralHistories, one_failing_in_the_middle_leaves_the_others_made_and_the_worst_status)
{
    // The middle one is cut short, as a history copied while the player was writing it.
    write_file(m_histories[1], cut_short_history({add_audio(u"Crate/x.mp3"_s)}).toUtf8());

    const ProgramRun run = run_program(generate(m_histories, {u"-q"_s}));

    // Two histories succeed and one fails, and the call as a whole ends with the failure's status.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(mockups().size(), 2);
    // Quiet, standard output holds the result lines of those made, and nothing else.
    ASSERT_EQ(run.out_lines().size(), 2) << run.out.toStdString();
    // Result lines follow the order of the arguments: the first and third histories are adjacent
    // once the second drops out.
    EXPECT_THAT(run.out_lines()[0].toStdString(), HasSubstr("mockup_history_2024y05m01d_"));
    EXPECT_THAT(run.out_lines()[1].toStdString(), HasSubstr("mockup_history_2024y05m03d_"));
    EXPECT_THAT(run.err.toStdString(),
                HasSubstr("✗ no mockup of history_2024y05m02d_23h41m07s.nml: "));
    EXPECT_THAT(run.err.toStdString(),
                HasSubstr("2 of 3 done; failed: history_2024y05m02d_23h41m07s.nml."));
}

TEST_F(SeveralHistories, json_gives_one_object_per_history_one_per_line)
{
    // The middle path is never created, so this one fails because there is no file, not because of
    // what is in it.
    const QStringList histories = {m_histories[0], history_path() + u"/history_missing.nml"_s,
                                   m_histories[2]};

    const ProgramRun run = run_program(generate(histories, {u"--json"_s}));

    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.out_lines();
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    const bool ok[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        // Each line is parsed by itself, so an object spread over several lines would fail. Text
        // that is no JSON gives an empty object here, and the command check then reports it.
        const QJsonObject object = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_EQ(object[u"command"_s].toString(), u"generate"_s);
        // File names are compared without their folders, so the test does not depend on how the
        // program writes the path.
        EXPECT_EQ(QFileInfo(object[u"history"_s].toString()).fileName(),
                  QFileInfo(histories[i]).fileName());
        EXPECT_EQ(object[u"ok"_s].toBool(), ok[i]) << lines[i].toStdString();
        EXPECT_EQ(object[u"mockup"_s].isString(), ok[i]) << lines[i].toStdString();
    }
    EXPECT_THAT(lines[1].toStdString(), HasSubstr("no such history playlist"));
}

}  // namespace
}  // namespace km::test
