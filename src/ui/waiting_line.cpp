#include "ui/waiting_line.h"

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

bool is_waiting_line(QStringView text)
{
    return text.startsWith(u"asking "_s) && text.endsWith(u" for fake names..."_s);
}

QString counted_waiting_line(const QString& line, qint64 seconds)
{
    return seconds < 1 ? line : u"%1 %2 s"_s.arg(line).arg(seconds);
}

}  // namespace km::ui
