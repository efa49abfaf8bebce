/*
 * Checks the two steps that a date typed by the user goes through. One judges year, month and day
 * and names the problem, if there is one; the other joins them with the clock time of the playlist
 * into a new name prefix. Both take the parts as raw text, with blanks around them and zeros in
 * front.
 */
#include "nml/mockup_dates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

TEST(MockupDates, fake_prefix_takes_a_two_digit_date_and_the_playlists_time)
{
    const QString playlist = u"/h/history_2024y05m17d_23h41m07s.nml"_s;
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u"1"_s, u"9"_s),
              u"history_2025y01m09d_23h41m07s"_s);
    EXPECT_EQ(fake_prefix_for(playlist, u" 2025"_s, u"12 "_s, u" 3"_s),
              u"history_2025y12m03d_23h41m07s"_s);
    // Zeros in front are dropped before the number is brought to two digits, so "005" becomes
    // "05".
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u"005"_s, u"009"_s),
              u"history_2025y05m09d_23h41m07s"_s);
    // The clock part is copied as the name writes it, capitals included, while the letters of the
    // new date are small.
    EXPECT_EQ(
        fake_prefix_for(u"/h/HISTORY_2024Y05M17D_23H41M07S.nml"_s, u"2025"_s, u"01"_s, u"09"_s),
        u"history_2025y01m09d_23H41M07S"_s);
    // A name without a stamp has no time to take over, so midnight stands in.
    EXPECT_EQ(fake_prefix_for(u"/h/my set.nml"_s, u"2025"_s, u"01"_s, u"09"_s),
              u"history_2025y01m09d_00h00m00s"_s);
    // One missing part is enough to give no prefix.
    EXPECT_EQ(fake_prefix_for(playlist, u"2025"_s, u""_s, u"9"_s), std::nullopt);
    EXPECT_EQ(fake_prefix_for(playlist, u""_s, u""_s, u""_s), std::nullopt);
}

TEST(MockupDates, only_a_calendar_date_or_no_date_passes)
{
    using Kind = DateProblem::Kind;
    // These carry the kind alone. The past_month_end cases also compare the year, the month and
    // the last day that month has.
    const DateProblem incomplete{Kind::incomplete};
    const DateProblem bad_year{Kind::year};
    const DateProblem bad_month{Kind::month};
    const DateProblem bad_day{Kind::day};
    // Three empty fields mean "no date" and pass, but a partly filled date is incomplete. The year
    // needs four plain digits and must not be 0000. The end of the month follows the leap year
    // rule: 2000 divides by 400 and has a 29 February, while 1900 divides by 100 but not by 400
    // and ends on the 28th.
    const struct {
        QString year, month, day;
        std::optional<DateProblem> problem;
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
        {u"2024"_s, u"04"_s, u"31"_s, DateProblem{Kind::past_month_end, 2024, 4, 30}},
        {u"2023"_s, u"2"_s, u"29"_s, DateProblem{Kind::past_month_end, 2023, 2, 28}},
        {u"1900"_s, u"02"_s, u"29"_s, DateProblem{Kind::past_month_end, 1900, 2, 28}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_problem(c.year, c.month, c.day), c.problem)
            << (c.year + u'/' + c.month + u'/' + c.day).toStdString();
    }
}

}  // namespace
}  // namespace km::nml
