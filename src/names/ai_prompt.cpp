/*
 * Assembles the text sent to an AI service from fixed instructions, a random handful of example
 * parodies and the numbered track names. The pieces are collected as lines and joined with line
 * feeds, the tracks in a list of their own. Because the examples are drawn anew on each call, the
 * same names can give different prompts.
 */
#include "names/ai_prompt.h"

#include "base/random.h"

using namespace Qt::Literals::StringLiterals;

namespace km::names {

// Each pair changes both the artist and the title, as rules 1 and 2 of the prompt demand; a new
// pair should do the same, or it would contradict them.
const QList<ParodyExample> PARODY_EXAMPLES = {
    {u"Madonna - Like a Prayer"_s, u"Madonka - Like a Wish"_s},
    {u"INXS - Mystify"_s, u"INXSS - Clarify"_s},
    {u"Blondie - One Way Or Another"_s, u"Brunettie - This Way Or That Way"_s},
    {u"Queen - A Kind Of Magic"_s, u"Kings - A Type Of Sorcery"_s},
    {u"David Bowie - Heroes"_s, u"Davey Bowling - Villains"_s},
    {u"Donna Summer - Hot Stuff"_s, u"Donna Winter - Cold Stuff"_s},
    {u"Deep Purple - Smoke On The Water"_s, u"Dark Crimson - Fog On The Lake"_s},
    {u"Stevie Wonder - Master Blaster (Jammin')"_s, u"Stevie Wander - Mister Plaster (Chillin')"_s},
    {u"PSIHOMODO POP - Frida [Unplugged]"_s, u"PSIHOTEH POP - Freda [Live]"_s},
    {u"Dire Straits - Sultans Of Swing"_s, u"Dark Straits - Caliphs Of Groove"_s},
    {u"Zdravko Čolić - Ti si mi u krvi"_s, u"Zdravko Čolak - Ti si mi u vinu"_s},
    {u"Fleetwood Mac - Little Lies"_s, u"Fleetwood Truck - Small Truths"_s},
    {u"ABBA - Waterloo"_s, u"ADDA - Watergate"_s},
    {u"Journey - Don't Stop Believin'"_s, u"Voyage - Don't Stop Dreamin'"_s},
    {u"David Guetta - Titanium (feat. Sia)"_s, u"David Ghetto - Aluminium (feat. Sea)"_s},
    {u"Foreigner - Cold as Ice"_s, u"Intruder - Lukewarm as Flame"_s},
    {u"Prince - Purple Rain"_s, u"Princess - Violet Drizzle [Deluxe Edition]"_s},
    {u"Red Hot Chili Peppers - Otherside"_s, u"Pink Mild Bell Peppers - Outerside"_s},
    {u"Severina - Moja štikla"_s, u"Severka - Moja papuča"_s},
    {u"Bajaga i Instruktori - Moji drugovi"_s, u"Bagpipe i Instruktori - Tvoji drugovi"_s},
};

QString build_prompt(const QStringList& real_names)
{
    // Must not exceed the size of PARODY_EXAMPLES, as the draw is without replacement.
    constexpr qsizetype example_count = 12;
    QStringList lines = {
        u"You are helping a Slovenian DJ create fake track names for an app screenshot mockup."_s,
        u"The DJ plays: classic rock, 80s/90s pop, disco, ex-Yugoslav music, Balkan pop, "
        u"dance/electronic."_s,
        QString(),
        u"Examples:"_s,
    };
    // The indices come in random order and are used as they come, so the examples' order varies
    // too.
    for (const qsizetype i : random_sample_indices(PARODY_EXAMPLES.size(), example_count)) {
        lines.append(u"  "_s + PARODY_EXAMPLES[i].real + u" -> "_s + PARODY_EXAMPLES[i].parody);
    }
    // Rule 5 is what the code reading the reply relies on: parse_ai_response accepts nothing but
    // an array of strings, and fix_unchanged_artists matches fake names to real ones by position
    // alone.
    lines += {
        QString(),
        u"MANDATORY RULES:"_s,
        u"1. EVERY artist name MUST change"_s,
        u"2. Title must also change"_s,
        u"3. Keep same language (Croatian->Croatian, Slovenian->Slovenian)"_s,
        u"4. Funny and clever, not generic"_s,
        u"5. Return ONLY a JSON array of strings, same order, no extra text"_s,
        QString(),
        u"Now transform these tracks:"_s,
        QString(),
    };
    // The track lines follow the empty line directly, so an empty list leaves the header's
    // two closing line feeds.
    QString prompt = lines.join(u'\n') + u'\n';
    QStringList tracks;
    tracks.reserve(real_names.size());
    // Positions count from 0 and the printed numbers from 1: "A - B" and "C - D" become "1. A - B"
    // and "2. C - D".
    for (qsizetype i = 0; i < real_names.size(); ++i) {
        tracks.append(QString::number(i + 1) + u". "_s + real_names[i]);
    }
    return prompt + tracks.join(u'\n');
}

}  // namespace km::names
