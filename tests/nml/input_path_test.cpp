/*
 * Checks the cleaning of paths that a person types, pastes or drops, and the test for a playlist
 * ending. Dropped text first loses a surrounding pair of braces and then goes through the same
 * cleaning as typed text.
 */
#include "nml/input_path.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

TEST(InputPath, cleaning_removes_blanks_quotes_and_escapes)
{
    // Quotes are taken off both ends even when they are nested or do not pair up, and a backslash
    // before a blank goes away. Text made of quotes alone ends up empty.
    const struct {
        QString raw;
        QString path;
    } cases[] = {
        {u"  /Users/dj/set.nml \n"_s, u"/Users/dj/set.nml"_s},
        {u"'/Users/dj/set.nml'"_s, u"/Users/dj/set.nml"_s},
        {u"\"'\"/Users/dj/set.nml'\"\""_s, u"/Users/dj/set.nml"_s},
        {u"/Users/dj/My\\ Sets/a\\ b.nml"_s, u"/Users/dj/My Sets/a b.nml"_s},
        {u"/Users/dj/it's.nml"_s, u"/Users/dj/it's.nml"_s},  // quotes inside stay
        {u"\"\""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_input_path(c.raw), c.path) << c.raw.toStdString();
    }
}

TEST(InputPath, a_dropped_path_loses_its_braces_then_is_cleaned)
{
    // The blanks around the braces have to go first, or the second case would not be seen as a
    // pair.
    const struct {
        QString data;
        QString path;
    } cases[] = {
        {u"{/Users/dj/My Sets/history_2024y05m17d_23h41m07s.nml}"_s,
         u"/Users/dj/My Sets/history_2024y05m17d_23h41m07s.nml"_s},
        {u"  {/a b.nml}\n"_s, u"/a b.nml"_s},
        {u"'/Users/dj/My Sets/set.nml'"_s, u"/Users/dj/My Sets/set.nml"_s},
        {u"/Users/dj/My\\ Sets/set.nml"_s, u"/Users/dj/My Sets/set.nml"_s},
        {u"{/a.nml"_s, u"{/a.nml"_s},  // only a pair is removed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dropped_text_path(c.data), c.path) << c.data.toStdString();
    }
}

TEST(InputPath, playlists_are_known_by_their_ending_in_any_case)
{
    EXPECT_TRUE(is_nml_path(u"/x/HISTORY.NML"_s));
    EXPECT_TRUE(is_nml_path(u"/x/history.Nml"_s));
    EXPECT_FALSE(is_nml_path(u"/x/history.nml.txt"_s));
    // The dot is part of the ending: a file named just "nml" is no playlist.
    EXPECT_FALSE(is_nml_path(u"/x/nml"_s));
}

}  // namespace
}  // namespace km::nml
