/*
 * Holds the text helpers to the Unicode meaning of digits, letters and white space, and to
 * replacements that are plain text. Each test hands short strings to unicode_regex,
 * replace_literal or split_words and compares the result; the tests share no state.
 */
#include "base/text_rules.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km {
namespace {

TEST(UnicodeRegex, digits_and_white_space_are_unicode)
{
    const QRegularExpression digits = unicode_regex(u"^\\d+$"_s);
    EXPECT_TRUE(digits.match(u"٣٤"_s).hasMatch());  // Arabic-Indic digits
    EXPECT_TRUE(digits.match(u"𝟙𝟚"_s).hasMatch());  // mathematical digits beyond the BMP
    EXPECT_FALSE(digits.match(u"²"_s).hasMatch());  // a superscript is no decimal digit
    const QRegularExpression space = unicode_regex(u"^a\\sb$"_s);
    EXPECT_TRUE(space.match(u"a\u3000b"_s).hasMatch());  // ideographic space
    EXPECT_TRUE(space.match(u"a\u00a0b"_s).hasMatch());  // no-break space
}

TEST(UnicodeRegex, case_folding_is_unicode)
{
    const QRegularExpression word =
        unicode_regex(u"^čaša$"_s, QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(word.match(u"ČAŠA"_s).hasMatch());
}

TEST(ReplaceLiteral, replacement_is_taken_as_it_stands)
{
    const QRegularExpression stamp = unicode_regex(u"(x)"_s);
    // The pattern has a group, so \1 or $1 read as a reference would put an x here; both matches
    // of axbx get the typed characters instead.
    EXPECT_EQ(replace_literal(u"axbx"_s, stamp, u"\\1$1"_s), u"a\\1$1b\\1$1"_s);
    EXPECT_EQ(replace_literal(u"abc"_s, stamp, u"-"_s), u"abc"_s);
    EXPECT_EQ(replace_literal(u"x"_s, stamp, QString()), QString());
}

TEST(SplitWords, splits_at_any_unicode_white_space)
{
    // Runs of white space at the ends or between words give no empty entries.
    EXPECT_EQ(split_words(u"  Deep\tWater\u3000- Low  "_s),
              (QStringList{u"Deep"_s, u"Water"_s, u"-"_s, u"Low"_s}));
    EXPECT_TRUE(split_words(u" \n "_s).isEmpty());
}

}  // namespace
}  // namespace km
