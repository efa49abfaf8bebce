// Nudges and end time: nudging moves every start time, and nothing else, by the nudge modulo
// a day and logs one line per nudge; the shutdown offset and the end time written into the
// fake prefix agree with the rules read plainly, whatever the text and numbers, and the end
// time step never fails.

#include "base/error.h"
#include "base/log.h"
#include "base/text_rules.h"
#include "nml/file_names.h"
#include "nml/time_nudges.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

constexpr qint64 DAY = 86400;

// A C++ remainder keeps the sign of its dividend, so a day is added before the second remainder:
// -60 stays -60, then becomes 86340. The 128-bit argument leaves room for sums of arbitrary int
// nudges.
qint64 day_second(__int128 seconds)
{
    return qint64(((seconds % DAY) + DAY) % DAY);
}

// Unicode digits read as a number modulo `modulus`.
qint64 digits_mod(QStringView digits, qint64 modulus)
{
    // Reducing at each digit keeps the value small however long the run is: "86461" modulo 86400
    // goes 8, 86, 864, 8646, then 61.
    qint64 value = 0;
    for (const char32_t c : digits.toUcs4()) {
        value = (value * 10 + QChar::digitValue(c)) % modulus;
    }
    return value;
}

// Capture 1 is the digits without their quotes, so check_nudges can swap the number and copy
// everything around it.
const QRegularExpression& start_time_pattern()
{
    static const QRegularExpression pattern = unicode_regex(uR"~(STARTTIME="(\d+)")~"_s);
    return pattern;
}

// The two lists are filled by separate passes and may differ in length. Starts are already reduced
// to a second of the day.
struct Times {
    QList<qint64> starts;
    QList<double> durations;
    bool unreadable = false;  ///< a duration that is not a number
};

