/*
 * Checks the text helpers that count, cut, pad, order, capitalise and read numbers by code point,
 * where QString itself works in UTF-16 units. The samples therefore mix plain letters with emoji,
 * other scripts' digits and letters beyond the BMP, which take two units each. Tests with many
 * samples loop over a table and attach the sample's text to a failure.
 */
#include "base/code_points.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km {
namespace {

TEST(CodePoints, an_emoji_counts_as_one_character)
{
    // The die takes two UTF-16 units, so size() would give 5.
    EXPECT_EQ(code_point_count(u"🎲 ab"_s), 4);
    EXPECT_EQ(left_code_points(u"🎲🔀abc"_s, 3), u"🎲🔀a"_s);
    // A limit beyond the end returns the text as it is; padding is left to fit_code_points().
    EXPECT_EQ(left_code_points(u"ab"_s, 5), u"ab"_s);
    EXPECT_EQ(code_point_count(u"\xd800x"_s), 2);  // a lone surrogate is one character
}

TEST(CodePoints, fit_cuts_or_fills_to_the_width_in_characters)
{
    const struct {
        QString text;
        qsizetype width;
        QString expected;
    } cases[] = {
        {u"Artist - Title"_s, 20, u"Artist - Title      "_s},
        {u"🎲 Dice"_s, 8, u"🎲 Dice  "_s},
        {u"abcdef"_s, 3, u"abc"_s},
        {u"a🎲🎲"_s, 2, u"a🎲"_s},
        {QString(), 2, u"  "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(fit_code_points(c.text, c.width), c.expected);
        // The width has to hold in code points: "a🎲🎲" cut to 2 is still three UTF-16 units long.
        EXPECT_EQ(code_point_count(fit_code_points(c.text, c.width)), c.width);
    }
}

TEST(CodePoints, order_is_by_code_point_not_utf16_unit)
{
    // U+FF5E sorts after U+1F3B2 in UTF-16 units but before it by code point.
    EXPECT_TRUE(code_point_less(u"\uff5e"_s, u"🎲"_s));
    EXPECT_FALSE(code_point_less(u"🎲"_s, u"\uff5e"_s));
    EXPECT_TRUE(code_point_less(u"ab"_s, u"abc"_s));
    // Equal texts are not less than each other, as sorting requires of its comparison.
    EXPECT_FALSE(code_point_less(u"ab"_s, u"ab"_s));
}

TEST(CodePoints, title_case_starts_each_run_of_cased_letters)
{
    // Any character that is not a cased letter ends a run, so the letter after an apostrophe,
    // digit or slash becomes a capital. The rest of a run is lowered, which turns "DC" into "Dc".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"Don't"_s, u"Don'T"_s},
        {u"12th"_s, u"12Th"_s},
        {u"DC/AC"_s, u"Dc/Ac"_s},
        {u"PSIHOMODO STOP"_s, u"Psihomodo Stop"_s},
        {u"kings and blur - night shift"_s, u"Kings And Blur - Night Shift"_s},
        {u"čaša ŽIVOTA"_s, u"Čaša Života"_s},
        {u"ǆungla"_s, u"ǅungla"_s},  // a digraph takes its title-case form
        {u"🎲dice"_s, u"🎲Dice"_s},    // an emoji is not a cased letter
        {u"𐐨𐐨 x"_s, u"𐐀𐐨 X"_s},      // Deseret letters beyond the BMP
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(title_case(c.in), c.out);
    }
}

TEST(CodePoints, digits_of_any_script_and_length_are_read)
{
    // 86500 - 86400 leaves 100.
    EXPECT_EQ(digits_modulo(u"86500"_s, 86400), 100);
    EXPECT_EQ(digits_modulo(u"٣٦٠٠"_s, 86400), 3600);
    // No integer type holds 400 digits, so the remainder has to be carried along while reading;
    // modulo 10 it is the last digit.
    EXPECT_EQ(digits_modulo(QString(400, u'9'), 10), 9);
    // One foreign character, or no digit at all, gives no value instead of 0 or the leading part.
    EXPECT_EQ(digits_modulo(u"12a"_s, 10), std::nullopt);
    EXPECT_EQ(digits_modulo(QString(), 10), std::nullopt);
    EXPECT_EQ(digits_value(u"007"_s), 7);
    EXPECT_EQ(digits_value(u"𝟙𝟚"_s), 12);
    // The largest qint64 still reads, and one more gives no value instead of wrapping round.
    EXPECT_EQ(digits_value(u"9223372036854775807"_s), std::numeric_limits<qint64>::max());
    EXPECT_EQ(digits_value(u"9223372036854775808"_s), std::nullopt);
}

TEST(CodePoints, decimal_values_read_as_a_number_or_not_at_all)
{
    // Digits may be missing on one side of the point but not on both, so "5." and ".5" read while
    // "." does not.
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {u"271.931274"_s, 271.931274},
        {u"200"_s, 200.0},
        {u"5."_s, 5.0},
        {u".5"_s, 0.5},
        {u"٢٠٠.٥"_s, 200.5},
        {u"1.2.3"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {QString(), std::nullopt},
        {QString(400, u'9'), std::nullopt},  // beyond any double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compares doubles exactly, so a value must come out as the same double that the compiler
        // makes of the literal.
        EXPECT_EQ(decimal_value(c.text), c.value);
    }
}

TEST(CodePoints, whole_numbers_read_with_sign_blanks_and_any_digits)
{
    // Blanks may surround the number but not part the sign from its digits. The 20 nines exceed a
    // qint64 and give no value.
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

}  // namespace
}  // namespace km
