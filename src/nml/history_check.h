#pragma once

#include <QString>

#include <optional>

namespace km::nml {

/// What makes a history playlist's text unfit to become a mockup, in a DJ's words (to follow
/// the file's name), or nothing when it is whole. A text with entries is unfit when its
/// playlist or playlists section does not close after the last entry (a file cut short),
/// when its playlists section holds more than one playlist (a whole collection), or when
/// not every entry of the playlist names a track file. A text without entries is no
/// concern here. Pure; linear in the text; any thread.
std::optional<QString> history_problem(const QString& content);

}  // namespace km::nml