// The playlists section's start times and durations; nothing without a section.
std::optional<Times> section_times(const QString& content)
{
    // The greedy match runs from the first opening tag to the last closing one, taking in whatever
    // lies between.
    static const QRegularExpression section = unicode_regex(
        uR"~(<PLAYLISTS>.*</PLAYLISTS>)~"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression duration = unicode_regex(uR"~(DURATION="([\d.]+)")~"_s);
    const QRegularExpressionMatch found = section.match(content);
    if (!found.hasMatch()) {
        return std::nullopt;
    }
    const QString text = found.captured();
    Times times;
    for (auto it = start_time_pattern().globalMatch(text); it.hasNext();) {
        times.starts.append(digits_mod(it.next().capturedView(1), DAY));
    }
    for (auto it = duration.globalMatch(text); it.hasNext();) {
        QString ascii;
        for (const char32_t c : it.next().capturedView(1).toUcs4()) {
            ascii += c == U'.' ? QChar(u'.') : QChar(u'0' + QChar::digitValue(c));
        }
        const bool one_dot_at_most = ascii.count(u'.') <= 1;
        bool ok = false;
        const double value = QLocale::c().toDouble(ascii, &ok);
        // No track lasts longer than this; larger values only come from damaged files.
        if (!one_dot_at_most || !ok || !std::isfinite(value) || value > 1e12) {
            times.unreadable = true;
        }
        // A refused value is appended too, so callers must look at `unreadable` before they use
        // the durations.
        times.durations.append(value);
    }
    return times;
}

QString two_digits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// Collects the lines that the code under test logs. The function from fn() captures `this`, so the
// Log must outlive it.
struct Log {
    QList<LogLine> lines;
    LogFn fn()
    {
        return [this](const QString& text, LogTag tag) { lines.append({text, tag}); };
    }
};

QString nudge_line(const QString& what, int nudge)
{
    // Minutes are rounded down, not toward zero: -90 gives -1 and one more off for the negative
    // remainder, so "-2min", while 90 gives "+1min".
    const qint64 minutes = nudge / 60 - (nudge % 60 < 0 ? 1 : 0);
    return what + (nudge > 0 ? u"+"_s : QString()) + QString::number(minutes) + u"min"_s;
}

// Builds the nudged text a second time by simple copying, compares it with the result of
// apply_nudges, then does the same for the log.
void check_nudges(const QString& content, int start_nudge, int end_nudge)
{
    Log log;
    const QString result = nml::apply_nudges(content, start_nudge, end_nudge, log.fn());
    QList<QRegularExpressionMatch> before;
    for (auto it = start_time_pattern().globalMatch(content); it.hasNext();) {
        before.append(it.next());
    }
    if (before.isEmpty()) {
        // With no start time there is nothing to move, and even a nonzero nudge must leave no log
        // line.
        FUZZ_CHECK(result == content && log.lines.isEmpty());
        return;
    }
    // Rebuilt plainly: every start time moved, the last one also by the end nudge.
    QString expected;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // The sum is made in 128 bits since two int nudges can overflow an int. A lone start time
        // is also the last and takes both nudges.
        const __int128 shift = __int128(start_nudge) + (i + 1 == before.size() ? end_nudge : 0);
        expected += content.sliced(copied, before[i].capturedStart(1) - copied);
        // The new number is written without padding: "007" moved by 60 becomes "67".
        expected += QString::number(day_second(digits_mod(before[i].capturedView(1), DAY) + shift));
        copied = before[i].capturedEnd(1);
    }
    expected += content.sliced(copied);
    // A start moved past a midnight moves its entry's date too; the rest is as above.
    bool past_midnight = false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const __int128 shift = __int128(start_nudge) + (i + 1 == before.size() ? end_nudge : 0);
        const __int128 moved = digits_mod(before[i].capturedView(1), DAY) + shift;
        // The start is within 0 to 86399 before the shift, so leaving that range means a midnight
        // was crossed: 100 moved by -120 gives -20.
        past_midnight = past_midnight || moved < 0 || moved >= DAY;
    }
    if (!past_midnight) {
        FUZZ_CHECK(result == expected);
    } else {
        static const QRegularExpression dates = unicode_regex(u"STARTDATE=\"\\d*\""_s);
        // Numeric dates are emptied on both sides, so their values are not compared here, but all
        // the other text must still match.
        FUZZ_CHECK(QString(result).replace(dates, u"STARTDATE=\"\""_s) ==
                   QString(expected).replace(dates, u"STARTDATE=\"\""_s));
    }

    QList<LogLine> lines;
    if (start_nudge != 0) {
        lines.append({nudge_line(u"Start nudge: "_s, start_nudge), LogTag::ok});
    }
    if (end_nudge != 0) {
        lines.append({nudge_line(u"End nudge: "_s, end_nudge), LogTag::ok});
    }
    // The counts must agree before the loop indexes both lists.
    FUZZ_CHECK(log.lines.size() == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK_SAYING(log.lines[i].text == lines[i].text && log.lines[i].tag == lines[i].tag,
                          log.lines[i].text + u" / "_s + lines[i].text);
    }
}

// The offset is the time from the last track's end to the clock in the file name, modulo a day.
void check_shutdown_offset(const QString& name, const QString& content)
{
    const QRegularExpressionMatch stamp = nml::stamp_clock_pattern().match(name);
    // Without a stamp the content is left out of account, so an unreadable duration is then no
    // reason for an error.
    const std::optional<Times> times = stamp.hasMatch() ? section_times(content) : std::nullopt;
    int offset = 0;
    try {
        offset = nml::get_shutdown_offset(name, content);
    } catch (const Error&) {
        // An error is accepted only for an unreadable duration, and the check after the try block
        // demands one in that case.
        FUZZ_CHECK(times && times->unreadable);
        return;
    }
    FUZZ_CHECK(!(times && times->unreadable));
    qint64 expected = 0;
    if (times && !times->starts.isEmpty() && !times->durations.isEmpty()) {
        const qint64 shutdown = digits_mod(stamp.capturedView(1), 100) * 3600 +
                                digits_mod(stamp.capturedView(2), 100) * 60 +
                                digits_mod(stamp.capturedView(3), 100);
        // The fraction is dropped after adding: 86000 + 500.7 gives 86500, which is second 100 of
        // the next day.
        const qint64 end =
            day_second(static_cast<qint64>(double(times->starts.last()) + times->durations.last()));
        // With that end of 100, a stamp of 00h05m00s gives 300 - 100 = 200, and 23h59m00s gives
        // 86240.
        expected = day_second(shutdown - end);
    }
    FUZZ_CHECK_SAYING(offset == expected, u"%1, expected %2"_s.arg(offset).arg(expected));
}

