#include "nml/mockup_dates.h"

#include "nml/file_names.h"

#include <QDate>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// A history name has two digits for the month and the day: "5", "05" and "005" are all May.
QString two_digits(const QString& field)
{
    const QString trimmed = field.trimmed();
    bool number = false;
    const int value = trimmed.toInt(&number);
    return number && value >= 0 && value < 100 ? u"%1"_s.arg(value, 2, 10, QChar(u'0')) : trimmed;
}

// The number that a field of `min_digits` to `max_digits` digits 0-9 holds, white space
// around it ignored. Other digits are refused too: the player reads only these.
std::optional<int> date_number(const QString& field, int min_digits, int max_digits)
{
    const QString trimmed = field.trimmed();
    if (trimmed.size() < min_digits || trimmed.size() > max_digits) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

std::optional<DateProblem> date_problem(const QString& year, const QString& month,
                                        const QString& day)
{
    using Kind = DateProblem::Kind;
    if (year.isEmpty() && month.isEmpty() && day.isEmpty()) {
        return std::nullopt;
    }
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) {
        return DateProblem{Kind::incomplete};
    }
    const std::optional<int> y = date_number(year, 4, 4);
    if (!y || *y == 0) {
        return DateProblem{Kind::year};
    }
    // Zeros in front change nothing: "005" is May.
    const std::optional<int> m = date_number(month, 1, 4);
    if (!m || *m < 1 || *m > 12) {
        return DateProblem{Kind::month};
    }
    const std::optional<int> d = date_number(day, 1, 4);
    if (!d || *d < 1 || *d > 31) {
        return DateProblem{Kind::day};
    }
    const int days = QDate(*y, *m, 1).daysInMonth();
    if (*d > days) {
        return DateProblem{Kind::past_month_end, *y, *m, days};
    }
    return std::nullopt;
}

std::optional<QString> fake_prefix_for(const QString& nml_path, const QString& year,
                                       const QString& month, const QString& day)
{
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match =
        stamp_time_part_pattern().match(QFileInfo(nml_path).fileName());
    const QString time_part = match.hasMatch() ? match.captured(1) : u"00h00m00s"_s;
    return u"history_%1y%2m%3d_%4"_s.arg(year.trimmed(), two_digits(month), two_digits(day),
                                         time_part);
}

}  // namespace km::nml
