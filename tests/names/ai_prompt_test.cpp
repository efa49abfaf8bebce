#include "names/ai_prompt.h"

#include "support/qt_printers.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

constexpr qsizetype FIRST_EXAMPLE = 4;
constexpr qsizetype EXAMPLES = 12;

QStringList example_lines(const QString& prompt)
{
    return prompt.split(u'\n').mid(FIRST_EXAMPLE, EXAMPLES);
}

QSet<QString> table_lines()
{
    QSet<QString> lines;
    for (const ParodyExample& example : PARODY_EXAMPLES) {
        lines.insert(u"  "_s + example.real + u" -> "_s + example.parody);
    }
    return lines;
}

TEST(Prompt, example_table_holds_twenty_distinct_parodies)
{
    ASSERT_EQ(PARODY_EXAMPLES.size(), 20);
    EXPECT_EQ(table_lines().size(), 20);
    for (const ParodyExample& example : PARODY_EXAMPLES) {
        EXPECT_TRUE(example.real.contains(u" - "_s)) << example.real.toStdString();
        EXPECT_TRUE(example.parody.contains(u" - "_s)) << example.parody.toStdString();
        EXPECT_NE(example.real, example.parody);
    }
}

TEST(Prompt, fixed_lines_surround_twelve_examples_and_the_numbered_tracks)
{
    const QString prompt = build_prompt({u"01_Deep_Water - Low Tide"_s, u"Björk - Army of Me"_s});
    const QStringList lines = prompt.split(u'\n');
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(
        lines.first(4),
        (QStringList{
            u"You are helping a Slovenian DJ create fake track names for an app screenshot mockup."_s,
            u"The DJ plays: classic rock, 80s/90s pop, disco, ex-Yugoslav music, Balkan pop, "
            u"dance/electronic."_s,
            u""_s,
            u"Examples:"_s,
        }));
    const QStringList examples = example_lines(prompt);
    EXPECT_EQ(QSet<QString>(examples.begin(), examples.end()).size(), EXAMPLES);
    for (const QString& line : examples) {
        EXPECT_TRUE(table_lines().contains(line)) << line.toStdString();
    }
    EXPECT_EQ(lines.mid(16),
              (QStringList{
                  u""_s,
                  u"MANDATORY RULES:"_s,
                  u"1. EVERY artist name MUST change"_s,
                  u"2. Title must also change"_s,
                  u"3. Keep same language (Croatian->Croatian, Slovenian->Slovenian)"_s,
                  u"4. Funny and clever, not generic"_s,
                  u"5. Return ONLY a JSON array of strings, same order, no extra text"_s,
                  u""_s,
                  u"Now transform these tracks:"_s,
                  u""_s,
                  u"1. 01_Deep_Water - Low Tide"_s,
                  u"2. Björk - Army of Me"_s,
              }));
}

TEST(Prompt, no_tracks_leave_the_header_and_two_line_feeds)
{
    const QString prompt = build_prompt({});
    EXPECT_TRUE(
        prompt.endsWith(u"\n5. Return ONLY a JSON array of strings, same order, no extra "
                        u"text\n\nNow transform these tracks:\n\n"_s));
    EXPECT_EQ(prompt.count(u'\n'), 26);
}

TEST(Prompt, every_prompt_draws_its_own_examples_from_the_whole_table)
{
    const QStringList names = {u"A - B"_s};
    const QString first = build_prompt(names);
    QSet<QString> seen;
    bool any_other_draw = false;
    for (int i = 0; i < 200; ++i) {
        const QString prompt = build_prompt(names);
        const QStringList examples = example_lines(prompt);
        seen.unite(QSet<QString>(examples.begin(), examples.end()));
        any_other_draw = any_other_draw || examples != example_lines(first);
        QStringList rest = prompt.split(u'\n');
        rest.remove(FIRST_EXAMPLE, EXAMPLES);
        QStringList first_rest = first.split(u'\n');
        first_rest.remove(FIRST_EXAMPLE, EXAMPLES);
        ASSERT_EQ(rest, first_rest);
    }
    EXPECT_TRUE(any_other_draw);
    EXPECT_EQ(seen, table_lines());
}

}  // namespace
}  // namespace km::names