// Works out the end time and the date shift from the section's values, then rewrites each stamp in
// the prefix and compares the whole text.
void check_end_time(const QString& prefix, const QString& content, int n_tracks, int actual_count,
                    int shutdown_offset)
{
    Log log;
    const QString result =
        nml::stamp_end_time(prefix, content, n_tracks, actual_count, shutdown_offset, log.fn());
    const std::optional<Times> times = section_times(content);
    // Reading the values is the first step, so an unreadable one fails even when the other
    // list is empty.
    if (times && times->unreadable) {
        FUZZ_CHECK(result == prefix && log.lines.size() == 1 &&
                   log.lines.first().tag == LogTag::warn &&
                   log.lines.first().text.startsWith(u"end time calc error: "_s));
        return;
    }
    if (!times || times->starts.isEmpty() || times->durations.isEmpty()) {
        FUZZ_CHECK(result == prefix && log.lines.isEmpty());
        return;
    }
    FUZZ_CHECK(log.lines.isEmpty());

    double sum = 0;
    for (const double duration : times->durations) {
        sum += duration;
    }
    // The average is cut to whole seconds: 200.5 and 301 give 250. The return above rules out a
    // division by zero.
    const auto average = static_cast<qint64>(sum / double(times->durations.size()));
    // Widened first, as the difference of two arbitrary ints may overflow. Fewer tracks than the
    // actual count means no extra ones.
    const __int128 extra = std::max<__int128>(__int128(n_tracks) - actual_count, 0);
    const qint64 last_start = times->starts.last();
    // With extra tracks the last one also counts at the average length, hence the + 1. A last
    // start of 86000, two extra tracks, an average of 250 and no offset give 86750, so second 350,
    // or 00h05m50s.
    const qint64 end =
        extra > 0 ? day_second(last_start + (extra + 1) * average + shutdown_offset)
                  : day_second(static_cast<qint64>(double(last_start) + times->durations.last()) +
                               __int128(shutdown_offset));
    const QString time_part = two_digits(end / 3600) + u'h' + two_digits(end % 3600 / 60) + u'm' +
                              two_digits(end % 60) + u's';

    // The date moves on a day for each midnight the mockup's end passes beyond the history's
    // own end, as long as the sums fit in 64 bits.
    const __int128 history_end =
        __int128(last_start) + static_cast<qint64>(times->durations.last()) + shutdown_offset;
    // Without extra tracks this is the last duration itself, so both ends are equal and the date
    // stays.
    const __int128 added =
        extra > 0 ? (extra + 1) * average : __int128(static_cast<qint64>(times->durations.last()));
    const __int128 mockup_end = __int128(last_start) + shutdown_offset + added;
    const auto fits = [](__int128 value) {
        return value <= std::numeric_limits<qint64>::max() &&
               value >= std::numeric_limits<qint64>::min();
    };
    // Rounds down for negative sums too, so -1 and -86400 both fall on day -1, and 86400 on day 1.
    const auto days_of = [](__int128 seconds) {
        return seconds >= 0 ? seconds / DAY : -((-seconds + DAY - 1) / DAY);
    };
    // In the example above, a last duration of 300 puts the history's end at 86300 on day 0 and
    // the mockup's at 86750 on day 1, so the date moves by one.
    const __int128 days =
        fits(added) && fits(mockup_end) ? days_of(mockup_end) - days_of(history_end) : 0;
    const auto moved = [days](const QString& date_part) {
        // Only a date of four, two and two ASCII digits can move; other widths are kept as
        // written.
        static const QRegularExpression numbers(u"^history_(\\d{4})y(\\d{2})m(\\d{2})d_$"_s);
        const QRegularExpressionMatch match = numbers.match(date_part);
        // The limit on the days keeps the value well within what the cast to qint64 can hold.
        if (days == 0 || !match.hasMatch() || days > 1'000'000'000 || days < -1'000'000'000) {
            return date_part;
        }
        const QDate day = QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                match.captured(3).toInt())
                              .addDays(qint64(days));
        // An impossible date such as 2024y02m30d stays invalid after addDays and is returned
        // unchanged, as is one whose new year would not have four digits.
        if (!day.isValid() || day.year() < 1000 || day.year() > 9999) {
            return date_part;
        }
        return u"history_"_s + QString::number(day.year()) + u'y' + two_digits(day.month()) +
               u'm' + two_digits(day.day()) + u"d_"_s;
    };

    QString expected;
    qsizetype copied = 0;
    for (auto it = nml::stamp_date_part_pattern().globalMatch(prefix); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        expected += prefix.sliced(copied, match.capturedStart(1) - copied) +
                    moved(match.captured(1)) + time_part;
        // Copying resumes after the whole match, not after capture 1, so the rest of the old stamp
        // gives way to time_part.
        copied = match.capturedEnd();
    }
    expected += prefix.sliced(copied);
    FUZZ_CHECK_SAYING(result == expected, result + u" / "_s + expected);
}

