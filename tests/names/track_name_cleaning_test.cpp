/*
 * Checks how a track name is cleaned, first with hand-written pairs and then by comparison with
 * slower reference forms built from regular expressions. The tables fix what is removed, what only
 * looks like a tag and stays, and how brackets and blanks are treated. The random tests join small
 * pieces into texts and require sanitize_track_name and remove_feat_tags to give exactly what the
 * patterns give. A change of the rules therefore has to be made in the reference passes as well as
 * in the tables.
 */
#include "names/track_name_cleaning.h"

#include "base/text_rules.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

struct Case {
    QString in;
    QString out;
};

void expect_cleaned(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // Names the input in a failure message, since the rows of a table share one assertion.
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(sanitize_track_name(c.in), c.out);
    }
}

TEST(SanitizeTrackName, numbers_tags_and_file_name_characters_are_removed)
{
    // Order explains the odd rows. "01-02 - Low Tide" loses only "01-", as the number is taken
    // once. "/Deep Water" keeps a dash, because leading separators are stripped before the slash
    // becomes one. "Red/-Blue" passes through "Red--Blue" before the dashes merge. A number that
    // belongs to the name goes too, as in "7 Rivers", and a name made only of a number and tags
    // ends up empty.
    expect_cleaned({
        {u"03. Silver Lanterns - Paper Moon (Remastered 2011)"_s,
         u"Silver Lanterns - Paper Moon"_s},
        {u"Harbour_Lights_-_Slow_Tide_[Extended_Mix]"_s, u"Harbour Lights - Slow Tide"_s},
        {u"Glass Harbour - Open Road (feat. Night Choir) (1998)"_s, u"Glass Harbour - Open Road"_s},
        {u"Deep Water - Low Tide ( radio   EDIT )"_s, u"Deep Water - Low Tide"_s},
        {u"Deep Water - Low Tide (2011 Remaster)"_s, u"Deep Water - Low Tide"_s},
        {u"Deep Water - Low Tide [Radio Edit)"_s, u"Deep Water - Low Tide"_s},
        {u"Deep Water - Low Tide (HD) (Official Music Video)"_s, u"Deep Water - Low Tide"_s},
        {u"Deep Water - Low Tide (Radio Edit)(Extended Mix)"_s, u"Deep Water - Low Tide"_s},
        {u"Deep Water - (Radio Edit) Low Tide"_s, u"Deep Water - Low Tide"_s},
        {u"(Radio Edit) Deep Water - Low Tide"_s, u"Deep Water - Low Tide"_s},
        {u"Red/Blue - What? (Part 2)"_s, u"Red-Blue - What- (Part 2)"_s},
        {u"Fast: Faster -- Fastest"_s, u"Fast- Faster - Fastest"_s},
        {u"...Dots - Title"_s, u"Dots - Title"_s},
        {u"7 Rivers - Blue Night"_s, u"Rivers - Blue Night"_s},
        {u"01-02 - Low Tide"_s, u"02 - Low Tide"_s},
        {u"/Deep Water - Low Tide"_s, u"-Deep Water - Low Tide"_s},
        {u"(1998)"_s, u""_s},
        {u"01 (Radio Edit)"_s, u""_s},
        {u"Red/-Blue"_s, u"Red-Blue"_s},
        {u"A\\B*C\"D<E>F|G"_s, u"A-B-C-D-E-F-G"_s},
    });
}

// Each form follows the same title, so what must remain is the title without the blank before the
// tag. The forms with an inch mark also show that tags go before forbidden characters are
// replaced: otherwise (12" Version) would already read (12- Version).
TEST(SanitizeTrackName, every_edition_tag_form_is_removed)
{
    for (const QString& tag : {
             u"(Remaster)"_s,
             u"(remastered)"_s,
             u"[Remastered 2011]"_s,
             u"(2011 Remastered)"_s,
             u"(Radio Edit)"_s,
             u"(Single Edit)"_s,
             u"(Album Version)"_s,
             u"(Original Mix)"_s,
             u"(Extended Mix)"_s,
             u"(Extended Version)"_s,
             u"(Extended Edit)"_s,
             u"(Club Mix)"_s,
             u"(Club Edit)"_s,
             u"(Club Version)"_s,
             u"(12\" Version)"_s,
             u"(12’ Mix)"_s,
             u"(12 Single)"_s,
             u"(12mix)"_s,
             u"(7’ Edit)"_s,
             u"(7\" Single)"_s,
             u"(Video)"_s,
             u"(Music Video)"_s,
             u"(Official Video)"_s,
             u"(Official Music Video)"_s,
             u"(HD)"_s,
             u"(hq)"_s,
             u"(4K)"_s,
             u"(Live)"_s,
             u"(Live Version)"_s,
             u"(Acoustic)"_s,
             u"(Acoustic Version)"_s,
             u"(Unplugged)"_s,
             u"(Mono)"_s,
             u"(Stereo Version)"_s,
             u"(Instrumental)"_s,
             u"(Karaoke Version)"_s,
             u"(Bonus Track)"_s,
             u"(Deluxe)"_s,
             u"(Deluxe Edition)"_s,
             u"(Anniversary Edition)"_s,
             u"(1998)"_s,
             u"(\u3000Radio\u00a0Edit\u3000)"_s,  // Unicode white space counts
             u"(٢٠١١)"_s,                         // so do digits of other scripts
         }) {
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(sanitize_track_name(u"Deep Water - Low Tide "_s + tag),
                  u"Deep Water - Low Tide"_s);
    }
}

