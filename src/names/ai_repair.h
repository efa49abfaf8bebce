#pragma once

#include <QString>
#include <QStringList>

namespace km::names {

// Repairs of an AI service's fake names. All are pure apart from the random choices of
// smart_fix (process-wide generator: job worker threads only), and none fails.

/// Undoes a doubled name: split at every " - " into n pieces; with 4 or more, keeps the
/// pieces from n / 2 (rounded down) on, joined again with " - ". Fewer pieces: unchanged.
QString split_keep_second(const QString& name);

/// One entry per position that both lists have. Where the fake and the real name both hold
/// " - " and too_sim finds the artists (the parts before the first " - ") too close, the
/// fake artist is replaced by smart_fix of it; every other entry is the fake name as it is.
QStringList fix_unchanged_artists(const QStringList& fake_names, const QStringList& real_names);

/// True when two artists are equal once trimmed and lower-cased, or when their lower-cased
/// first words are equal and at least 4 characters (code points) long.
bool too_sim(const QString& fake_artist, const QString& real_artist);

/// Alters an artist, trimmed first, by the first rule that applies:
/// - at most 5 characters (code points), at least one cased and none lower case: every
///   character moves to the next code point, "Z" wraps to "A" ("ABBA" gives "BCCB");
///   U+10FFFF has no successor and stays as it is, and a step that would land on a UTF-16
///   surrogate goes on to U+E000, so the result is always valid text;
/// - the first ASCII vowel of the first word becomes one of the other four, in the same case
///   (words then joined by single spaces);
/// - the first letter of the first word from b/p, d/t, g/k, f/v, s/z, m/n, r/l (either case)
///   becomes its partner (words then joined by single spaces);
/// - else one of "son", "ski", "ini", "ov", "az", "ey", "o" is appended.
/// An empty or all-blank artist gives "".
QString smart_fix(const QString& artist);

}  // namespace km::names
