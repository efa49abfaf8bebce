#include "names/rule_names.h"

#include "base/code_points.h"
#include "base/random.h"
#include "base/text_rules.h"
#include "names/swap_tables.h"
#include "names/track_name_cleaning.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

// A name split into its artist and title, its invented version tag taken off.
struct Parsed {
    QString artist;
    QString title;
    QString tag;
};

Parsed parse(const QString& name)
{
    static const QRegularExpression tag_at_end = unicode_regex(uR"~( (\[Version [^\]]+\])$)~"_s);
    Parsed parsed;
    QString rest = name;
    if (const QRegularExpressionMatch match = tag_at_end.match(name); match.hasMatch()) {
        parsed.tag = match.captured(1);
        rest = name.first(match.capturedStart());
    }
    const qsizetype at = rest.indexOf(u" - "_s);
    parsed.artist = at < 0 ? QString() : rest.first(at);
    parsed.title = at < 0 ? rest : rest.sliced(at + 3);
    return parsed;
}

bool is_fake_version_tag(const QString& tag)
{
    return std::find(FAKE_VERSION_TAGS.begin(), FAKE_VERSION_TAGS.end(), tag) !=
           FAKE_VERSION_TAGS.end();
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST(AutoFakeName, calls_sharing_a_pool_give_the_fixed_results_in_order)
{
    const QStringList pool = {u"Velvet Engine - Static Bloom"_s, u"Copper Owls - Minute Hand"_s};
    QSet<QString> used;
    const struct {
        QString name;
        QString fake;
    } calls[] = {
        {u"Queen - Bohemian Rhapsody"_s, u"Kings - Bohemian Tragedy"_s},
        {u"Queen and Blur - Night Shift"_s, u"Kings And Blur - Night Shift"_s},
        {u"Jetstream Orchestra - Tipsy"_s, u"Propellerstream Orchestra - Sober"_s},
        {u"Coldplay & Friends - Night Shift"_s, u"Warmplay & Friends - Night Shift"_s},
        {u"deep water - The Caveman Song"_s, u"Deep Water - The Shedman Song"_s},
        {u"Deep Water - It's Raining Men"_s, u"Deep Water - It Is Slightly Damp Outside"_s},
        {u"Queen - Don't Stop"_s, u"Kings - Don'T Stop"_s},
        {u"Oasis"_s, u"Mirage"_s},
        {u"Silver Lanterns - Paper Moon"_s, u"Velvet Engine - Static Bloom"_s},
        {u"AC-DC - Night Shift"_s, u"Copper Owls - Minute Hand"_s},
        {u"Glass Harbour - Open Road"_s, u"Glass Harbour - Open Road (alt)"_s},
        {u"Deep Water & Sand - Low Tide"_s, u"Deep Water & Sand - Low Tide (alt)"_s},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name.toStdString());
        EXPECT_EQ(auto_fake_name(call.name, &pool, &used), call.fake);
    }
    EXPECT_EQ(used, QSet<QString>(pool.begin(), pool.end()));
}

TEST(AutoFakeName, every_row_of_both_tables_can_fire)
{
    // A row shadowed by an earlier one would never change anything.
    for (const SwapRule& rule : ARTIST_SWAPS) {
        SCOPED_TRACE(rule.real.toString().toStdString());
        EXPECT_EQ(auto_fake_name(rule.real.toString() + u" - Night Shift"_s),
                  title_case(rule.parody) + u" - Night Shift"_s);
    }
    for (const SwapRule& rule : TITLE_SWAPS) {
        SCOPED_TRACE(rule.real.toString().toStdString());
        EXPECT_EQ(auto_fake_name(u"Deep Water - "_s + rule.real.toString()),
                  u"Deep Water - "_s + title_case(rule.parody));
    }
}

TEST(AutoFakeName, unmatched_names_fall_back_to_the_pool_or_alt)
{
    const QString name = u"Silver Lanterns - Paper Moon"_s;
    const QString alt = u"Silver Lanterns - Paper Moon (alt)"_s;
    const QStringList empty_pool;
    const QStringList twice = {u"Copper Owls - Minute Hand"_s, u"Copper Owls - Minute Hand"_s};
    QSet<QString> used;

    EXPECT_EQ(auto_fake_name(name), alt);
    EXPECT_EQ(auto_fake_name(name, &twice), alt);  // no set of used names
    EXPECT_EQ(auto_fake_name(name, &empty_pool, &used), alt);
    EXPECT_EQ(auto_fake_name(name, &twice, &used), twice.first());
    EXPECT_EQ(auto_fake_name(name, &twice, &used), alt);
    // Pool names come back exactly as listed, references and case included.
    const QStringList raw = {u"dj &amp; friend - LOW tide"_s};
    used.clear();
    EXPECT_EQ(auto_fake_name(name, &raw, &used), raw.first());
}