TEST(SanitizeTrackName, lookalike_tags_and_references_stay)
{
    // A tag must fill its brackets: (Live) goes, (Live at the Pier) stays. A year has four digits,
    // so (12345) and (Remastered 11) stay. "ft." needs a blank after it. A bare "1999" has no
    // separator behind it and so is no track number, dashes with a space between them are not
    // merged, and XML references are not decoded.
    expect_cleaned({
        {u"A - B (Live at the Pier)"_s, u"A - B (Live at the Pier)"_s},
        {u"A - B (Remastered Version)"_s, u"A - B (Remastered Version)"_s},
        {u"A - B (Remastered 11)"_s, u"A - B (Remastered 11)"_s},
        {u"A - B (25th Anniversary Edition)"_s, u"A - B (25th Anniversary Edition)"_s},
        {u"A - B (Lyric Video)"_s, u"A - B (Lyric Video)"_s},
        {u"A - B (Official Audio)"_s, u"A - B (Official Audio)"_s},
        {u"A - B (Remix)"_s, u"A - B (Remix)"_s},
        {u"A - B (12345)"_s, u"A - B (12345)"_s},
        {u"A - B (featuring Night Choir)"_s, u"A - B (featuring Night Choir)"_s},
        {u"A - B (ft.Night Choir)"_s, u"A - B (ft.Night Choir)"_s},
        {u"A - B [Version Demo]"_s, u"A - B [Version Demo]"_s},
        {u"A - B [Version Director's Cut]"_s, u"A - B [Version Director's Cut]"_s},
        {u"1999"_s, u"1999"_s},
        {u"A - - B"_s, u"A - - B"_s},
        {u"Deep Water &amp; Sand - Low Tide"_s, u"Deep Water &amp; Sand - Low Tide"_s},
    });
}

TEST(SanitizeTrackName, featured_artists_end_at_the_first_closing_bracket)
{
    // The closing bracket may be of the other kind. In the last row the tag ends after "Choir", so
    // " Band)" is left and its two spaces merge into one. Tags are not searched for again after a
    // removal, so the doubled brackets leave "()".
    expect_cleaned({
        {u"A - B (ft Night Choir)"_s, u"A - B"_s},
        {u"A - B [FEAT. Night Choir]"_s, u"A - B"_s},
        {u"A - B (feat. Night Choir]"_s, u"A - B"_s},
        {u"Deep Water - Low Tide ((Radio Edit))"_s, u"Deep Water - Low Tide ()"_s},
        {u"Deep Water - Low Tide (feat. Night (Choir) Band)"_s, u"Deep Water - Low Tide Band)"_s},
    });
}

TEST(SanitizeTrackName, only_plain_spaces_are_merged_and_any_white_space_is_trimmed)
{
    // Tabs inside the name survive while a run of plain spaces becomes one; the ideographic and
    // no-break spaces go because they stand at the ends.
    expect_cleaned({
        {u"A  -   B"_s, u"A - B"_s},
        {u"A\t\t- B"_s, u"A\t\t- B"_s},
        {u"\u3000A - B\u00a0"_s, u"A - B"_s},
        {u"🎲 Dice - Roll 🎲"_s, u"🎲 Dice - Roll 🎲"_s},
        {u""_s, u""_s},
    });
}

