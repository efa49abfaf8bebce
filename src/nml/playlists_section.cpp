#include "nml/playlists_section.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/text_rules.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

// Longer than any set could last; a larger value can only come from a damaged file, and
// would overflow the sums of times.
constexpr double MAX_DURATION_SECONDS = 1e12;

}  // namespace

std::optional<TextRange> find_playlists_section(QStringView content)
{
    // The same stretch as the greedy pattern "<PLAYLISTS>.*</PLAYLISTS>" across lines,
    // found in linear time whatever the text holds.
    constexpr QStringView open_tag = u"<PLAYLISTS>";
    constexpr QStringView close_tag = u"</PLAYLISTS>";
    const qsizetype start = content.indexOf(open_tag);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype close = content.lastIndexOf(close_tag);
    if (close < start + open_tag.size()) {
        return std::nullopt;
    }
    return TextRange{start, close + close_tag.size()};
}

QList<int> start_times_in(QStringView text)
{
    static const QRegularExpression start_time = unicode_regex(uR"~(STARTTIME="(\d+)")~"_s);
    QList<int> times;
    for (auto it = global_match_view(start_time, text); it.hasNext();) {
        times.append(static_cast<int>(*digits_modulo(it.next().capturedView(1), SECONDS_PER_DAY)));
    }
    return times;
}

QList<double> durations_in(QStringView text)
{
    static const QRegularExpression duration = unicode_regex(uR"~(DURATION="([\d.]+)")~"_s);
    QList<double> durations;
    for (auto it = global_match_view(duration, text); it.hasNext();) {
        const QStringView digits = it.next().capturedView(1);
        const std::optional<double> value = decimal_value(digits);
        // A damaged file may hold a value of any length; the message shows its start.
        const QString written = code_point_count(digits) > 40
                                    ? left_code_points(digits, 40) + u"…"_s
                                    : digits.toString();
        if (!value) {
            throw Error(u"the playlist has a track length that is not a number: DURATION=\"%1\""_s
                            .arg(written));
        }
        if (*value > MAX_DURATION_SECONDS) {
            throw Error(u"the playlist has a track length too large to be real: DURATION=\"%1\""_s
                            .arg(written));
        }
        durations.append(*value);
    }
    return durations;
}

qint64 whole_average(const QList<double>& durations)
{
    double sum = 0;
    for (const double duration : durations) {
        sum += duration;
    }
    return static_cast<qint64>(sum / static_cast<double>(durations.size()));
}

int seconds_of_day(qint64 seconds)
{
    return static_cast<int>(((seconds % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY);
}

}  // namespace km::nml