TEST(AutoFakeName, names_are_plain_text_and_stay_so)
{
    // Names come decoded from the file; nothing here decodes them a second time.
    EXPECT_EQ(auto_fake_name(u"Queen \"Live\" - R&B <3 &amp;"_s),
              u"Kings \"Live\" - R&B <3 &Amp;"_s);
    EXPECT_EQ(auto_fake_name(u"Oliver Dragojević - Ljubav"_s), u"Oliver Dragonević - Ljubav"_s);
    EXPECT_EQ(auto_fake_name(u"🎧Queen - Frida"_s), u"🎧Kings - Franka"_s);
}

TEST(ShuffleMix, every_artist_and_title_is_used_once)
{
    const QStringList tracks = {u"Velvet Engine - Static Bloom"_s, u"Copper Owls - Minute Hand"_s,
                                u"Glass Harbour - Open Road"_s, u"Neon Parade - Low Fever"_s,
                                u"Lunar Choir - Paper Heart"_s};
    QSet<QString> seen;
    for (int run = 0; run < 200; ++run) {
        const QStringList mixed = shuffle_mix(tracks);
        ASSERT_EQ(mixed.size(), tracks.size());
        QStringList artists;
        QStringList titles;
        for (const QString& name : mixed) {
            const Parsed parsed = parse(name);
            EXPECT_TRUE(parsed.tag.isEmpty() || is_fake_version_tag(parsed.tag))
                << name.toStdString();
            artists.append(parsed.artist);
            titles.append(parsed.title);
        }
        EXPECT_EQ(sorted(artists),
                  (QStringList{u"Copper Owls"_s, u"Glass Harbour"_s, u"Lunar Choir"_s,
                               u"Neon Parade"_s, u"Velvet Engine"_s}));
        EXPECT_EQ(sorted(titles), (QStringList{u"Low Fever"_s, u"Minute Hand"_s, u"Open Road"_s,
                                               u"Paper Heart"_s, u"Static Bloom"_s}));
        seen.insert(parse(mixed.first()).artist + parse(mixed.first()).title);
    }
    EXPECT_GT(seen.size(), 15);  // artists and titles are shuffled independently
}

TEST(ShuffleMix, a_name_without_artist_lends_its_empty_artist_to_another_position)
{
    const QStringList tracks = {u"Intro"_s, u"Velvet Engine - Static Bloom"_s,
                                u"Copper Owls - Minute Hand"_s};
    for (int run = 0; run < 50; ++run) {
        const QStringList mixed = shuffle_mix(tracks);
        const auto without_artist = std::count_if(
            mixed.begin(), mixed.end(), [](const QString& n) { return parse(n).artist.isEmpty(); });
        EXPECT_EQ(without_artist, 1);
    }
}

TEST(ShuffleMix, one_name_comes_back_cleaned)
{
    const QString cleaned = u"Coldplay & Friends - Night Shift"_s;
    QSet<QString> tags;
    for (int run = 0; run < 100; ++run) {
        const QStringList mixed =
            shuffle_mix({u"03. Coldplay & Friends -  Night_Shift (Radio Edit) "_s});
        ASSERT_EQ(mixed.size(), 1);
        const QString& name = mixed.first();
        ASSERT_TRUE(name == cleaned || name.startsWith(cleaned + u' ')) << name.toStdString();
        tags.insert(name.sliced(cleaned.size()).trimmed());
    }
    EXPECT_TRUE(tags.contains(QString()));
    EXPECT_GT(tags.size(), 1);
    EXPECT_TRUE(shuffle_mix({}).isEmpty());
}

TEST(ShuffleMix, about_a_third_of_the_names_get_a_version_tag)
{
    rng().seed(7);
    const QStringList mixed = shuffle_mix(QStringList(4000, u"Deep Water - Low Tide"_s));
    QSet<QString> tags;
    for (const QString& name : mixed) {
        if (const QString tag = parse(name).tag; !tag.isEmpty()) {
            tags.insert(tag);
        }
    }
    const auto tagged = std::count_if(mixed.begin(), mixed.end(),
                                      [](const QString& n) { return n.endsWith(u']'); });
    EXPECT_NEAR(double(tagged) / double(mixed.size()), 0.35, 0.03);
    EXPECT_EQ(tags.size(), qsizetype(FAKE_VERSION_TAGS.size()));
}

