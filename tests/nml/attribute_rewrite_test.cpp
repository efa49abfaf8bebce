/*
 * Tests a function that applies a list of attribute rewrites to a text, each to the first match
 * left when its turn comes. rewrite_literally states that rule in its plainest form and serves as
 * the reference. Three small examples pin down the surprising consequences, and a random test then
 * requires both to agree on texts full of broken quotes and overlapping names.
 */
#include "support/attribute_rewrite_text.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

// The rule done literally: search the whole text again for every rewrite.
QString rewrite_literally(QString text, const QList<AttributeRewrite>& rewrites)
{
    // The search starts from the beginning of the text as changed so far, so a later rewrite can
    // match what an earlier one wrote.
    for (const AttributeRewrite& rewrite : rewrites) {
        // Nothing anchors the name, so FILE="a" is also found inside PROFILE="a". The closing
        // quote is part of the search, so a value matches only in full.
        const QString old_text = rewrite.name + u"=\""_s + rewrite.old_value + u'"';
        const qsizetype at = text.indexOf(old_text);
        // A rewrite without a match is skipped and the following ones still apply.
        if (at >= 0) {
            text.replace(at, old_text.size(), rewrite.name + u"=\""_s + rewrite.new_value + u'"');
        }
    }
    return text;
}

TEST(AttributeRewrite, each_rewrite_takes_the_first_occurrence_left)
{
    const QString text = u"<A FILE=\"x.mp3\"/><B FILE=\"x.mp3\"/><C KEY=\"V/:x.mp3\"/>"_s;
    // Two FILE attributes match, so the third FILE rewrite finds nothing and Z.mp3 never appears;
    // the KEY rewrite after it still takes effect.
    EXPECT_EQ(rewrite_first_occurrences(text, {{u"FILE"_s, u"x.mp3"_s, u"X.mp3"_s},
                                               {u"FILE"_s, u"x.mp3"_s, u"Y.mp3"_s},
                                               {u"FILE"_s, u"x.mp3"_s, u"Z.mp3"_s},
                                               {u"KEY"_s, u"V/:x.mp3"_s, u"V/:X.mp3"_s}}),
              u"<A FILE=\"X.mp3\"/><B FILE=\"Y.mp3\"/><C KEY=\"V/:X.mp3\"/>"_s);
}

TEST(AttributeRewrite, an_occurrence_made_by_an_earlier_rewrite_is_taken_by_a_later_one)
{
    // The first rewrite turns a.mp3 into b.mp3, ahead of the file's own b.mp3, so the second
    // rewrite takes the attribute that was a.mp3.
    const QString text = u"FILE=\"a.mp3\" FILE=\"b.mp3\""_s;
    const QList<AttributeRewrite> rewrites = {{u"FILE"_s, u"a.mp3"_s, u"b.mp3"_s},
                                              {u"FILE"_s, u"b.mp3"_s, u"c.mp3"_s}};
    EXPECT_EQ(rewrite_first_occurrences(text, rewrites), u"FILE=\"c.mp3\" FILE=\"b.mp3\""_s);
    // Also checks the reference itself on a case whose answer is known.
    EXPECT_EQ(rewrite_first_occurrences(text, rewrites), rewrite_literally(text, rewrites));
}

TEST(AttributeRewrite, matches_inside_longer_names_count_as_the_literal_search_finds_them)
{
    const QString text = u"PROFILE=\"a\" FILE=\"a\" MUSICAL_KEY=\"8m\" KEY=\"8m\""_s;
    // Both attributes with the longer names come first, so they take the rewrites and the exact
    // names stay as they were.
    const QList<AttributeRewrite> rewrites = {{u"FILE"_s, u"a"_s, u"b"_s},
                                              {u"KEY"_s, u"8m"_s, u"9m"_s}};
    EXPECT_EQ(rewrite_first_occurrences(text, rewrites),
              u"PROFILE=\"b\" FILE=\"a\" MUSICAL_KEY=\"9m\" KEY=\"8m\""_s);
}

TEST(AttributeRewrite, agrees_with_the_literal_rule_on_random_texts)
{
    // Small alphabets make every odd case frequent: values that end in "FILE=" and so open the
    // next value, empty values, unclosed quotes, names inside names.
    const QStringList pieces = {u"FILE=\""_s,    u"KEY=\""_s, u"\""_s,   u"a"_s,
                                u"b"_s,          u"FILE="_s,  u"KEY="_s, u" "_s,
                                u"PROFILE=\""_s, u"\n"_s,     u"=\""_s};
    const QStringList values = {u""_s,      u"a"_s,     u"b"_s,    u"ab"_s, u"aFILE="_s,
                                u"bKEY="_s, u"FILE="_s, u"KEY="_s, u" a"_s, u"a b"_s};
    std::mt19937 random(20241215);
    const auto pick = [&random](const QStringList& list) {
        // Both bounds are inclusive, hence size() - 1; the list must not be empty.
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random)];
    };
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Zero is possible here and for the number of rewrites, so an empty text and an empty list
        // are covered.
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i) {
            text += pick(pieces);
        }
        QList<AttributeRewrite> rewrites;
        const int count = std::uniform_int_distribution<int>(0, 8)(random);
        for (int i = 0; i < count; ++i) {
            // Values inside braces are evaluated from left to right, which keeps the order of the
            // random draws fixed. Old and new value may be equal or empty.
            rewrites.append({random() % 2 ? u"FILE"_s : u"KEY"_s, pick(values), pick(values)});
        }
        const QString expected = rewrite_literally(text, rewrites);
        ASSERT_EQ(rewrite_first_occurrences(text, rewrites), expected)
            << "round " << round << " text " << text.toStdString();
    }
}

}  // namespace
}  // namespace km::nml
