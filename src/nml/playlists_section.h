#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace km::nml {

// Helpers shared by the playlist length rewrite, the nudges, the end-time naming and the
// window's end estimate. Each reads the history playlist's text without changing it.

/// Where the playlists section lies: from the first "<PLAYLISTS>" to the end of the last
/// "</PLAYLISTS>" after it, both tags included.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;  ///< one past the last character
};

/// The playlists section of a text, or nothing when there is none. The UTF-8 form gives
/// byte positions.
std::optional<TextRange> find_playlists_section(QStringView content);
std::optional<TextRange> find_playlists_section(QByteArrayView content);

/// Every STARTTIME="digits" value of a text, in text order, as seconds of day (the value
/// modulo 86400, exact for any number of digits). Digits of any script count.
QList<int> start_times_in(QByteArrayView text);
QList<int> start_times_in(QStringView text);

/// Every DURATION="digits and dots" value of a text, in text order. Throws km::Error when a
/// value is not a decimal number ("1.2.3") or is too large to be a track's length.
QList<double> durations_in(QByteArrayView text);
QList<double> durations_in(QStringView text);

/// Each place where `NAME="digits"` stands in a UTF-8 text, as the patterns `NAME="(\d+)"`
/// (or, with `dots`, `NAME="([\d.]+)"`) find them from the left, calling `found` with the
/// digits' byte range. `name_and_quote` is `NAME="`.
void for_each_number(QByteArrayView text, QByteArrayView name_and_quote, bool dots,
                     const std::function<void(qsizetype start, qsizetype end)>& found);

/// The integer part of the mean of durations; the list must not be empty.
qint64 whole_average(const QList<double>& durations);

/// A time of day in seconds, taken modulo 86400 into 0 to 86399, also for negative sums.
int seconds_of_day(qint64 seconds);

}  // namespace km::nml
