#pragma once

#include <QString>
#include <QStringView>

namespace km {

/// A count as the tool writes it everywhere, digits grouped by thousands: "5,927". Pure.
QString count_text(qint64 count);

/// A count with its noun, the singular for one: "1 file", "2,180 files". Pure.
QString counted(qint64 count, QStringView one, QStringView many);

}  // namespace km
