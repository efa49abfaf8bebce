#include "nml/time_nudges.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/text_rules.h"
#include "nml/file_names.h"
#include "nml/playlists_section.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

struct SectionTimes {
    QList<int> starts;
    QList<double> durations;
};

// The start times and durations of the playlists section; nothing when there is no section
// or either list is empty. Throws for a duration that is not a number.
std::optional<SectionTimes> section_times(const QString& content)
{
    const std::optional<TextRange> range = find_playlists_section(content);
    if (!range) {
        return std::nullopt;
    }
    const QStringView section =
        QStringView(content).sliced(range->start, range->end - range->start);
    SectionTimes times{start_times_in(section), durations_in(section)};
    if (times.starts.isEmpty() || times.durations.isEmpty()) {
        return std::nullopt;
    }
    return times;
}

QString two_digits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

QString nudge_minutes(int nudge_secs)
{
    // Minutes round down, as the window's whole-minute nudges always divide evenly.
    const auto minutes = static_cast<qint64>(std::floor(nudge_secs / 60.0));
    return (nudge_secs > 0 ? u"+"_s : QString()) + QString::number(minutes) + u"min"_s;
}

}  // namespace

int get_shutdown_offset(const QString& nml_name, const QString& content)
{
    const QRegularExpressionMatch stamp = stamp_clock_pattern().match(nml_name);
    if (!stamp.hasMatch()) {
        return 0;
    }
    // Two digits each, as written: "99" minutes are not checked, only counted.
    const auto field = [&stamp](int group) { return *digits_value(stamp.capturedView(group)); };
    const qint64 shutdown = field(1) * 3600 + field(2) * 60 + field(3);
    const std::optional<SectionTimes> times = section_times(content);
    if (!times) {
        return 0;
    }
    const int input_end =
        seconds_of_day(static_cast<qint64>(times->starts.last() + times->durations.last()));
    return seconds_of_day(shutdown - input_end);
}

int shift_time(int start_time, qint64 shift)
{
    return seconds_of_day(start_time + shift);
}

QString apply_nudges(const QString& content, int start_nudge_secs, int end_nudge_secs,
                     const LogFn& log)
{
    static const QRegularExpression start_time = unicode_regex(uR"~(STARTTIME="(\d+)")~"_s);

    QList<QRegularExpressionMatch> matches;
    for (auto it = start_time.globalMatch(content); it.hasNext();) {
        matches.append(it.next());
    }
    if (matches.isEmpty()) {
        return content;
    }

    QString result;
    result.reserve(content.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const QRegularExpressionMatch& match = matches[i];
        const qint64 shift =
            qint64(start_nudge_secs) + (i == matches.size() - 1 ? end_nudge_secs : 0);
        const int old_time = static_cast<int>(*digits_modulo(match.capturedView(1), 86400));
        result += QStringView(content).sliced(copied, match.capturedStart() - copied);
        result += uR"~(STARTTIME=")~"_s + QString::number(shift_time(old_time, shift)) + u'"';
        copied = match.capturedEnd();
    }
    result += QStringView(content).sliced(copied);

    if (start_nudge_secs != 0) {
        log(u"Start nudge: "_s + nudge_minutes(start_nudge_secs), LogTag::ok);
    }
    if (end_nudge_secs != 0) {
        log(u"End nudge: "_s + nudge_minutes(end_nudge_secs), LogTag::ok);
    }
    return result;
}

QString stamp_end_time(const QString& fake_prefix, const QString& content, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log)
{
    try {
        const std::optional<SectionTimes> times = section_times(content);
        if (!times) {
            return fake_prefix;
        }
        const qint64 average = whole_average(times->durations);
        const qint64 last_start = times->starts.last();
        const qint64 extra = std::max<qint64>(qint64(n_tracks) - actual_count, 0);
        // Any count may be asked for and a damaged file may hold any length, so the made-up
        // entries' time is taken modulo a day before it could overflow.
        const qint64 added = seconds_of_day(seconds_of_day(extra + 1) * seconds_of_day(average));
        const int end =
            extra > 0
                ? seconds_of_day(last_start + added + shutdown_offset)
                : seconds_of_day(static_cast<qint64>(last_start + times->durations.last()) +
                                 shutdown_offset);
        const QString time_part = two_digits(end / 3600) + u'h' + two_digits(end % 3600 / 60) +
                                  u'm' + two_digits(end % 60) + u's';

        QString result;
        qsizetype copied = 0;
        for (auto it = stamp_date_part_pattern().globalMatch(fake_prefix); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(fake_prefix).sliced(copied, match.capturedStart() - copied);
            result += match.capturedView(1);
            result += time_part;
            copied = match.capturedEnd();
        }
        result += QStringView(fake_prefix).sliced(copied);
        return result;
    } catch (const std::exception& error) {
        log(u"end time calc error: "_s + error_text(error), LogTag::warn);
        return fake_prefix;
    }
}

}  // namespace km::nml
