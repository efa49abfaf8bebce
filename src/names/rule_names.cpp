#include "names/rule_names.h"

#include "base/code_points.h"
#include "base/random.h"
#include "base/text_rules.h"
#include "names/swap_tables.h"
#include "names/track_name_cleaning.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

constexpr QStringView artist_title_separator = u" - ";

struct ArtistTitle {
    QString artist;
    QString title;  // empty when the name has no separator
};

ArtistTitle split_name(const QString& name)
{
    const qsizetype at = name.indexOf(artist_title_separator);
    if (at < 0) {
        return {name, QString()};
    }
    return {name.first(at), name.sliced(at + artist_title_separator.size())};
}

// Matching ignores case, so the text is lower-cased as a whole and the parody put in as the
// table writes it; title-casing afterwards gives every word its capital back.
template <std::size_t N>
std::optional<QString> swapped(const QString& text, const std::array<SwapRule, N>& rules)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QString lower = text.toLower();
    for (const SwapRule& rule : rules) {
        const QString real = rule.real.toString().toLower();
        if (lower.contains(real)) {
            return lower.replace(real, rule.parody.toString());
        }
    }
    return std::nullopt;
}

std::optional<QString> first_unused(const QStringList* pool, QSet<QString>* used)
{
    if (pool == nullptr || used == nullptr) {
        return std::nullopt;
    }
    for (const QString& candidate : *pool) {
        if (!used->contains(candidate)) {
            used->insert(candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

// A tag is drawn only when the real falls below `share`, so the number of draws depends on
// that first draw.
QString maybe_version_tag(double share)
{
    if (random_real() >= share) {
        return QString();
    }
    const qsizetype pick = random_between(0, qsizetype(FAKE_VERSION_TAGS.size()) - 1);
    return u' ' + FAKE_VERSION_TAGS[std::size_t(pick)].toString();
}

// The artists and titles of a list of names, in order; a name without " - " has an empty
// artist and is all title.
struct ArtistsAndTitles {
    QStringList artists;
    QStringList titles;
};

// A name without the track number a file name often starts with ("05 ", "05. ", "01 - "):
// remixed, it would show a number of the real release.
QString without_track_number(const QString& name)
{
    static const QRegularExpression number =
        unicode_regex(uR"(^\s*\d{1,3}(?:\s*[.)_-]\s*|\s+)(?=\S))"_s);
    return replace_literal(name, number, QString());
}

ArtistsAndTitles artists_and_titles(const QStringList& tracks)
{
    ArtistsAndTitles parts;
    parts.artists.reserve(tracks.size());
    parts.titles.reserve(tracks.size());
    for (const QString& track : tracks) {
        const QString text = without_track_number(track);
        if (text.contains(artist_title_separator)) {
            const ArtistTitle split = split_name(text);
            parts.artists.append(split.artist.trimmed());
            parts.titles.append(split.title.trimmed());
        } else {
            parts.artists.append(QString());
            parts.titles.append(text.trimmed());
        }
    }
    return parts;
}

// An artist and a title made into a name, with an invented version tag a third of the time.
QString mixed(const QString& artist, const QString& title)
{
    const QString tag = maybe_version_tag(0.35);
    const QString name = artist.isEmpty() ? title : artist + u" - "_s + title;
    return sanitize_track_name(name + tag);
}

}  // namespace

std::optional<QString> swap_rule_name(const QString& name)
{
    const ArtistTitle parts = split_name(name);
    const std::optional<QString> artist = swapped(parts.artist, ARTIST_SWAPS);
    const std::optional<QString> title = swapped(parts.title, TITLE_SWAPS);
    if (!artist && !title) {
        return std::nullopt;
    }
    QString result = artist.value_or(parts.artist);
    if (!parts.title.isEmpty()) {
        result += u" - "_s + title.value_or(parts.title);
    }
    return title_case(result);
}

QString auto_fake_name(const QString& name, const QStringList* fallback_pool, QSet<QString>* used)
{
    if (std::optional<QString> swapped_name = swap_rule_name(name)) {
        return *std::move(swapped_name);
    }
    if (const std::optional<QString> pool_name = first_unused(fallback_pool, used)) {
        return *pool_name;
    }
    return name + u" (alt)"_s;
}

QStringList shuffle_mix(const QStringList& tracks)
{
    ArtistsAndTitles parts = artists_and_titles(tracks);
    random_shuffle(parts.artists);
    random_shuffle(parts.titles);

    QStringList result;
    result.reserve(tracks.size());
    for (qsizetype i = 0; i < parts.artists.size(); ++i) {
        result.append(mixed(parts.artists[i], parts.titles[i]));
    }
    return result;
}

std::function<QString()> name_mixer(const QStringList& tracks)
{
    return [parts = artists_and_titles(tracks)] {
        const QString& artist = random_choice(parts.artists);
        return mixed(artist, random_choice(parts.titles));
    };
}

QString word_scramble_track(const QString& name)
{
    QString text = remove_feat_tags(without_track_number(name));
    text = replace_literal(text, bloat_patterns(), QString()).trimmed();
    const ArtistTitle parts = split_name(text);

    QStringList words;
    for (const QString& word : split_words(parts.artist) + split_words(parts.title)) {
        if (code_point_count(word) > 1) {
            words.append(word);
        }
    }
    if (words.size() < 2) {
        return sanitize_track_name(name);
    }

    random_shuffle(words);
    const qsizetype cut = random_between(1, words.size() - 1);
    const QString tag = maybe_version_tag(0.25);
    return sanitize_track_name(words.first(cut).join(u' ') + u" - "_s +
                               words.sliced(cut).join(u' ') + tag);
}

QStringList apply_chaos(const QStringList& fake_names, bool post_cross, bool post_scramble)
{
    QStringList names = fake_names;
    if (post_cross) {
        names = shuffle_mix(names);
    }
    if (post_scramble) {
        for (QString& name : names) {
            name = word_scramble_track(name);
        }
    }
    return names;
}

}  // namespace km::names
