#include "names/ai_repair.h"

#include "support/qt_printers.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

void expect_matches(const QString& text, const QString& pattern)
{
    const QRegularExpression exact(QRegularExpression::anchoredPattern(pattern));
    EXPECT_TRUE(exact.match(text).hasMatch())
        << text.toStdString() << " does not match " << pattern.toStdString();
}

TEST(SplitKeepSecond, doubled_names_keep_their_second_half)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"A - B - C - D"_s, u"C - D"_s},
        {u"A - B - C - D - E"_s, u"C - D - E"_s},
        {u"A - B - C - D - E - F"_s, u"D - E - F"_s},
        {u"A - B - C - D - E - F - G"_s, u"D - E - F - G"_s},
        {u"A - B - C"_s, u"A - B - C"_s},
        {u"A-B-C-D"_s, u"A-B-C-D"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_keep_second(c.in), c.out) << c.in.toStdString();
    }
}

TEST(TooSim, equal_artists_or_a_shared_long_first_word_are_too_close)
{
    const struct {
        QString fake;
        QString real;
        bool close;
    } cases[] = {
        {u"Fleetwood Truck"_s, u"Fleetwood Mac"_s, true},
        {u"The Survivors"_s, u"The Killers"_s, false},
        {u" queen "_s, u"Queen"_s, true},
        {u"ÉLAN"_s, u"élan"_s, true},
        {u"Pink  Floyd"_s, u"PINK Panther"_s, true},
        {u"Ab🎧 One"_s, u"ab🎧 Two"_s, false},  // 3 characters, though 4 UTF-16 units
        {u"Abc🎧 One"_s, u"abc🎧 Two"_s, true},
        {u"Kings"_s, u"Queen"_s, false},
        {u""_s, u"  "_s, true},
        {u"Band"_s, u""_s, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(too_sim(c.fake, c.real), c.close)
            << c.fake.toStdString() << " / " << c.real.toStdString();
    }
}

TEST(SmartFix, short_capitals_move_to_the_next_code_point)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"ZZ"_s, u"AA"_s},
        {u"QRST"_s, u"RSTU"_s},
        {u"ABBA"_s, u"BCCB"_s},
        {u"AC/DC"_s, u"BD0ED"_s},
        {u"  9 A "_s, u":!B"_s},
        {u"ÉLAN"_s, u"ÊMBO"_s},
        {u"ABC🎧D"_s, u"BCD🎨E"_s},  // 5 characters in 6 UTF-16 units
        {u"A\U0010FFFF"_s, u"B\U0010FFFF"_s},
        {u"A\uD7FF"_s, u"B\uE000"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(smart_fix(c.in), c.out) << c.in.toStdString();
    }
}

TEST(SmartFix, other_artists_change_a_vowel_a_consonant_or_gain_a_suffix)
{
    const struct {
        QString in;
        QString pattern;
    } cases[] = {
        {u"A.B.C."_s, u"[EIOU]\\.B\\.C\\."_s},
        {u"Queen"_s, u"Q[aeio]een"_s},
        {u"  Fleetwood   Mac "_s, u"Fl[aiou]etwood Mac"_s},
        {u"Émile Zola"_s, u"Ém[aeou]le Zola"_s},
        {u"Sky"_s, u"Zky"_s},
        {u"Cry  Baby"_s, u"Cly Baby"_s},
        {u"Hwcx"_s, u"Hwcx(son|ski|ini|ov|az|ey|o)"_s},
        {u"Xyz  Crew"_s, u"Xys Crew"_s},
        {u"Ghj🎧"_s, u"Khj🎧"_s},
        {u"Ççç  x"_s, u"Ççç  x(son|ski|ini|ov|az|ey|o)"_s},
        {u"   "_s, u""_s},
        {u" \u180E "_s, u""_s},
    };
    for (const auto& c : cases) {
        expect_matches(smart_fix(c.in), c.pattern);
    }
}

TEST(SmartFix, vowel_is_replaced_by_each_other_vowel_at_random)
{
    QSet<QString> seen;
    for (int i = 0; i < 400; ++i) {
        seen.insert(smart_fix(u"Queen"_s));
    }
    EXPECT_EQ(seen, (QSet<QString>{u"Qaeen"_s, u"Qeeen"_s, u"Qieen"_s, u"Qoeen"_s}));
}

TEST(FixUnchangedArtists, artists_too_close_to_the_real_ones_are_altered)
{
    const QStringList fixed = fix_unchanged_artists(
        {u"Fleetwood Truck - Small Truths"_s, u"The Survivors - Tiger Eye"_s,
         u" queen  - A Type Of Sorcery"_s, u"ABBA - Waterloo"_s, u"Extra - Dropped"_s},
        {u"Fleetwood Mac - Little Lies"_s, u"The Killers - Mr. Brightside"_s,
         u"Queen - A Kind Of Magic"_s, u"ABBA"_s});
    ASSERT_EQ(fixed.size(), 4);
    expect_matches(fixed[0], u"Fl[aiou]etwood Truck - Small Truths"_s);
    EXPECT_EQ(fixed[1], u"The Survivors - Tiger Eye"_s);
    expect_matches(fixed[2], u"q[aeio]een - A Type Of Sorcery"_s);
    EXPECT_EQ(fixed[3], u"ABBA - Waterloo"_s);  // the real name has no artist part
}

TEST(FixUnchangedArtists, result_is_as_long_as_the_shorter_list)
{
    EXPECT_EQ(fix_unchanged_artists({u"A"_s, u"B"_s, u"C"_s}, {u"A"_s, u"B"_s}),
              (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(fix_unchanged_artists({u"Kings - Magic"_s}, {}), QStringList());
    EXPECT_EQ(fix_unchanged_artists({u"ABBA - Waterloo"_s}, {u"ABBA - Waterloo"_s}),
              QStringList{u"BCCB - Waterloo"_s});
}

}  // namespace
}  // namespace km::names
