/*
 * Moves the start times written in a history's text, and works out the end time that goes into a
 * file name. Moving gathers its edits against the unchanged text, for start times and for the
 * dates of entries that cross midnight, and makes them together, so no position goes stale. Naming
 * takes the last start and last duration from SectionTimes, which parses the section on first use
 * and keeps the result for later calls. get_shutdown_offset measures the gap between the last
 * track's end and the clock in a name, and stamp_end_time adds such a gap to the end it computes.
 */
#include "nml/time_nudges.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/text_rules.h"
#include "nml/file_names.h"
#include "nml/packed_dates.h"
#include "nml/playlists_section.h"
#include "nml/tag_attributes.h"
#include "nml/text_edits.h"
#include "nml/utf8_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

QString two_digits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

QString nudge_minutes(int nudge_secs)
{
    // Minutes round down, as the window's whole-minute nudges always divide evenly.
    const auto minutes = static_cast<qint64>(std::floor(nudge_secs / 60.0));
    // The plus is added by hand because QString::number writes just the minus: 120 gives "+2min"
    // and -90 gives "-2min".
    return (nudge_secs > 0 ? u"+"_s : QString()) + QString::number(minutes) + u"min"_s;
}

// The edit that moves by `days` the STARTDATE of the tag in which a STARTTIME value starts at
// `time_at`; nothing when that tag has no STARTDATE that names a day.
std::optional<TextEdit> date_moved(QByteArrayView content, qsizetype time_at, qint64 days)
{
    // The nearest "<" before the value is taken as the start of its tag. The check on
    // attributes.end below confirms that the tag has not closed before the value.
    const qsizetype tag = content.first(time_at).lastIndexOf('<');
    if (tag < 0) {
        return std::nullopt;
    }
    qsizetype name_end = tag + 1;
    while (name_end < time_at && content[name_end] != ' ' && content[name_end] != '>') {
        ++name_end;
    }
    const TagAttributes attributes = read_tag_attributes(content, name_end);
    const TagAttribute* date = attributes.find("STARTDATE");
    if (!date || attributes.end <= time_at) {
        return std::nullopt;
    }
    QByteArray moved = shift_packed_date(date->value, days);
    // An unchanged date needs no edit, so the caller gets nothing.
    if (moved == date->value) {
        return std::nullopt;
    }
    return TextEdit{date->value_start, date->value_start + date->value.size(), std::move(moved)};
}

// "history_2024y05m17d_" moved by `days`; as it was when its numbers name no calendar day.
QString date_part_moved(const QString& date_part, qint64 days)
{
    static const QRegularExpression numbers =
        unicode_regex(u"^history_(\\d{4})y(\\d{2})m(\\d{2})d_$"_s);
    const QRegularExpressionMatch match = numbers.match(date_part);
    if (!match.hasMatch()) {
        return date_part;
    }
    // QDate carries the move over month and year ends: 2024y12m31d plus one day gives 2025y01m01d.
    // Numbers such as month 13 make an invalid date, which stays invalid after addDays and is
    // caught below.
    const QDate moved =
        QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
            .addDays(days);
    // The year is written without padding, so just years of four digits keep the name in the form
    // the pattern above accepts.
    if (!moved.isValid() || moved.year() < 1000 || moved.year() > 9999) {
        return date_part;
    }
    return u"history_"_s + QString::number(moved.year()) + u'y' + two_digits(moved.month()) + u'm' +
           two_digits(moved.day()) + u"d_"_s;
}

}  // namespace

int get_shutdown_offset(const QString& nml_name, const QString& content)
{
    return get_shutdown_offset(nml_name, QByteArrayView(content.toUtf8()));
}

// Two optionals are nested here. The outer one tells whether the section has been read, the inner
// one whether it held both starts and durations. When durations_in throws, the outer one stays
// empty, so the next call parses again and throws again.
const std::optional<SectionTimes::Values>& SectionTimes::values() const
{
    if (!m_values) {
        const std::optional<TextRange> range = find_playlists_section(m_content);
        if (!range) {
            // Records "read, nothing found", so a text without a section is searched just once.
            m_values.emplace();
        } else {
            const QByteArrayView section =
                m_content.sliced(range->start, range->end - range->start);
            QList<int> starts = start_times_in(section);
            QList<double> durations = durations_in(section);  // may throw: nothing is kept
            m_values.emplace();
            if (!starts.isEmpty() && !durations.isEmpty()) {
                m_values->emplace(Values{std::move(starts), std::move(durations)});
            }
        }
    }
    return *m_values;
}

int get_shutdown_offset(const QString& nml_name, QByteArrayView content)
{
    return get_shutdown_offset(nml_name, SectionTimes(content));
}