TEST(RemoveFeatTags, agrees_with_the_pattern_on_texts_built_to_meet_its_corners)
{
    // Pieces that make every turn of the pattern frequent: both brackets of each kind, blanks
    // of several kinds (U+180E counts as one for the pattern), the letters in both cases.
    const QStringList pieces = {u"("_s,  u"["_s,      u")"_s,      u"]"_s,      u" "_s,
                                u"\t"_s, u"\u180e"_s, u"\u3000"_s, u"f"_s,      u"F"_s,
                                u"ea"_s, u"EA"_s,     u"e"_s,      u"t"_s,      u"T"_s,
                                u"."_s,  u"x"_s,      u"🎲"_s,      u"feat. "_s, u"(ft "_s};
    // A fixed seed makes each run build the same texts, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Draws 0 to 13 pieces once, then counts down; the empty text is among the cases.
        for (int i = random() % 14; i > 0; --i) {
            text += pieces[random() % pieces.size()];
        }
        SCOPED_TRACE(text.toStdString());
        // ASSERT stops at the first difference, which the trace above prints, instead of reporting
        // thousands.
        ASSERT_EQ(remove_feat_tags(text), replace_literal(text, feat_pattern(), QString()));
    }
}

TEST(RemoveFeatTags, a_crafted_name_is_cleaned_like_any_other)
{
    // Unclosed tags that sent the pattern engine back over the whole rest of the name for
    // each of them.
    const QString crafted = u"(ft a"_s.repeated(2000);
    // 2000 repeats make 10,000 characters, short enough to run the pattern as well and compare.
    EXPECT_EQ(remove_feat_tags(crafted), replace_literal(crafted, feat_pattern(), QString()));
    // One closing bracket at the very end completes the first tag, which takes in the other 1999
    // openings, so nothing is left.
    EXPECT_EQ(remove_feat_tags(crafted + u")"_s), QString());
    const QString long_crafted = u"(ft a"_s.repeated(30000);
    // At 150,000 characters the expected result is stated directly and the pattern is not run: no
    // tag is closed, so the name comes back unchanged.
    EXPECT_EQ(sanitize_track_name(long_crafted), long_crafted);
}

// The cleaning as nine pattern passes, kept here only.
QString cleaned_by_patterns(const QString& name)
{
    // Static, so the expressions are built once and not in each of the 20,000 rounds.
    static const QRegularExpression patterns[] = {
        unicode_regex(uR"~(^\d+[\s._-]+)~"_s), unicode_regex(uR"~(^[\s._-]+)~"_s),
        unicode_regex(uR"~([/\\:*?"<>|])~"_s), unicode_regex(u"-{2,}"_s), unicode_regex(u"  +"_s)};
    // Numbers go before leading separators, and only at the very start: "...03 A" does not match
    // here, loses its dots in the next pass and keeps "03 A".
    QString text = replace_literal(name, patterns[0], QString());
    text = replace_literal(text, patterns[1], QString());
    // Must come before the tags, so that [Extended_Mix] is seen as [Extended Mix].
    text.replace(u'_', u' ');
    text = replace_literal(text, bloat_patterns(), QString());
    text = replace_literal(text, feat_pattern(), QString());
    // Only after the tags are gone, since an inch mark inside a tag is one of these characters.
    text = replace_literal(text, patterns[2], u"-"_s);
    // Replaced characters can land beside a dash, so dashes merge after the replacement.
    text = replace_literal(text, patterns[3], u"-"_s);
    // Removing a tag from the middle leaves the spaces of both its sides: "- (Radio Edit) Low"
    // becomes "-  Low" and then "- Low".
    text = replace_literal(text, patterns[4], u" "_s);
    // Last, because a tag removed from either end leaves a blank there.
    return text.trimmed();
}

TEST(SanitizeTrackName, agrees_with_the_nine_pattern_passes)
{
    // Digits of two scripts, separators, forbidden characters and whole tags, so that the passes
    // often act on what an earlier one left behind.
    const QStringList pieces = {
        u"03"_s, u"٣"_s, u" "_s,          u"  "_s,      u"\u180e"_s, u"."_s,  u"_"_s, u"-"_s,
        u"--"_s, u"/"_s, u"\\"_s,         u":"_s,       u"?"_s,      u"\""_s, u"("_s, u")"_s,
        u"["_s,  u"]"_s, u"Radio Edit"_s, u"feat. X"_s, u"1998"_s,   u"A"_s,  u"🎲"_s, u"\t"_s};
    std::mt19937 random(13);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // 0 to 9 pieces, fewer than in the test above, as several pieces here are whole tags.
        for (int i = random() % 10; i > 0; --i) {
            text += pieces[random() % pieces.size()];
        }
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(sanitize_track_name(text), cleaned_by_patterns(text));
    }
}

}  // namespace
}  // namespace km::names
