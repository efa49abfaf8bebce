#include "nml/end_estimate.h"

#include "nml/playlists_section.h"
#include "nml/time_nudges.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

// A nudge as the job reads it, reduced modulo a day: every use of it is a time of day.
std::optional<qint64> nudge_seconds_of_day(const QString& minutes)
{
    const std::optional<int> seconds = minutes.isEmpty() ? 0 : nml::nudge_seconds(minutes);
    if (!seconds) {
        return std::nullopt;
    }
    return *seconds % SECONDS_PER_DAY;
}

}  // namespace

QString clock_text(int seconds_of_day)
{
    return u"%1:%2"_s.arg(seconds_of_day / 3600, 2, 10, QChar(u'0'))
        .arg((seconds_of_day % 3600) / 60, 2, 10, QChar(u'0'));
}

std::optional<EndEstimate> end_estimate(const PlaylistStats& stats, const QString& start_nudge_m,
                                        const QString& end_nudge_m, int track_count)
{
    if (stats._avg_duration == 0) {
        return std::nullopt;
    }
    const std::optional<qint64> s = nudge_seconds_of_day(start_nudge_m);
    const std::optional<qint64> e = nudge_seconds_of_day(end_nudge_m);
    if (!s || !e) {
        return std::nullopt;
    }
    const qint64 extra = stats._actual_count == 0
                             ? 0
                             : std::max<qint64>(0, qint64{track_count} - stats._actual_count);
    // Reduced modulo a day before multiplying: the result is a time of day all the same.
    const qint64 tail =
        extra > 0 ? ((extra + 1) % SECONDS_PER_DAY) * (stats._avg_dur_int % SECONDS_PER_DAY)
                  : static_cast<qint64>(stats._last_duration) % SECONDS_PER_DAY;
    const int end = nml::seconds_of_day(qint64{stats._last_starttime} + *s + *e + tail);
    const int start = nml::seconds_of_day(qint64{stats._nml_start_secs} + *s);
    const int total = nml::seconds_of_day(qint64{end} - start);
    return EndEstimate{
        u"↘%1  %2h%3m"_s.arg(clock_text(end))
            .arg(total / 3600)
            .arg((total % 3600) / 60, 2, 10, QChar(u'0')),
        u"↗"_s + clock_text(start),
    };
}

}  // namespace km::nml
