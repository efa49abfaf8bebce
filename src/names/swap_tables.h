/*
 * Supplies the constant tables behind the rule-based fake names. swap_rule_name cuts a name at its
 * first " - " and looks up the left part among the artists and the rest among the titles, so a
 * name without that separator meets the artist table alone. One rule at most applies per part,
 * which makes the order of entries matter where two texts could both occur. The version tags serve
 * two sides: the generators append one after a space, and RealNames strips the same tags before
 * comparing, so both must keep reading this one list.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace km::names {

/// A known text and the parody that takes its place.
struct SwapRule {
    // Found as a plain substring with case ignored, not as a whole word: "Jet" also hits "Jethro
    // Tull", giving "Propellerhro tull" before title-casing. Must not be empty, since an empty
    // text occurs in every name.
    QStringView real;
    // Replaces every occurrence of the real text in that part, and later rules do not see the
    // result: "Queen - Gloria" becomes "Kings - Goran".
    QStringView parody;
};

/// Artists and their parodies, tried in order; the first whose text occurs in an artist wins.
inline constexpr std::array<SwapRule, 29> ARTIST_SWAPS{{
    {u"Queen", u"Kings"},
    {u"The Killers", u"The Survivors"},
    {u"Metallica", u"Plastica"},
    {u"AC/DC", u"DC/AC"},
    {u"Blur", u"Clear"},
    {u"Pulp", u"Juice"},
    {u"Cake", u"Pie"},
    {u"Jet", u"Propeller"},
    {u"Radiohead", u"Radiobody"},
    {u"Coldplay", u"Warmplay"},
    {u"Oasis", u"Mirage"},
    {u"Bruce Springsteen", u"Bruce Springclean"},
    {u"Blondie", u"Brunettie"},
    {u"The Doors", u"The Windows"},
    {u"The Strokes", u"The Pokes"},
    {u"Franz Ferdinand", u"Frank Fernandez"},
    {u"Two Door Cinema Club", u"Three Window Bowling Club"},
    {u"Empire Of The Sun", u"Colony Of The Moon"},
    {u"The Cardigans", u"The Jumpers"},
    {u"Mumford", u"Dadford"},
    {u"Kylie Minogue", u"Kylie Minigolf"},
    {u"Donna Summer", u"Donna Simmer"},
    {u"Dino Merlin", u"Dino Marlin"},
    {u"Revivalists", u"Survivalists"},
    {u"Pointer Sisters", u"Pointer Brothers"},
    {u"David Guetta", u"David Getaway"},
    {u"Oliver Dragojević", u"Oliver Dragonević"},
    {u"Parni Valjak", u"Parni Vagon"},
    {u"PSIHOMODO POP", u"PSIHOMODO STOP"},
}};

/// Titles and their parodies, tried in order; the first whose text occurs in a title wins.
inline constexpr std::array<SwapRule, 25> TITLE_SWAPS{{
    {u"Bohemian Rhapsody", u"Bohemian Tragedy"},
    {u"Somebody Told Me", u"Nobody Told Me"},
    {u"Family Affair", u"Family Disaster"},
    {u"Pink Skies", u"Grey Skies"},
    {u"Tipsy", u"Sober"},
    {u"The Cave", u"The Shed"},
    {u"Dakota", u"Montana"},
    {u"What You Know", u"What You Forgot"},
    {u"We Are the People", u"We Are the Furniture"},
    {u"The Good Life", u"The Mediocre Life"},
    {u"Disco 2000", u"Disco 1987"},
    {u"Just The Way You Are", u"Just The Way You Were"},
    {u"Girls and Boys", u"Girls and Girls"},
    {u"Young Folks", u"Old Folks"},
    {u"I Will Survive", u"I Will Thrive"},
    {u"Take Me Out", u"Take Me In"},
    {u"My Favourite Game", u"My Least Favourite Game"},
    {u"Are You Gonna Be My Girl", u"Are You Gonna Be My Accountant"},
    {u"Whiskey In The Jar", u"Mineral Water In The Jar"},
    {u"Fortunate Son", u"Unfortunate Son"},
    {u"It's Raining Men", u"It Is Slightly Damp Outside"},
    {u"I'm So Excited", u"I Am Mildly Interested"},
    {u"Gloria", u"Goran"},
    {u"Wish I Knew You", u"Wish I Forgot You"},
    {u"Frida", u"Franka"},
}};

/// Invented version tags; none is an edition tag that cleaning would remove.
inline constexpr std::array<QStringView, 16> FAKE_VERSION_TAGS{
    u"[Version Demo]",  u"[Version Original]",  u"[Version Acoustic]",       u"[Version Club]",
    u"[Version Radio]", u"[Version Extended]",  u"[Version Unplugged]",      u"[Version Remix]",
    u"[Version Live]",  u"[Version Alternate]", u"[Version Director's Cut]", u"[Version Rough]",
    u"[Version Final]", u"[Version Beta]",      u"[Version Rehearsal]",      u"[Version Deluxe]",
};

}  // namespace km::names
