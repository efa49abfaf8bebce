/*
 * Finds the playlists section of a history's text and pulls the start times and durations out of
 * it, with the small time sums its callers share. The scanning works on UTF-8 bytes:
 * for_each_number locates the quoted numbers, and start_times_in and durations_in turn each one
 * into a value. Their QStringView forms convert to UTF-8 first and return plain numbers, so
 * nothing refers to the temporary bytes afterwards.
 */
#include "nml/playlists_section.h"

#include "base/code_points.h"
#include "base/error.h"
#include "nml/utf8_text.h"

#include <QCoreApplication>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

// Longer than any set could last; a larger value can only come from a damaged file, and
// would overflow the sums of times.
constexpr double MAX_DURATION_SECONDS = 1e12;

template <class View, class Tag>
std::optional<TextRange> find_section(View content, Tag open_tag, Tag close_tag)
{
    // The same stretch as the greedy pattern "<PLAYLISTS>.*</PLAYLISTS>" across lines,
    // found in linear time whatever the text holds.
    const qsizetype start = content.indexOf(open_tag);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype close = content.lastIndexOf(close_tag);
    // The last closing tag must begin after the whole opening tag. With the 11-character opening
    // tag at 10, a closing tag at 21 or later makes a section, even an empty one, while one at 5
    // makes none.
    if (close < start + open_tag.size()) {
        return std::nullopt;
    }
    return TextRange{start, close + close_tag.size()};
}

}  // namespace

std::optional<TextRange> find_playlists_section(QStringView content)
{
    return find_section(content, QStringView(u"<PLAYLISTS>"), QStringView(u"</PLAYLISTS>"));
}

std::optional<TextRange> find_playlists_section(QByteArrayView content)
{
    constexpr QByteArrayView open_tag = "<PLAYLISTS>";
    constexpr QByteArrayView close_tag = "</PLAYLISTS>";
    const qsizetype start = find_bytes(content, open_tag);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype close = content.lastIndexOf(close_tag);
    if (close < start + open_tag.size()) {
        return std::nullopt;
    }
    return TextRange{start, close + close_tag.size()};
}

// Calls `found` synchronously and in text order. An exception from it ends the scan, which is how
// durations_in stops at its first bad value.
void for_each_number(QByteArrayView text, QByteArrayView name_and_quote, bool dots,
                     const std::function<void(qsizetype start, qsizetype end)>& found)
{
    for (qsizetype at = find_bytes(text, name_and_quote); at >= 0;) {
        const qsizetype digits = at + name_and_quote.size();
        const qsizetype end = digit_run_end(text, digits, dots);
        // At least one digit and a closing quote straight after are required, so an empty value,
        // "12a" or a number cut off by the end of the text is passed over.
        if (end > digits && end < text.size() && text[end] == '"') {
            found(digits, end);
            at = find_bytes(text, name_and_quote, end + 1);
        } else {
            // The name stood here without a usable number, so the search resumes one byte on and
            // cannot find the same place again.
            at = find_bytes(text, name_and_quote, at + 1);
        }
    }
}

QList<int> start_times_in(QByteArrayView text)
{
    QList<int> times;
    for_each_number(text, "STARTTIME=\"", false, [&](qsizetype start, qsizetype end) {
        // The digits are reduced before the cast, so a number too long for any integer type still
        // gives its exact second: 86405 becomes 5.
        times.append(int(*utf8_digits_modulo(text.sliced(start, end - start), SECONDS_PER_DAY)));
    });
    return times;
}

QList<int> start_times_in(QStringView text)
{
    return start_times_in(QByteArrayView(text.toUtf8()));
}

QList<double> durations_in(QByteArrayView text)
{
    QList<double> durations;
    for_each_number(text, "DURATION=\"", true, [&](qsizetype start, qsizetype end) {
        const QByteArrayView digits = text.sliced(start, end - start);
        const std::optional<double> value = utf8_decimal_value(digits);
        if (value && *value <= MAX_DURATION_SECONDS) {
            durations.append(*value);
            return;
        }
        // A damaged file may hold a value of any length; the message shows its start.
        const QString all = QString::fromUtf8(digits);
        const QString written =
            code_point_count(all) > 40 ? left_code_points(all, 40) + u"…"_s : all;
        throw Error(value ? QCoreApplication::translate(
                                "km::nml",
                                "the playlist has a track length too large to be real: "
                                "DURATION=\"%1\"")
                                .arg(written)
                          : QCoreApplication::translate(
                                "km::nml",
                                "the playlist has a track length that is not a number: "
                                "DURATION=\"%1\"")
                                .arg(written));
    });
    return durations;
}

QList<double> durations_in(QStringView text)
{
    return durations_in(QByteArrayView(text.toUtf8()));
}

qint64 whole_average(const QList<double>& durations)
{
    double sum = 0;
    for (const double duration : durations) {
        sum += duration;
    }
    // Truncates instead of rounding: 200 and 201 average 200.5 and give 200.
    return static_cast<qint64>(sum / static_cast<double>(durations.size()));
}

int seconds_of_day(qint64 seconds)
{
    // In C++ the remainder of a negative number is negative, hence the added day and second
    // modulo: -10 becomes 86390.
    return static_cast<int>(((seconds % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY);
}

}  // namespace km::nml
