#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace km::ui {

// The window's words for what its commands work out before a job starts, and the texts of
// their questions. Pure; any thread.

/// What is wrong with the date fields, in words for the log; nothing when they are all empty
/// or make a date that the mockup's name can carry (see nml::date_problem).
std::optional<QString> date_problem(const QString& year, const QString& month, const QString& day);

/// The text of the question asked before generating over an earlier mockup.
QString previous_mockup_question();

/// The same, naming the playlist's earlier mockups (their file names).
QString previous_mockup_question(const QStringList& mockup_names);

/// The text of the question asked before cleaning up, naming the links and mockup files
/// found; nothing when there are neither.
std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files);

/// The same, naming the sets (the mockups' file names); `others` for the mockups of the
/// folder that another playlist made, asked about after the playlist's own.
std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files,
                                        const QStringList& set_names, bool others);

/// The text of the question asked before removing the links of mockups deleted by hand.
QString lost_links_question(qsizetype links);

}  // namespace km::ui
