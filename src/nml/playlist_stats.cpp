/*
 * Collects the figures behind an end-time estimate from one playlist's text. It starts from a copy
 * of the previous figures and overwrites those the new text supplies. The first start and the
 * entry count come from the whole text, while the lists, last values and mean come from the
 * playlists section.
 */
#include "nml/playlist_stats.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/text_rules.h"
#include "nml/playlists_section.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

std::optional<int> first_start_time(QStringView content)
{
    static const QRegularExpression start_time = unicode_regex(uR"~(STARTTIME="(\d+)")~"_s);
    const QRegularExpressionMatch match = match_view(start_time, content);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The pattern matches at least one digit, so there is a value to take. The modulo keeps a
    // number of any length inside an int: 90000 becomes 3600.
    return static_cast<int>(*digits_modulo(match.capturedView(1), SECONDS_PER_DAY));
}

}  // namespace

PlaylistReading read_playlist_stats(QStringView content, const PlaylistStats& previous)
{
    PlaylistReading reading{previous, first_start_time(content), std::nullopt};
    PlaylistStats& stats = reading.stats;
    stats._nml_start_secs = reading.first_start.value_or(0);

    if (const std::optional<nml::TextRange> section = nml::find_playlists_section(content)) {
        const QStringView text = content.sliced(section->start, section->end - section->start);
        try {
            // Both lists are read before any field is set. If a duration throws, the earlier lists
            // and last values stay whole and just the mean is zeroed.
            const QList<int> starts = nml::start_times_in(text);
            const QList<double> durations = nml::durations_in(text);
            if (!starts.isEmpty() && !durations.isEmpty()) {
                stats._starts = starts;
                stats._durations = durations;
                stats._last_starttime = starts.last();
                stats._last_duration = durations.last();
                double sum = 0;
                for (const double duration : durations) {
                    sum += duration;
                }
                stats._avg_duration = sum / double(durations.size());
                stats._avg_dur_int = static_cast<qint64>(stats._avg_duration);
            }
        } catch (const Error&) {
            // A length that is not a number: no estimate rather than a wrong one.
            stats._avg_duration = 0;
        }
    }

    // Counted over the whole text, so entries outside the playlists section count too. Without a
    // match the previous count stays and entry_count remains empty.
    const qsizetype entries = content.count(u"<ENTRY><PRIMARYKEY");
    if (entries > 0) {
        stats._actual_count =
            static_cast<int>(std::min<qsizetype>(entries, std::numeric_limits<int>::max()));
        reading.entry_count = stats._actual_count;
    }
    return reading;
}

}  // namespace km::nml
