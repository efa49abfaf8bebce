/*
 * Turns what other modules find out into the sentences that the window logs or asks. Nothing here
 * checks a date, counts a link or shows a box: nml::date_problem and session::found_text supply
 * the facts, and these functions choose and fill a translated text. An empty optional from either
 * source is passed on and means that there is nothing to report or to ask. The longer cleanup
 * question is cut and rebuilt from the shorter one's result, so the line breaks in these texts
 * matter to the code.
 */
#include "ui/command_values.h"

#include "base/counts.h"
#include "nml/mockup_dates.h"
#include "session/cleanup_flow.h"

#include <QCoreApplication>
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
    // Four kinds return a fixed sentence. past_month_end leaves the switch instead, because its
    // sentence has to be filled with the month, the year and the month's length.
    switch (problem->kind) {
        case nml::DateProblem::Kind::incomplete:
            return QCoreApplication::translate(
                "km::ui", "incomplete date: fill in year, month and day, or clear all three.");
        case nml::DateProblem::Kind::year:
            return QCoreApplication::translate(
                "km::ui", "not a calendar date: the year must be four digits, like 2024.");
        case nml::DateProblem::Kind::month:
            return QCoreApplication::translate("km::ui",
                                               "not a calendar date: the month must be 1 to 12.");
        case nml::DateProblem::Kind::day:
            return QCoreApplication::translate("km::ui",
                                               "not a calendar date: the day must be 1 to 31.");
        case nml::DateProblem::Kind::past_month_end:
            break;
    }
    // For 30 February 2023 an English locale gives "February 2023 has only 28 days". The year is
    // padded with zeros to four digits, so 987 reads 0987.
    return QCoreApplication::translate("km::ui", "not a calendar date: %1 %2 has only %3 days.")
        .arg(QLocale().monthName(problem->month), u"%1"_s.arg(problem->year, 4, 10, QChar(u'0')),
             QString::number(problem->days_in_month));
}

QString previous_mockup_question()
{
    return QCoreApplication::translate("km::ui",
                                       "a previous mockup NML exists.\n"
                                       "\n"
                                       "clean up before generating?\n"
                                       "\n"
                                       "  Yes — remove old symlinks + delete mockup NML, then "
                                       "generate\n"
                                       "  No — generate without cleaning up\n"
                                       "  Cancel — abort");
}

std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files)
{
    const std::optional<QString> found = session::found_text(links, mockup_files);
    if (!found) {
        return std::nullopt;
    }
    return QCoreApplication::translate("km::ui", "%1.\nremove all?").arg(*found);
}

}  // namespace km::ui

namespace km::ui {

QString previous_mockup_question(const QStringList& mockup_names)
{
    return QCoreApplication::translate("km::ui",
                                       "a previous mockup of this playlist exists: %1.\n"
                                       "\n"
                                       "clean up before generating?\n"
                                       "\n"
                                       "  Yes — remove its symlinks + delete it, then generate\n"
                                       "  No — generate, replacing it\n"
                                       "  Cancel — abort")
        .arg(mockup_names.join(u", "_s));
}

std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files,
                                        const QStringList& set_names, bool others)
{
    // The shorter question decides whether to ask at all: with no links and no mockup files there
    // is no question, whatever set_names holds.
    const std::optional<QString> counts = cleanup_question(links, mockup_files);
    if (!counts) {
        return std::nullopt;
    }
    // Keeps the text before the last line break, which drops the closing "remove all?" and leaves
    // the counts with their full stop. A translation of the shorter question must therefore keep
    // that line break, and have none after it.
    const QString found = counts->first(counts->lastIndexOf(u'\n'));
    return (others ? QCoreApplication::translate("km::ui",
                                                 "other playlists' mockups in this folder — ")
                   : QString()) +
           found + QCoreApplication::translate("km::ui", "\nsets: ") + set_names.join(u", "_s) +
           (others ? QCoreApplication::translate("km::ui", "\nremove them too?")
                   : QCoreApplication::translate("km::ui", "\nremove all?"));
}

QString lost_links_question(qsizetype links)
{
    // The count picks the plural form of a loaded translation and replaces %Ln, written the
    // locale's way; without a translation "symlink(s)" stays as it is. translate takes the count
    // as an int, hence the cast.
    return QCoreApplication::translate("km::ui",
                                       "found: %Ln symlink(s) of mockups that no longer exist "
                                       "(deleted by hand).\nremove it/them?",
                                       nullptr, int(links));
}

}  // namespace km::ui
