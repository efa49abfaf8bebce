#pragma once

#include <QRegularExpression>
#include <QString>

namespace km::names {

/// One bracketed edition tag such as "(Radio Edit)", "[Remastered 2011]" or "(1998)";
/// the two brackets are matched independently. Case-insensitive; read-only.
extern const QRegularExpression BLOAT_PATTERNS;

/// One bracketed featured-artist tag such as "(feat. Night Choir)" or "[ft Someone]", ending
/// at the first closing bracket of either kind. Case-insensitive; read-only. The pattern
/// engine needs time that grows with the square of a crafted name's length to find every
/// match; remove_feat_tags gives the same result in linear time.
extern const QRegularExpression FEAT_PATTERN;

/// Removes every match of FEAT_PATTERN, scanning from the left, exactly as replacing them
/// with the pattern would, in time linear in the text's length. Pure.
QString remove_feat_tags(const QString& text);

/// Turns a track name as read from a playlist into a plain "Artist - Title" that can also
/// serve as a file name: removes one leading track number and leading separators, turns
/// underscores into spaces, removes edition and featured-artist tags, turns the characters
/// that cannot stand in a file name into "-", merges runs of "-" and of spaces, and trims.
/// XML references such as "&amp;" are left as they are. Pure; never fails; may give "".
QString sanitize_track_name(const QString& name);

}  // namespace km::names
