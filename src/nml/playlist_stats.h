#pragma once

#include <QList>
#include <QStringView>

#include <optional>

namespace km::nml {

/// What the end estimate knows of the chosen playlist. Times are seconds of day.
struct PlaylistStats {
    int _nml_start_secs = 0;    ///< the first STARTTIME anywhere in the file
    int _last_starttime = 0;    ///< the last STARTTIME of the playlists section
    double _last_duration = 0;  ///< the last DURATION of the playlists section
    double _avg_duration = 0;   ///< mean DURATION of the section; 0 switches the estimate off
    qint64 _avg_dur_int = 0;    ///< that mean, truncated
    int _actual_count = 0;      ///< playlist entries of the file; 0 when none is known
    QList<int> _starts;         ///< every STARTTIME of the section, in order
    QList<double> _durations;   ///< every DURATION of the section, in order
};

/// What reading one playlist's text gives.
struct PlaylistReading {
    PlaylistStats stats;
    std::optional<int> first_start;  ///< the first STARTTIME anywhere, when there is one
    std::optional<int> entry_count;  ///< the number of entries, when there is at least one
};

/// Reads a playlist's text into the statistics that `previous` held: the first start always
/// (0 without one); the starts and durations, last start, last duration and mean duration of
/// the playlists section when it holds both starts and durations, else they stay; the estimate
/// switched off when a duration is not a number; the entry count when the file has entries, else it
/// stays. Pure; any thread.
PlaylistReading read_playlist_stats(QStringView content, const PlaylistStats& previous);

}  // namespace km::nml
