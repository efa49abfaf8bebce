/*
 * Checks how playlist names are recognised, turned into mockup names and found again in a folder.
 * The stamp patterns are tried on bare names first. A mockup name is then built from an input path
 * and an optional prefix, and the sidecar name from that mockup name, so the two stay paired. The
 * folder and reading checks work on real files in a temporary folder that goes away when its test
 * ends.
 */
#include "nml/file_names.h"

#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

TEST(StampPatterns, every_case_blind_pattern_finds_a_stamp_in_capitals)
{
    const QString name = u"History_2024Y05M17D_23H41M07S.nml"_s;
    EXPECT_TRUE(stamp_fields_pattern().match(name).hasMatch());
    EXPECT_TRUE(stamp_time_part_pattern().match(name).hasMatch());
    EXPECT_TRUE(stamp_clock_pattern().match(name).hasMatch());
    EXPECT_TRUE(stamp_pattern().match(name).hasMatch());
    // The date part pattern tells capitals from small letters, so the name that fits the four
    // patterns above gives no match here.
    EXPECT_FALSE(stamp_date_part_pattern().match(name).hasMatch());

    // Text on both sides of the stamp shows that the pattern finds it inside a longer string.
    // mid(1) drops the whole match and leaves the six number groups.
    const QRegularExpressionMatch fields =
        stamp_fields_pattern().match(u"x history_2024y05m17d_23h41m07s y"_s);
    EXPECT_EQ(fields.capturedTexts().mid(1),
              (QStringList{u"2024"_s, u"05"_s, u"17"_s, u"23"_s, u"41"_s, u"07"_s}));
    EXPECT_EQ(stamp_time_part_pattern().match(u"history_2024y05m17d_23h41m07s"_s).captured(1),
              u"23h41m07s"_s);
    // Month and day need two digits, so "1m9d" makes no stamp.
    EXPECT_FALSE(stamp_pattern().match(u"history_2025y1m9d_23h41m07s"_s).hasMatch());
}

TEST(MockupNames, mockup_and_sidecar_names_follow_the_input)
{
    // A prefix replaces a stamp in the file name and nothing else: "mylist" keeps its name, and so
    // does a folder with a stamp. A missing prefix and an empty one both keep the old name.
    const struct {
        QString input;
        std::optional<QString> prefix;
        QString mockup;
        QString sidecar;
    } cases[] = {
        {u"/h/History/x.nml"_s, std::nullopt, u"/h/History/mockup_x.nml"_s,
         u"/h/History/mockup_x.fakenames.txt"_s},
        {u"/h/x.NML"_s, std::nullopt, u"/h/mockup_x.NML"_s, u"/h/mockup_x.fakenames.txt"_s},
        {u"/h/history_2024y05m17d_23h41m07s.nml"_s, u"history_2024y06m01d_01h02m03s"_s,
         u"/h/mockup_history_2024y06m01d_01h02m03s.nml"_s,
         u"/h/mockup_history_2024y06m01d_01h02m03s.fakenames.txt"_s},
        {u"/h/HISTORY_2024Y05M17D_23H41M07S.nml"_s, u"history_2024y06m01d_01h02m03s"_s,
         u"/h/mockup_history_2024y06m01d_01h02m03s.nml"_s,
         u"/h/mockup_history_2024y06m01d_01h02m03s.fakenames.txt"_s},
        {u"/h/mylist.nml"_s, u"history_2024y06m01d_01h02m03s"_s, u"/h/mockup_mylist.nml"_s,
         u"/h/mockup_mylist.fakenames.txt"_s},
        {u"/h/history_2024y05m17d_23h41m07s.nml"_s, u""_s,
         u"/h/mockup_history_2024y05m17d_23h41m07s.nml"_s,
         u"/h/mockup_history_2024y05m17d_23h41m07s.fakenames.txt"_s},
        // The prefix is literal text, even where it looks like a group reference.
        {u"/h/history_2024y05m17d_23h41m07s.nml"_s, u"\\1$1"_s, u"/h/mockup_\\1$1.nml"_s,
         u"/h/mockup_\\1$1.fakenames.txt"_s},
        {u"/a history_2024y05m17d_23h41m07s/x.nml"_s, u"P"_s,
         u"/a history_2024y05m17d_23h41m07s/mockup_x.nml"_s,
         u"/a history_2024y05m17d_23h41m07s/mockup_x.fakenames.txt"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const QString mockup = mockup_path_for(c.input, c.prefix);
        EXPECT_EQ(mockup, c.mockup);
        EXPECT_EQ(sidecar_path(mockup), c.sidecar);
    }
}

TEST(MockupNames, a_sidecar_never_takes_the_mockup_name)
{
    // An ending other than ".nml" stays and the sidecar ending goes after it, so the two names
    // differ for such files too.
    EXPECT_EQ(sidecar_path(u"/h/mockup_x.txt"_s), u"/h/mockup_x.txt.fakenames.txt"_s);
    EXPECT_EQ(sidecar_path(u"/h/mockup_x.nml.bak"_s), u"/h/mockup_x.nml.bak.fakenames.txt"_s);
}

TEST(MockupFiles, folder_listing_matches_names_case_sensitively)
{
    const QTemporaryDir dir;
    // The capital M of "Mockup_y.nml", the capitals of "b.FAKENAMES.TXT" and the leading dot of
    // ".hidden.fakenames.txt" each keep a file out of the lists below.
    for (const QString& name : {u"mockup_history_2024y05m17d_23h41m07s.nml"_s,
                                u"mockup_history_2024y06m01d_01h02m03s.nml"_s, u"mockup_x.NML"_s,
                                u"Mockup_y.nml"_s, u"history.nml"_s, u"a.fakenames.txt"_s,
                                u"b.FAKENAMES.TXT"_s, u".hidden.fakenames.txt"_s}) {
        test::write_file(dir.filePath(name), "x");
    }
    // A folder whose name fits must stay out of the list of files.
    QDir(dir.path()).mkdir(u"mockup_folder.nml"_s);

    // A history named "x.NML" has the mockup "mockup_x.NML".
    EXPECT_EQ(mockup_files_in(dir.path()),
              (QStringList{dir.filePath(u"mockup_history_2024y05m17d_23h41m07s.nml"_s),
                           dir.filePath(u"mockup_history_2024y06m01d_01h02m03s.nml"_s),
                           dir.filePath(u"mockup_x.NML"_s)}));
    EXPECT_EQ(sidecar_files_in(dir.path()), QStringList{dir.filePath(u"a.fakenames.txt"_s)});
    EXPECT_EQ(newest_mockup(dir.path()), dir.filePath(u"mockup_x.NML"_s));
}

TEST(MockupFiles, an_empty_or_missing_folder_has_no_newest_mockup)
{
    const QTemporaryDir dir;
    EXPECT_EQ(newest_mockup(dir.path()), std::nullopt);
    EXPECT_TRUE(mockup_files_in(dir.filePath(u"missing"_s)).isEmpty());
}

TEST(HistoryFile, reading_turns_line_ends_into_line_feeds)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"history.nml"_s);
    // All three kinds of line end: "\r\n" must become one line feed, not two, and a lone "\r"
    // counts as a line end as well.
    test::write_file(path, "<NML>\r\n<A>\r</A>\n</NML>");
    EXPECT_EQ(read_history_file(path), u"<NML>\n<A>\n</A>\n</NML>"_s);
}

}  // namespace
}  // namespace km::nml
