#pragma once

#include <QRegularExpression>
#include <QString>

namespace km::names {

/// One bracketed edition tag such as "(Radio Edit)", "[Remastered 2011]" or "(1998)";
/// the two brackets are matched independently. Case-insensitive; compiled at the first call
/// (not when the program starts); any thread.
const QRegularExpression& bloat_patterns();

/// One bracketed featured-artist tag such as "(feat. Night Choir)" or "[ft Someone]", ending
/// at the first closing bracket of either kind. Case-insensitive; compiled at the first call;
/// any thread. The pattern
/// engine needs time that grows with the square of a crafted name's length to find every
/// match; remove_feat_tags gives the same result in linear time.
const QRegularExpression& feat_pattern();

/// Removes every match of feat_pattern(), scanning from the left, exactly as replacing them
/// with the pattern would, in time linear in the text's length. Pure.
QString remove_feat_tags(const QString& text);

/// Turns a track name as read from a playlist into a plain "Artist - Title" that can also
/// serve as a file name: removes one leading track number and leading separators, turns
/// underscores into spaces, removes edition and featured-artist tags, turns the characters
/// that cannot stand in a file name into "-", merges runs of "-" and of spaces, and trims.
/// XML references such as "&amp;" are left as they are. Pure; never fails; may give "".
QString sanitize_track_name(const QString& name);

}  // namespace km::names
