/*
 * Estimates when a mockup starts and ends from the playlist's figures, and formats both as labels.
 * Times are seconds counted on from the midnight before the first start, so they may pass 86400,
 * or drop below 0 after a nudge. last_track walks to the last kept track, end_estimate adds nudges
 * and lengths, and only the clock texts are reduced to a time of day.
 */
#include "nml/end_estimate.h"

#include "nml/playlists_section.h"
#include "nml/time_nudges.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

// Rounds down, not toward zero: -1 and -86400 give day -1, -86401 gives -2.
qint64 floor_days(qint64 seconds)
{
    return seconds >= 0 ? seconds / SECONDS_PER_DAY : -((-seconds - 1) / SECONDS_PER_DAY) - 1;
}

// Where the track the mockup ends with starts, and how long it lasts: counted in seconds from
// the midnight before the playlist's first start, each start after an earlier one passing a
// midnight when its time of day is smaller.
std::pair<qint64, double> last_track(const PlaylistStats& stats, int track_count)
{
    const qint64 first = stats._nml_start_secs;
    if (stats._starts.isEmpty()) {
        const qint64 last = stats._last_starttime;
        return {last < first ? last + SECONDS_PER_DAY : last, stats._last_duration};
    }
    // At least one track is kept, even for a count of 0.
    const qsizetype kept = std::clamp<qsizetype>(track_count, 1, stats._starts.size());
    qint64 at = stats._starts[0] < first ? stats._starts[0] + SECONDS_PER_DAY : stats._starts[0];
    for (qsizetype i = 1; i < kept; ++i) {
        // From 23:00 to 00:30 the step is 1800 - 82800 = -81000, which becomes 5400 with a day
        // added.
        const qint64 step = stats._starts[i] - stats._starts[i - 1];
        at += step < 0 ? step + SECONDS_PER_DAY : step;
    }
    const double duration =
        kept == stats._starts.size() ? stats._last_duration : stats._durations.value(kept - 1, 0);
    return {at, duration};
}

}  // namespace

// Seconds are dropped, not rounded: 3599 gives "00:59".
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
    const std::optional<int> s = start_nudge_m.isEmpty() ? 0 : nudge_seconds(start_nudge_m);
    const std::optional<int> e = end_nudge_m.isEmpty() ? 0 : nudge_seconds(end_nudge_m);
    if (!s || !e) {
        return std::nullopt;
    }
    const qint64 extra = stats._actual_count == 0
                             ? 0
                             : std::max<qint64>(0, qint64{track_count} - stats._actual_count);
    const auto [last_start, last_duration] = last_track(stats, track_count);
    const qint64 start = qint64{stats._nml_start_secs} + *s;
    // With extra tracks the last own track counts at the mean length too: 2 extra at 300 seconds
    // give 3 * 300 = 900.
    qint64 tail = static_cast<qint64>(last_duration);
    qint64 end = 0;
    if ((extra > 0 && __builtin_mul_overflow(extra + 1, stats._avg_dur_int, &tail)) ||
        __builtin_add_overflow(last_start + *s + *e, tail, &end)) {
        // Past 64 bits only the time of day can be told.
        end = seconds_of_day(
            last_start + *s + *e +
            seconds_of_day(seconds_of_day(extra + 1) * seconds_of_day(stats._avg_dur_int)));
    }
    // An end nudged before the start shows a length of zero.
    const qint64 total = std::max<qint64>(0, end - start);
    // A start moved to -600 lies on day -1, so an end at 3600 shows "+1d".
    const qint64 days = floor_days(end) - floor_days(start);
    const QString passed = days > 0 ? u" +%1d"_s.arg(days) : QString();
    return EndEstimate{
        u"↘%1%2  %3h%4m"_s.arg(clock_text(seconds_of_day(end)), passed)
            .arg(total / 3600)
            .arg((total % 3600) / 60, 2, 10, QChar(u'0')),
        u"↗"_s + clock_text(seconds_of_day(start)),
    };
}

}  // namespace km::nml
