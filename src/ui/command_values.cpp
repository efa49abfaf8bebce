#include "ui/command_values.h"

#include "base/counts.h"
#include "nml/mockup_dates.h"
#include "session/cleanup_flow.h"

#include <QLocale>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

std::optional<QString> date_problem(const QString& year, const QString& month, const QString& day)
{
    const std::optional<nml::DateProblem> problem = nml::date_problem(year, month, day);
    if (!problem) {
        return std::nullopt;
    }
    switch (problem->kind) {
        case nml::DateProblem::Kind::incomplete:
            return u"incomplete date: fill in year, month and day, or clear all three."_s;
        case nml::DateProblem::Kind::year:
            return u"not a calendar date: the year must be four digits, like 2024."_s;
        case nml::DateProblem::Kind::month:
            return u"not a calendar date: the month must be 1 to 12."_s;
        case nml::DateProblem::Kind::day:
            return u"not a calendar date: the day must be 1 to 31."_s;
        case nml::DateProblem::Kind::past_month_end:
            break;
    }
    return u"not a calendar date: %1 %2 has only %3 days."_s.arg(
        QLocale::c().monthName(problem->month), u"%1"_s.arg(problem->year, 4, 10, QChar(u'0')),
        QString::number(problem->days_in_month));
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
    const std::optional<QString> found = session::found_text(links, mockup_files);
    if (!found) {
        return std::nullopt;
    }
    return *found + u".\nremove all?"_s;
}

}  // namespace km::ui

namespace km::ui {

QString previous_mockup_question(const QStringList& mockup_names)
{
    return u"a previous mockup of this playlist exists: %1.\n"
           u"\n"
           u"clean up before generating?\n"
           u"\n"
           u"  Yes — remove its symlinks + delete it, then generate\n"
           u"  No — generate, replacing it\n"
           u"  Cancel — abort"_s.arg(mockup_names.join(u", "_s));
}

std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files,
                                        const QStringList& set_names, bool others)
{
    const std::optional<QString> counts = cleanup_question(links, mockup_files);
    if (!counts) {
        return std::nullopt;
    }
    const QString found = counts->first(counts->lastIndexOf(u'\n'));
    return (others ? u"other playlists' mockups in this folder — "_s : QString()) + found +
           u"\nsets: "_s + set_names.join(u", "_s) +
           (others ? u"\nremove them too?"_s : u"\nremove all?"_s);
}

QString lost_links_question(qsizetype links)
{
    return u"found: "_s + counted(links, u"symlink", u"symlinks") +
           u" of mockups that no longer exist (deleted by hand).\n"_s +
           (links == 1 ? u"remove it?"_s : u"remove them?"_s);
}

}  // namespace km::ui
