#include "base/counts.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace km {

QString count_text(qint64 count)
{
    return QLocale(QLocale::English).toString(qlonglong(count));
}

QString counted(qint64 count, QStringView one, QStringView many)
{
    QString text = count_text(count);
    text += u' ';
    text += count == 1 ? one : many;
    return text;
}

}  // namespace km