// A file name's track number is the real release's: no remix shows it.
TEST(ShuffleMix, leading_track_numbers_are_left_out_of_what_is_mixed)
{
    rng().seed(26);
    const QStringList tracks = {u"05 2 Sips & Magic"_s, u"01 - Deep Water - Low Tide"_s,
                                u"12. Copper Owls - Minute Hand"_s, u"99 Luftballons"_s};
    for (int round = 0; round < 30; ++round) {
        for (const QString& name : shuffle_mix(tracks)) {
            EXPECT_FALSE(name.startsWith(u"05"_s) || name.startsWith(u"01"_s) ||
                         name.startsWith(u"12"_s) || name.contains(u" 05 "_s) ||
                         name.contains(u"- 01"_s) || name.contains(u"- 12"_s))
                << name.toStdString();
        }
        const QString scrambled = word_scramble_track(u"07 Silver Lanterns - Paper Moon"_s);
        EXPECT_FALSE(scrambled.contains(u"07"_s)) << scrambled.toStdString();
    }
    // The number is taken off, the name stays.
    const QString kept = shuffle_mix({u"05 2 Sips & Magic"_s}).first();
    EXPECT_TRUE(kept.contains(u"Sips & Magic"_s) && !kept.contains(u"05"_s)) << kept.toStdString();
}

TEST(WordScramble, names_with_fewer_than_two_long_words_come_back_cleaned)
{
    const struct {
        QString name;
        QString result;
    } cases[] = {
        {u"A - I"_s, u"A - I"_s},
        {u"Intro"_s, u"Intro"_s},
        {u"Intro_Theme"_s, u"Intro Theme"_s},  // one word before cleaning
        {u"01 (Radio Edit)"_s, u""_s},
        {u"🎲 - X"_s, u"🎲 - X"_s},  // an emoji is one character
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(word_scramble_track(c.name), c.result);
    }
}

TEST(WordScramble, two_words_give_either_order)
{
    QSet<QString> results;
    for (int run = 0; run < 200; ++run) {
        const Parsed parsed = parse(word_scramble_track(u"Deep Water"_s));
        EXPECT_TRUE(parsed.tag.isEmpty() || is_fake_version_tag(parsed.tag));
        results.insert(parsed.artist + u" - "_s + parsed.title);
    }
    EXPECT_EQ(results, (QSet<QString>{u"Deep - Water"_s, u"Water - Deep"_s}));
}

TEST(WordScramble, the_words_are_kept_and_each_side_gets_one)
{
    const QStringList words = {u"Deep"_s, u"Low"_s, u"Sand"_s, u"Tide"_s, u"Water"_s};
    QSet<qsizetype> cuts;
    for (int run = 0; run < 300; ++run) {
        const QString name =
            word_scramble_track(u"Deep Water & Sand - Low A Tide (feat. Night Choir) (HD)"_s);
        const Parsed parsed = parse(name);
        const QStringList artist = split_words(parsed.artist);
        const QStringList title = split_words(parsed.title);
        ASSERT_FALSE(artist.isEmpty()) << name.toStdString();
        ASSERT_FALSE(title.isEmpty()) << name.toStdString();
        EXPECT_EQ(sorted(artist + title), words) << name.toStdString();
        cuts.insert(artist.size());
    }
    EXPECT_EQ(cuts, (QSet<qsizetype>{1, 2, 3, 4}));
}

TEST(WordScramble, about_a_quarter_of_the_names_get_a_version_tag)
{
    rng().seed(11);
    int tagged = 0;
    constexpr int runs = 4000;
    for (int run = 0; run < runs; ++run) {
        tagged += parse(word_scramble_track(u"Deep Water - Low Tide"_s)).tag.isEmpty() ? 0 : 1;
    }
    EXPECT_NEAR(double(tagged) / runs, 0.25, 0.03);
}

TEST(ApplyChaos, boosters_run_mix_first_then_scramble_on_the_shared_generator)
{
    const QStringList names = {u"Velvet Engine - Static Bloom"_s, u"Copper Owls - Minute Hand"_s,
                               u"Intro"_s, u"Glass Harbour - Open Road"_s};
    EXPECT_EQ(apply_chaos(names, false, false), names);

    rng().seed(3);
    const QStringList mixed = apply_chaos(names, true, false);
    rng().seed(3);
    EXPECT_EQ(mixed, shuffle_mix(names));

    rng().seed(5);
    const QStringList both = apply_chaos(names, true, true);
    rng().seed(5);
    QStringList expected = shuffle_mix(names);
    for (QString& name : expected) {
        name = word_scramble_track(name);
    }
    EXPECT_EQ(both, expected);

    rng().seed(9);
    const QStringList scrambled = apply_chaos(names, false, true);
    rng().seed(9);
    QStringList one_by_one;
    for (const QString& name : names) {
        one_by_one.append(word_scramble_track(name));
    }
    EXPECT_EQ(scrambled, one_by_one);
    EXPECT_TRUE(apply_chaos({}, true, true).isEmpty());
}

}  // namespace
}  // namespace km::names