// Gives the seconds from the end of the last track to the clock in the name. Clock 84610, last
// start 84000 and length 300 give 310. A name without a stamp, or a section without both starts
// and durations, gives 0. An unreadable duration throws out of here, unlike in stamp_end_time,
// which catches it.
int get_shutdown_offset(const QString& nml_name, const SectionTimes& section_times)
{
    const QRegularExpressionMatch stamp = stamp_clock_pattern().match(nml_name);
    if (!stamp.hasMatch()) {
        return 0;
    }
    // Two digits each, as written: "99" minutes are not checked, only counted.
    const auto field = [&stamp](int group) { return *digits_value(stamp.capturedView(group)); };
    const qint64 shutdown = field(1) * 3600 + field(2) * 60 + field(3);
    const std::optional<SectionTimes::Values>& times = section_times.values();
    if (!times) {
        return 0;
    }
    const int input_end =
        seconds_of_day(static_cast<qint64>(times->starts.last() + times->durations.last()));
    // The clock may stand just after midnight with the last track ending before it: 60 - 86300 is
    // -86240, which wraps to 160. The result is therefore never negative, and a gap of a day or
    // more loses its whole days.
    return seconds_of_day(shutdown - input_end);
}

std::optional<int> nudge_seconds(QStringView minutes)
{
    const std::optional<qint64> value = parse_whole_number(minutes);
    // The limit is checked before multiplying, so the product fits an int: up to 35791394 minutes
    // are accepted in either direction.
    constexpr qint64 reach = std::numeric_limits<int>::max() / 60;
    if (!value || *value > reach || *value < -reach) {
        return std::nullopt;
    }
    return static_cast<int>(*value * 60);
}

int shift_time(int start_time, qint64 shift)
{
    // The 64-bit shift makes the whole sum 64-bit, so it cannot overflow an int before the wrap:
    // 86390 moved by 20 gives 10.
    return seconds_of_day(start_time + shift);
}

