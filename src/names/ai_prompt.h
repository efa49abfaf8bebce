#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace km::names {

/// A real track name and its parody, both "Artist - Title".
struct ParodyExample {
    QString real;
    QString parody;
};

/// The 20 example parodies that prompts draw from, in their fixed order. Read-only.
extern const QList<ParodyExample> PARODY_EXAMPLES;

/// The prompt that asks an AI service for one fake name per track: the setting, 12 examples
/// drawn afresh without replacement from PARODY_EXAMPLES (in the order drawn), the rules,
/// then one line "N. name" per track, numbered from 1, names exactly as given, no final line
/// feed. Uses the process-wide random generator, so job worker threads only. Never fails.
QString build_prompt(const QStringList& real_names);

}  // namespace km::names
