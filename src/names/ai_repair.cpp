/*
 * Repairs fake names that came back doubled or with the artist hardly changed.
 * fix_unchanged_artists walks the fake and real names side by side, asks too_sim whether the two
 * artists are too close, and if so lets smart_fix alter the fake one while the title stays.
 * smart_fix tries its rules from the most specific to a catch-all suffix. split_keep_second works
 * on a single name and is not called by the others.
 */
#include "names/ai_repair.h"

#include "base/code_points.h"
#include "base/random.h"
#include "base/text_rules.h"

#include <QChar>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

// The spaces are part of it, so a hyphen inside a name does not split it.
const QString SEPARATOR = u" - "_s;

// Title case is a class of its own: the single character "ǅ" is neither upper nor lower case.
bool is_cased(char32_t c)
{
    return QChar::isUpper(c) || QChar::isLower(c) || QChar::isTitleCase(c);
}

// Short names in capitals are likely initials ("ABBA", "AC/DC"); shifting every character
// keeps them looking like initials.
bool is_short_capitals(QStringView artist)
{
    constexpr qsizetype max_length = 5;
    const QList<char32_t> characters = code_points(artist);
    if (characters.size() > max_length) {
        return false;
    }
    // Stays false for empty text and for digits alone, such as "311", which then fall to the later
    // rules of smart_fix. "U2" qualifies through its U and becomes "V3".
    bool any_cased = false;
    for (const char32_t c : characters) {
        if (QChar::isLower(c)) {
            return false;
        }
        any_cased = any_cased || is_cased(c);
    }
    return any_cased;
}

// Only "Z" wraps. Other characters simply step on, punctuation included: "AC/DC" becomes "BD0ED",
// as "0" follows "/".
char32_t next_character(char32_t c)
{
    constexpr char32_t last_code_point = 0x10FFFF;
    constexpr char32_t first_surrogate = 0xD800;
    constexpr char32_t after_surrogates = 0xE000;
    if (c == U'Z') {
        return U'A';
    }
    if (c == last_code_point) {
        return c;
    }
    const char32_t next = c + 1;
    if (next >= first_surrogate && next < after_surrogates) {
        return after_surrogates;
    }
    return next;
}

QString shift_characters(QStringView artist)
{
    QString shifted;
    shifted.reserve(artist.size());
    for (const char32_t c : code_points(artist)) {
        append_code_point(shifted, next_character(c));
    }
    return shifted;
}

std::optional<QChar> consonant_partner(QChar c)
{
    // Each half holds 14 letters, an even number, so the parity rule below holds for capitals too:
    // "d" at 2 gives "t" at 3, and "T" at 17 gives "D" at 16.
    static const QString pairs = u"bpdtgkfvszmnrlBPDTGKFVSZMNRL"_s;
    const qsizetype at = pairs.indexOf(c);
    if (at < 0) {
        return std::nullopt;
    }
    // Partners sit side by side: even positions pair with the next, odd with the previous.
    return pairs[at % 2 == 0 ? at + 1 : at - 1];
}

// Expects an ASCII vowel. That vowel is taken out of the choices, so the result always differs
// from it.
QChar other_vowel(QChar vowel)
{
    static const QList<QChar> vowels = {u'a', u'e', u'i', u'o', u'u'};
    QList<QChar> others = vowels;
    others.removeOne(vowel.toLower());
    const QChar chosen = random_choice(others);
    return vowel.isUpper() ? chosen.toUpper() : chosen;
}

}  // namespace

QString split_keep_second(const QString& name)
{
    const QStringList pieces = name.split(SEPARATOR);
    if (pieces.size() < 4) {
        return name;
    }
    // "A - B - C - D" has 4 pieces and keeps those from index 2, "C - D"; with 5 pieces the last 3
    // stay.
    return pieces.sliced(pieces.size() / 2).join(SEPARATOR);
}

QStringList fix_unchanged_artists(const QStringList& fake_names, const QStringList& real_names)
{
    const qsizetype count = std::min(fake_names.size(), real_names.size());
    QStringList fixed;
    fixed.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString& fake = fake_names[i];
        const qsizetype fake_split = fake.indexOf(SEPARATOR);
        const qsizetype real_split = real_names[i].indexOf(SEPARATOR);
        if (fake_split < 0 || real_split < 0) {
            fixed.append(fake);
            continue;
        }
        const QString fake_artist = fake.first(fake_split);
        if (!too_sim(fake_artist, real_names[i].first(real_split))) {
            fixed.append(fake);
            continue;
        }
        // The slice starts at the separator, so the title follows untouched: "ABBA - Watergate"
        // for the real "ABBA - Waterloo" becomes "BCCB - Watergate".
        fixed.append(smart_fix(fake_artist) + fake.sliced(fake_split));
    }
    return fixed;
}

bool too_sim(const QString& fake_artist, const QString& real_artist)
{
    constexpr qsizetype min_shared_word = 4;
    const QString fake = fake_artist.trimmed().toLower();
    const QString real = real_artist.trimmed().toLower();
    if (fake == real) {
        return true;
    }
    const QStringList fake_words = split_words(fake);
    const QStringList real_words = split_words(real);
    const QString fake_first = fake_words.isEmpty() ? QString() : fake_words.first();
    const QString real_first = real_words.isEmpty() ? QString() : real_words.first();
    // The minimum length keeps short openers from counting: two artists that share only "the", 3
    // characters, are not too close, while a shared "david", 5, is enough.
    return fake_first == real_first && code_point_count(fake_first) >= min_shared_word;
}

QString smart_fix(const QString& artist)
{
    const QString trimmed = artist.trimmed();
    if (is_short_capitals(trimmed)) {
        return shift_characters(trimmed);
    }
    QStringList words = split_words(trimmed);
    if (words.isEmpty()) {
        // Blank, also when only by the patterns' white space: they count U+180E, trimming not.
        return QString();
    }
    QString& first = words.first();
    static const QString vowels = u"aeiouAEIOU"_s;
    // The reference changes the word inside the list, so the join picks it up. Only the first
    // vowel is altered.
    for (QChar& c : first) {
        if (vowels.contains(c)) {
            c = other_vowel(c);
            return words.join(u' ');
        }
    }
    // Reached only when the first word has no ASCII vowel: "Sly Stone" becomes "Zly Stone".
    for (QChar& c : first) {
        if (const std::optional<QChar> partner = consonant_partner(c)) {
            c = *partner;
            return words.join(u' ');
        }
    }
    // Left for first words with neither kind of letter, such as "50 Cent". The suffix goes behind
    // the whole artist, giving for example "50 Centson".
    static const QStringList suffixes = {u"son"_s, u"ski"_s, u"ini"_s, u"ov"_s,
                                         u"az"_s,  u"ey"_s,  u"o"_s};
    return trimmed + random_choice(suffixes);
}

}  // namespace km::names
