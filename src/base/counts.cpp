#include "base/counts.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace km {

QString count_text(qint64 count)
{
    // The language's grouping (use_language sets the default); English where no language was
    // chosen, as the C locale groups no digits.
    const QLocale locale;
    return (locale.language() == QLocale::C ? QLocale(QLocale::English) : locale)
        .toString(qlonglong(count));
}

QString counted(qint64 count, QStringView one, QStringView many)
{
    QString text = count_text(count);
    text += u' ';
    text += count == 1 ? one : many;
    return text;
}

}  // namespace km
