/*
 * Checks the texts and sizes the window works out from plain values, with no window built. Date
 * fields go in as typed text and come back as a problem or nothing, found counts become the
 * cleanup question, and a screen height becomes a window size.
 */
#include "ui/command_values.h"
#include "ui/window_geometry.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

// Three blank fields count as no date, not as a mistake. April 31 passes the 1 to 31 check and is
// caught only by the length of its month.
TEST(CommandValues, date_problems_are_told_in_the_logs_words)
{
    const struct {
        QString year, month, day;
        std::optional<QString> problem;
    } cases[] = {
        {u""_s, u""_s, u""_s, std::nullopt},
        {u"2024"_s, u"05"_s, u"17"_s, std::nullopt},
        {u"2024"_s, u""_s, u"17"_s,
         u"incomplete date: fill in year, month and day, or clear all three."_s},
        {u"24"_s, u"05"_s, u"17"_s,
         u"not a calendar date: the year must be four digits, like 2024."_s},
        {u"2024"_s, u"13"_s, u"17"_s, u"not a calendar date: the month must be 1 to 12."_s},
        {u"2024"_s, u"05"_s, u"32"_s, u"not a calendar date: the day must be 1 to 31."_s},
        {u"2024"_s, u"04"_s, u"31"_s, u"not a calendar date: April 2024 has only 30 days."_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_problem(c.year, c.month, c.day), c.problem)
            << (c.year + u'/' + c.month + u'/' + c.day).toStdString();
    }
}

TEST(CommandValues, cleanup_question_names_what_was_found)
{
    // With nothing found there is no question to ask; below, a count of zero drops its part and a
    // count of one takes the singular.
    EXPECT_EQ(cleanup_question(0, 0), std::nullopt);
    EXPECT_EQ(cleanup_question(3, 2),
              u"found: 3 symlinks in music folders, 2 mockup files in the History "
              u"folder.\nremove all?"_s);
    EXPECT_EQ(cleanup_question(0, 1),
              u"found: 1 mockup file in the History folder.\nremove all?"_s);
}

TEST(WindowGeometry, window_is_600_wide_and_60_short_of_the_screen_up_to_920)
{
    EXPECT_EQ(main_window_size(800), QSize(600, 740));
    EXPECT_EQ(main_window_size(1200), QSize(600, 920));
    // 980 less 60 is exactly 920, the height where the cap begins; 300 would leave 240, so the
    // minimum takes over.
    EXPECT_EQ(main_window_size(980), QSize(600, 920));
    EXPECT_EQ(main_window_size(540), QSize(600, 480));  // a 1024 × 600 screen with a panel
    EXPECT_EQ(main_window_size(300), QSize(600, MAIN_WINDOW_MINIMUM_HEIGHT));
}

}  // namespace
}  // namespace km::ui
