/*
 * Converts between packed STARTDATE digits and calendar days, and shifts them by unpacking, moving
 * and repacking: 17 May 2024 is 2024 * 65536 + 5 * 256 + 17 = 132646161.
 */
#include "nml/packed_dates.h"

#include "nml/utf8_text.h"

namespace km::nml {

std::optional<QDate> packed_date(QByteArrayView digits)
{
    const std::optional<qint64> value = utf8_digits_value(digits);
    // This bound keeps the year part at 65535 or less, so the cast to int loses nothing.
    if (!value || *value > 0xFFFF'FFFFLL) {
        return std::nullopt;
    }
    const QDate date(int(*value >> 16), int((*value >> 8) & 0xFF), int(*value & 0xFF));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QByteArray packed_date_text(QDate date)
{
    return QByteArray::number((qint64(date.year()) << 16) | (date.month() << 8) | date.day());
}

QByteArray shift_packed_date(QByteArrayView digits, qint64 days)
{
    const std::optional<QDate> date = packed_date(digits);
    if (!date || days == 0) {
        return digits.toByteArray();
    }
    const QDate moved = date->addDays(days);
    // Traktor's years are positive four-digit years; anything else only a damaged file asks.
    if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999) {
        return digits.toByteArray();
    }
    return packed_date_text(moved);
}

qint64 days_of(qint64 seconds)
{
    // Integer division truncates toward zero, so negative sums are rounded down by hand: -1 gives
    // -(86400 / 86400) = -1, and -86400 gives -(172799 / 86400) = -1.
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace km::nml