// Every STARTTIME in the text moves by the start nudge, and the one at `end_index` also by the end
// nudge. The index counts the start times of the whole text from 0, not those of the playlists
// section alone. A text without start times comes back as it was, with nothing logged.
QByteArray apply_nudges(QByteArrayView content, int start_nudge_secs, int end_nudge_secs,
                        const LogFn& log, qsizetype end_index)
{
    struct Digits {
        qsizetype start, end;
    };
    QList<Digits> found;
    for_each_number(content, "STARTTIME=\"", false, [&found](qsizetype start, qsizetype end) {
        found.append({start, end});
    });
    if (found.isEmpty()) {
        return content.toByteArray();
    }

    // An index outside the list, such as a negative one, selects the last start time.
    if (end_index < 0 || end_index >= found.size()) {
        end_index = found.size() - 1;
    }
    QList<TextEdit> edits;
    QList<TextEdit> dates;
    edits.reserve(found.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        const qint64 shift = qint64(start_nudge_secs) + (i == end_index ? end_nudge_secs : 0);
        const QByteArrayView digits = content.sliced(found[i].start, found[i].end - found[i].start);
        // The sum is kept unwrapped so that the days crossed can still be told: 86390 moved by 20
        // is 86410, which is written as 10 with the date a day later.
        const qint64 moved = *utf8_digits_modulo(digits, 86400) + shift;
        // A time moved past a midnight moves its entry's date with it.
        if (const qint64 days = days_of(moved); days != 0) {
            if (std::optional<TextEdit> date = date_moved(content, found[i].start, days)) {
                dates.append(std::move(*date));
            }
        }
        edits.append({found[i].start, found[i].end, QByteArray::number(seconds_of_day(moved))});
    }
    // A tag holds one date: one that a second time in the same tag would move again, or that
    // holds a time itself (only a damaged file has either), is moved once or not at all.
    const qsizetype times_count = edits.size();  // in text order
    QSet<qsizetype> dated;
    for (const TextEdit& date : dates) {
        const auto next = std::lower_bound(
            edits.begin(), edits.begin() + times_count, date.start,
            [](const TextEdit& edit, qsizetype start) { return edit.start < start; });
        // `next` is the first time edit starting at or after the date. Since the time edits do not
        // overlap each other, just that one and the one before it can reach into the date's bytes.
        const bool meets = (next != edits.begin() + times_count && next->start < date.end) ||
                           (next != edits.begin() && std::prev(next)->end > date.start);
        if (!meets && !dated.contains(date.start)) {
            dated.insert(date.start);
            edits.append(date);
        }
    }
    // apply_edits needs its edits in text order, and the dates were added at the end.
    std::sort(edits.begin(), edits.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
    QByteArray result = apply_edits(content, edits);

    if (start_nudge_secs != 0) {
        log(QCoreApplication::translate("km::nml", "Start nudge: ") +
                nudge_minutes(start_nudge_secs),
            LogTag::ok);
    }
    if (end_nudge_secs != 0) {
        log(QCoreApplication::translate("km::nml", "End nudge: ") + nudge_minutes(end_nudge_secs),
            LogTag::ok);
    }
    return result;
}

QString apply_nudges(const QString& content, int start_nudge_secs, int end_nudge_secs,
                     const LogFn& log, qsizetype end_index)
{
    return QString::fromUtf8(apply_nudges(QByteArrayView(content.toUtf8()), start_nudge_secs,
                                          end_nudge_secs, log, end_index));
}

QString stamp_end_time(const QString& fake_prefix, const QString& content, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log)
{
    return stamp_end_time(fake_prefix, QByteArrayView(content.toUtf8()), n_tracks, actual_count,
                          shutdown_offset, log);
}

QString stamp_end_time(const QString& fake_prefix, QByteArrayView content, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log)
{
    return stamp_end_time(fake_prefix, SectionTimes(content), n_tracks, actual_count,
                          shutdown_offset, log);
}

// Puts the mockup's end time into the prefix. The section is expected to hold the start times
// after nudging, and `last_start_nudge` says how far the last one was moved, so the history's own
// end can be rebuilt for comparison. The prefix comes back unchanged when there are no times to
// count from.
QString stamp_end_time(const QString& fake_prefix, const SectionTimes& section_times, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log,
                       qint64 last_start_nudge)
{
    try {
        const std::optional<SectionTimes::Values>& times = section_times.values();
        if (!times) {
            return fake_prefix;
        }
        // Counted from the midnight before the unnudged last start, so that the days the set
        // passes can be told: the prefix's date is that of the history's own end, and moves
        // on a day for each midnight the mockup's end passes beyond it.
        const qint64 last_start = times->starts.last();
        // Takes the nudge back out: a last start of 10 after a nudge of 20 was 86390 before.
        // Adding the nudge again without wrapping shows that midnight was passed.
        const qint64 original_start = seconds_of_day(last_start - last_start_nudge);
        const auto last_duration = static_cast<qint64>(times->durations.last());
        // Asking for fewer tracks than there are adds nothing, and the count never goes negative.
        const qint64 extra = std::max<qint64>(qint64(n_tracks) - actual_count, 0);
        const qint64 average = whole_average(times->durations);
        const qint64 history_end = original_start + last_duration + shutdown_offset;
        qint64 added = last_duration;
        qint64 mockup_end = 0;
        qint64 days = 0;
        int end = 0;
        // Each extra track starts one average after the one before, and the last of them also
        // plays for an average: 2 extra tracks at 200 seconds add 600. Without extra tracks
        // `added` remains the last track's own length.
        if ((extra > 0 && __builtin_mul_overflow(extra + 1, average, &added)) ||
            __builtin_add_overflow(original_start + last_start_nudge + shutdown_offset, added,
                                   &mockup_end)) {
            // Any count may be asked for and a damaged file may hold any length: past 64 bits
            // the time is still taken modulo a day, and the date is left as it is.
            const qint64 step =
                extra > 0 ? seconds_of_day(seconds_of_day(extra + 1) * seconds_of_day(average))
                          : seconds_of_day(last_duration);
            end = seconds_of_day(original_start + last_start_nudge + step + shutdown_offset);
        } else {
            // The shutdown gap is in both ends, so just the nudge and the extra tracks can make
            // them differ. A start of 86000 with length 300 and no gap ends at 86300. Nudged by
            // 200 it ends at 86500, one day on, and is written as 00h01m40s.
            days = days_of(mockup_end) - days_of(history_end);
            end = seconds_of_day(mockup_end);
        }
        const QString time_part = two_digits(end / 3600) + u'h' + two_digits(end % 3600 / 60) +
                                  u'm' + two_digits(end % 60) + u's';

        QString result;
        qsizetype copied = 0;
        // Every match in the prefix is rewritten: its first group is kept or moved by the days,
        // and the rest of the match gives way to the new time. The text between matches is copied
        // as it stands.
        for (auto it = stamp_date_part_pattern().globalMatch(fake_prefix); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(fake_prefix).sliced(copied, match.capturedStart() - copied);
            result += days == 0 ? match.captured(1) : date_part_moved(match.captured(1), days);
            result += time_part;
            copied = match.capturedEnd();
        }
        result += QStringView(fake_prefix).sliced(copied);
        return result;
    } catch (const std::exception& error) {
        log(QCoreApplication::translate("km::nml", "end time calc error: ") + error_text(error),
            LogTag::warn);
        // Failing to work out the time costs just the new stamp: the caller gets a warning in the
        // log and the prefix it passed in.
        return fake_prefix;
    }
}

}  // namespace km::nml
