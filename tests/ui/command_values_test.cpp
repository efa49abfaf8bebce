#include "ui/command_values.h"
#include "ui/window_geometry.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

TEST(CommandValues, fake_prefix_takes_a_two_digit_date_and_the_playlists_time)
{
    const QString playlist = u"/h/history_2024y05m17d_23h41m07s.nml"_s;
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u"1"_s, u"9"_s),
              u"history_2025y01m09d_23h41m07s"_s);
    EXPECT_EQ(fake_prefix_for(playlist, u" 2025"_s, u"12 "_s, u" 3"_s),
              u"history_2025y12m03d_23h41m07s"_s);
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u"005"_s, u"009"_s),
              u"history_2025y05m09d_23h41m07s"_s);
    EXPECT_EQ(
        fake_prefix_for(u"/h/HISTORY_2024Y05M17D_23H41M07S.nml"_s, u"2025"_s, u"01"_s, u"09"_s),
        u"history_2025y01m09d_23H41M07S"_s);
    EXPECT_EQ(fake_prefix_for(u"/h/my set.nml"_s, u"2025"_s, u"01"_s, u"09"_s),
              u"history_2025y01m09d_00h00m00s"_s);
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u""_s, u"9"_s), std::nullopt);
    EXPECT_EQ(fake_prefix_for(playlist, u""_s, u""_s, u""_s), std::nullopt);
}

TEST(CommandValues, only_a_calendar_date_or_no_date_passes)
{
    const QString incomplete =
        u"incomplete date: fill in year, month and day, or clear all three."_s;
    const QString bad_year = u"not a calendar date: the year must be four digits, like 2024."_s;
    const QString bad_month = u"not a calendar date: the month must be 1 to 12."_s;
    const QString bad_day = u"not a calendar date: the day must be 1 to 31."_s;
    const struct {
        QString year, month, day;
        std::optional<QString> problem;
    } cases[] = {
        {u""_s, u""_s, u""_s, std::nullopt},
        {u"2024"_s, u"05"_s, u"17"_s, std::nullopt},
        {u"2025"_s, u"1"_s, u"9"_s, std::nullopt},
        {u" 2024"_s, u"2 "_s, u"29"_s, std::nullopt},  // a leap year
        {u"2000"_s, u"02"_s, u"29"_s, std::nullopt},
        {u"2024"_s, u"12"_s, u"31"_s, std::nullopt},
        {u"2024"_s, u""_s, u"17"_s, incomplete},
        {u""_s, u""_s, u"1"_s, incomplete},
        {u"24"_s, u"05"_s, u"17"_s, bad_year},
        {u"20245"_s, u"05"_s, u"17"_s, bad_year},
        {u"0000"_s, u"05"_s, u"17"_s, bad_year},
        {u"２０２４"_s, u"05"_s, u"17"_s, bad_year},  // digits the player does not read
        {u"2024"_s, u"13"_s, u"17"_s, bad_month},
        {u"2024"_s, u"0"_s, u"17"_s, bad_month},
        {u"2024"_s, u"005"_s, u"017"_s, std::nullopt},  // zeros in front change nothing
        {u"2024"_s, u"00013"_s, u"17"_s, bad_month},
        {u"2024"_s, u"may"_s, u"17"_s, bad_month},
        {u"2024"_s, u"05"_s, u"32"_s, bad_day},
        {u"2024"_s, u"05"_s, u"00"_s, bad_day},
        {u"2024"_s, u"05"_s, u"-1"_s, bad_day},
        {u"2024"_s, u"04"_s, u"31"_s, u"not a calendar date: April 2024 has only 30 days."_s},
        {u"2023"_s, u"2"_s, u"29"_s, u"not a calendar date: February 2023 has only 28 days."_s},
        {u"1900"_s, u"02"_s, u"29"_s, u"not a calendar date: February 1900 has only 28 days."_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_problem(c.year, c.month, c.day), c.problem)
            << (c.year + u'/' + c.month + u'/' + c.day).toStdString();
    }
}

TEST(CommandValues, nudges_are_whole_minutes_in_seconds)
{
    const struct {
        QString minutes;
        int seconds;
    } cases[] = {
        {u"-3"_s, -180}, {u"2"_s, 120}, {u""_s, 0},
        {u"x"_s, 0},     {u"1.5"_s, 0}, {u"99999999999"_s, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nudge_seconds(c.minutes), c.seconds) << c.minutes.toStdString();
    }
}

TEST(CommandValues, editor_names_are_the_trimmed_non_blank_lines)
{
    EXPECT_EQ(editor_names_from(u"  A - B \n\n C - D\n"_s), (QStringList{u"A - B"_s, u"C - D"_s}));
    EXPECT_EQ(editor_names_from(u""_s), std::nullopt);
    EXPECT_EQ(editor_names_from(u" \n\t\n  "_s), std::nullopt);
}

TEST(CommandValues, cleanup_question_names_what_was_found)
{
    EXPECT_EQ(cleanup_question(0, 0), std::nullopt);
    EXPECT_EQ(cleanup_question(3, 2),
              u"found: 3 symlink(s) in music folders, 2 mockup NML/sidecar file(s) in History "
              u"folder.\nremove all?"_s);
    EXPECT_EQ(cleanup_question(0, 1),
              u"found: 1 mockup NML/sidecar file(s) in History folder.\nremove all?"_s);
}

TEST(WindowGeometry, window_is_600_wide_and_60_short_of_the_screen_up_to_920)
{
    EXPECT_EQ(main_window_size(800), QSize(600, 740));
    EXPECT_EQ(main_window_size(1200), QSize(600, 920));
    EXPECT_EQ(main_window_size(980), QSize(600, 920));
}

}  // namespace
}  // namespace km::ui
