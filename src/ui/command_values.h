#pragma once

#include <QString>

#include <optional>

namespace km::ui {

// The window's words for what its commands work out before a job starts, and the texts of
// their questions. Pure; any thread.

/// What is wrong with the date fields, in words for the log; nothing when they are all empty
/// or make a date that the mockup's name can carry (see nml::date_problem).
std::optional<QString> date_problem(const QString& year, const QString& month, const QString& day);

/// The text of the question asked before generating over an earlier mockup.
QString previous_mockup_question();

/// The text of the question asked before cleaning up, naming the links and mockup files
/// found; nothing when there are neither.
std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files);

}  // namespace km::ui
