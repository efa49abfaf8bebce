#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

#include <optional>

namespace km::nml {

// A history entry's STARTDATE packs its calendar day as year << 16 | month << 8 | day, and
// its STARTTIME counts seconds from that day's midnight: a time moved past midnight moves
// the date with it.

/// The calendar day of a STARTDATE value, or nothing when its digits name none. Pure.
std::optional<QDate> packed_date(QByteArrayView digits);

/// A day packed as Traktor writes STARTDATE. Pure.
QByteArray packed_date_text(QDate date);

/// A STARTDATE value moved by `days`, or its digits as they were when they name no calendar
/// day (a made-up "0", a damaged file). Pure.
QByteArray shift_packed_date(QByteArrayView digits, qint64 days);

/// Whole days in `seconds` counted from a midnight, rounded down, also for negative sums.
qint64 days_of(qint64 seconds);

}  // namespace km::nml
