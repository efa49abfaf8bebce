/*
 * Checks how typed numbers are read and how steps behave at the limits of their integer types,
 * where one more would overflow.
 */
#include "ui/control_steps.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {
namespace {

// A sign must touch its digits, though blanks around the whole are fine. The twenty nines exceed
// the qint64 range and read as no number.
TEST(ControlSteps, whole_numbers_read_with_sign_blanks_and_any_digits)
{
    const struct {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        {u"12"_s, 12},
        {u" \t-5 "_s, -5},
        {u"+7"_s, 7},
        {u"\u0663\u0665"_s, 35},  // Arabic-Indic digits
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"- 5"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_whole_number(c.text), c.value) << c.text.toStdString();
    }
}

TEST(ControlSteps, steps_at_the_ends_of_the_range_do_nothing_harmful)
{
    const QString largest = QString::number(std::numeric_limits<qint64>::max());
    EXPECT_EQ(stepped_nudge(largest, +1), std::nullopt);
    EXPECT_EQ(stepped_nudge(largest, -1), QString::number(std::numeric_limits<qint64>::max() - 1));
    constexpr int most = std::numeric_limits<int>::max();
    EXPECT_EQ(stepped_track_count(most, +1), most);
    // Neither number fits an int, yet they differ: too large keeps the current 35, too small
    // becomes the least count, 1.
    EXPECT_EQ(committed_track_count(u"3000000000"_s, 35), 35);
    EXPECT_EQ(committed_track_count(u"-3000000000"_s, 35), 1);
}

}  // namespace
}  // namespace km::ui
