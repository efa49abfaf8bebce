#pragma once

#include "nml/playlist_stats.h"

#include <QString>

#include <optional>

namespace km::nml {

/// The two labels of the time row while the estimate is on.
struct EndEstimate {
    QString end_label;    ///< "↘HH:MM  HhMMm", "↘HH:MM +1d  HhMMm" past midnights: the
                          ///< mockup's end, the days it passes, and its length
    QString start_label;  ///< "↗HH:MM": the mockup's start
};

/// A time of day as "HH:MM", hours with at least two digits. Pure.
QString clock_text(int seconds_of_day);

/// Where a mockup of `track_count` tracks would start and end, with the nudges given as
/// whole minutes in text (empty counts as 0), as generate makes it: a mockup cut short ends
/// with the last track it keeps (moved by the end nudge), tracks beyond the playlist's own
/// entries add the mean length each, otherwise the set ends with its last track. Its length
/// and the midnights it passes are counted, never wrapped at a day. Nothing when the estimate
/// is off (no mean length) or a nudge is not a whole number. Pure; any thread.
std::optional<EndEstimate> end_estimate(const PlaylistStats& stats, const QString& start_nudge_m,
                                        const QString& end_nudge_m, int track_count);

}  // namespace km::nml
