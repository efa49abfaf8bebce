#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace km::ui {

// The values that the window's commands work out from its fields before a job starts, and
// the texts of their questions. Pure; any thread.

/// The new time stamp for the mockup's name: "history_" + year + "y" + month + "m" + day +
/// "d_" + the time part of the playlist's own stamp ("00h00m00s" without one), each field
/// without white space around it and the month and day in two digits ("1" and "001" become
/// "01"). Nothing unless all three fields hold something. It checks nothing more:
/// ask date_problem first.
std::optional<QString> fake_prefix_for(const QString& nml_path, const QString& year,
                                       const QString& month, const QString& day);

/// What is wrong with the date fields, in words for the log; nothing when they are all empty
/// (the mockup keeps the playlist's own date) or make a calendar date with a four-digit year
/// and a month and day of digits 0-9 (zeros in front ignored, white space around too), so that
/// the mockup's name is a history name that the player recognises.
std::optional<QString> date_problem(const QString& year, const QString& month, const QString& day);

/// A nudge typed as whole minutes, in seconds; empty text, or text that is not a whole
/// number of minutes within reach, counts as 0.
int nudge_seconds(const QString& minutes);

/// The names in the editor: its non-blank lines, each trimmed, in order; nothing when the
/// editor holds only white space.
std::optional<QStringList> editor_names_from(const QString& editor_text);

/// The text of the question asked before generating over an earlier mockup.
QString previous_mockup_question();

/// The text of the question asked before cleaning up, naming the links and mockup files
/// found; nothing when there are neither.
std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files);

}  // namespace km::ui
