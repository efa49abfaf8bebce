#include "ui/command_values.h"

#include "base/utf8_file.h"
#include "nml/file_names.h"
#include "ui/control_steps.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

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

std::optional<QString> fake_prefix_for(const QString& nml_path, const QString& year,
                                       const QString& month, const QString& day)
{
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match =
        nml::stamp_time_part_pattern().match(QFileInfo(nml_path).fileName());
    const QString time_part = match.hasMatch() ? match.captured(1) : u"00h00m00s"_s;
    return u"history_%1y%2m%3d_%4"_s.arg(year.trimmed(), two_digits(month), two_digits(day),
                                         time_part);
}

std::optional<QString> date_problem(const QString& year, const QString& month, const QString& day)
{
    if (year.isEmpty() && month.isEmpty() && day.isEmpty()) {
        return std::nullopt;
    }
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) {
        return u"incomplete date: fill in year, month and day, or clear all three."_s;
    }
    const std::optional<int> y = date_number(year, 4, 4);
    if (!y || *y == 0) {
        return u"not a calendar date: the year must be four digits, like 2024."_s;
    }
    // Zeros in front change nothing: "005" is May.
    const std::optional<int> m = date_number(month, 1, 4);
    if (!m || *m < 1 || *m > 12) {
        return u"not a calendar date: the month must be 1 to 12."_s;
    }
    const std::optional<int> d = date_number(day, 1, 4);
    if (!d || *d < 1 || *d > 31) {
        return u"not a calendar date: the day must be 1 to 31."_s;
    }
    const QDate first(*y, *m, 1);
    if (*d > first.daysInMonth()) {
        return u"not a calendar date: %1 %2 has only %3 days."_s.arg(
            QLocale::c().monthName(*m), year.trimmed(), QString::number(first.daysInMonth()));
    }
    return std::nullopt;
}

int nudge_seconds(const QString& minutes)
{
    const std::optional<qint64> value = parse_whole_number(minutes);
    constexpr qint64 reach = std::numeric_limits<int>::max() / 60;
    if (!value || *value > reach || *value < -reach) {
        return 0;
    }
    return static_cast<int>(*value * 60);
}

std::optional<QStringList> editor_names_from(const QString& editor_text)
{
    if (editor_text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return non_blank_lines(editor_text);
}

QString previous_mockup_question()
{
    return u"a previous mockup NML exists.\n"
           u"\n"
           u"clean up before generating?\n"
           u"\n"
           u"  Yes — remove old symlinks + delete mockup NML, then generate\n"
           u"  No — generate without cleaning up\n"
           u"  Cancel — abort"_s;
}

std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files)
{
    QStringList parts;
    if (links > 0) {
        parts.append(u"%1 symlink(s) in music folders"_s.arg(links));
    }
    if (mockup_files > 0) {
        parts.append(u"%1 mockup NML/sidecar file(s) in History folder"_s.arg(mockup_files));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return u"found: "_s + parts.join(u", "_s) + u".\nremove all?"_s;
}

}  // namespace km::ui
