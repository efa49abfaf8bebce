#pragma once

#include <QString>

#include <optional>

namespace km::nml {

// The date a DJ gives a mockup, as three fields (year, month, day), and the name stamp made
// from it. Each front end words the problems its own way. Pure; any thread.

/// Why three date fields do not make a date that the player recognises in a history name.
struct DateProblem {
    enum class Kind {
        incomplete,      ///< some fields are filled in, not all three
        year,            ///< the year is not four digits 0-9, or is 0
        month,           ///< the month is not one to four digits 0-9 making 1 to 12
        day,             ///< the day is not one to four digits 0-9 making 1 to 31
        past_month_end,  ///< the month has fewer days than the day asks
    };
    Kind kind = Kind::incomplete;
    int year = 0;           ///< with past_month_end: the year
    int month = 0;          ///< with past_month_end: the month, 1 to 12
    int days_in_month = 0;  ///< with past_month_end: how many days that month has

    bool operator==(const DateProblem&) const = default;
};

/// What is wrong with the date fields; nothing when they are all empty (the mockup keeps the
/// playlist's own date) or make a calendar date with a four-digit year and a month and day of
/// digits 0-9 (zeros in front ignored, white space around too), so that the mockup's name is
/// a history name that the player recognises.
std::optional<DateProblem> date_problem(const QString& year, const QString& month,
                                        const QString& day);

/// The new time stamp for the mockup's name: "history_" + year + "y" + month + "m" + day +
/// "d_" + the time part of the playlist's own stamp ("00h00m00s" without one), each field
/// without white space around it and the month and day in two digits ("1" and "001" become
/// "01"). Nothing unless all three fields hold something. It checks nothing more: ask
/// date_problem first.
std::optional<QString> fake_prefix_for(const QString& nml_path, const QString& year,
                                       const QString& month, const QString& day);

}  // namespace km::nml
