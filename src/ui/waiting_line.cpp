#include "ui/waiting_line.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

bool is_waiting_line(QStringView text)
{
    // The line as the names' dispatch words it, in the language in use.
    const QStringList sides =
        QCoreApplication::translate("km::names", "asking %1 for fake names...").split(u"%1"_s);
    return sides.size() == 2 && text.startsWith(sides.first()) && text.endsWith(sides.last());
}

QString counted_waiting_line(const QString& line, qint64 seconds)
{
    return seconds < 1 ? line : u"%1 %2 s"_s.arg(line).arg(seconds);
}

}  // namespace km::ui
