#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace km::names {

/// The swap rules alone: the name with the first matching artist and title rules' parodies
/// in place, title-cased, or nothing when no rule touches it. Pure; never fails.
std::optional<QString> swap_rule_name(const QString& name);

/// A fake name for one cleaned track name by the swap rules: the first artist rule and the
/// first title rule whose text occurs in the name (letter case ignored) put their parody in
/// its place, and the result is title-cased. A name no rule touches takes the first name of
/// `fallback_pool` not yet in `used` (adding it there), or else gets " (alt)" appended.
/// `used` belongs to the caller and spans one run. Draws nothing at random; never fails.
QString auto_fake_name(const QString& name, const QStringList* fallback_pool = nullptr,
                       QSet<QString>* used = nullptr);

/// Pairs the names' artists and titles anew by two independent shuffles; about a third of
/// the results get an invented version tag. Each result is cleaned. Same length as
/// `tracks`. Uses the shared random generator: one job's thread at a time. Never fails.
QStringList shuffle_mix(const QStringList& tracks);

/// Draws names one at a time as shuffle_mix makes each: an artist and a title of `tracks`
/// drawn at random, an invented version tag about a third of the time, cleaned. `tracks` is
/// not empty; they are split once, so that many draws over a long set stay cheap. Uses the
/// shared random generator. Never fails.
std::function<QString()> name_mixer(const QStringList& tracks);

/// Shuffles the words (two or more characters) of one name and cuts them into a new artist
/// and title, with an invented version tag a quarter of the time; a name with fewer than
/// two such words comes back cleaned. Uses the shared random generator: one job's thread at
/// a time. Never fails.
QString word_scramble_track(const QString& name);

/// The boosters over a finished list: the cross-track mix when `post_cross`, then the word
/// scramble of each name when `post_scramble`. Returns a new list of the same length; uses
/// the shared random generator like the two above. Never fails.
QStringList apply_chaos(const QStringList& fake_names, bool post_cross, bool post_scramble);

}  // namespace km::names