// A number written with the given count of digits, as a date field may hold it.
QString digits(FuzzedDataProvider& input, int width)
{
    // The remainder cuts the number to the width and the padding fills it up: at width 2, 1234
    // gives "34" and 7 gives "07". Impossible fields such as month 00 or hour 99 are possible.
    return QString::number(input.ConsumeIntegralInRange<int>(0, 9999) % int(std::pow(10, width)))
        .rightJustified(width, u'0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // FuzzedDataProvider takes integers from the end of the data, so the history text starts at
    // the input's first byte. The text must be consumed last, since it uses up all that is left.
    FuzzedDataProvider input(data, size);
    // Nudges are whole minutes from the window, but any caller may pass any number.
    const bool minutes = input.ConsumeBool();
    // The range reaches a full day each way, 60 * 1440 = 86400, which brings a start back to the
    // same second but across a midnight.
    const int start_nudge = minutes ? 60 * input.ConsumeIntegralInRange<int>(-1440, 1440)
                                    : input.ConsumeIntegral<int>();
    const int end_nudge = minutes ? 60 * input.ConsumeIntegralInRange<int>(-1440, 1440)
                                  : input.ConsumeIntegral<int>();
    const bool counted = input.ConsumeBool();
    const int actual_count =
        counted ? input.ConsumeIntegralInRange<int>(0, 9999) : input.ConsumeIntegral<int>();
    const int n_tracks =
        counted ? input.ConsumeIntegralInRange<int>(1, 9999) : input.ConsumeIntegral<int>();
    // The first range is the one day_second can return; the other choice tries offsets beyond a
    // day and negative ones.
    const int offset = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(0, 86399)
                                           : input.ConsumeIntegral<int>();
    // The input's name, with or without a stamp, and the prefix the window builds from its
    // date fields and that stamp's time part.
    const QString clock =
        digits(input, 2) + u'h' + digits(input, 2) + u'm' + digits(input, 2) + u's';
    const QString date = digits(input, input.ConsumeIntegralInRange<int>(1, 4)) + u'y' +
                         digits(input, input.ConsumeIntegralInRange<int>(1, 2)) + u'm' +
                         digits(input, input.ConsumeIntegralInRange<int>(1, 2)) + u"d_"_s;
    const bool stamped = input.ConsumeBool();
    QString name = stamped ? u"history_2024y05m17d_"_s + clock + u".nml"_s : u"set.nml"_s;
    if (input.ConsumeBool()) {
        // The checks ask the stamp patterns whether a text matches, so nothing here assumes how
        // letter case is treated.
        name = name.toUpper();
    }
    const QString prefix = u"history_"_s + date + (stamped ? clock : u"00h00m00s"_s);

    const std::optional<QString> content =
        fuzz::history_text(input.ConsumeRemainingBytesAsString());
    if (!content) {
        return 0;
    }
    check_nudges(*content, start_nudge, end_nudge);
    check_shutdown_offset(name, *content);
    // The offset is drawn from the input, not taken from check_shutdown_offset, so the end time is
    // tried with values unrelated to the name.
    check_end_time(prefix, *content, n_tracks, actual_count, offset);
    return 0;
}
