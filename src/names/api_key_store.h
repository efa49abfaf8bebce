#pragma once

#include <QString>

namespace km::names {

// A key's name ("ANTHROPIC_API_KEY", "GEMINI_API_KEY") is both an environment variable and
// a member of the settings file "config.json" in the settings folder.

/// The settings folder, "~/.config/kestrine-mockup", taken from $HOME as it is at the first
/// call and kept for the rest of the run. Callable from any thread.
const QString& settings_dir();

/// The value of an API key: the environment variable of that name when it is set and not
/// empty, else the string member of that name in the settings file, read afresh on every
/// call. Gives "" when there is neither, when the file is missing, unreadable, not UTF-8,
/// not a JSON object, or when the member is not a JSON string. Never fails; never logs.
/// Callable from any thread.
QString get_api_key(const QString& name);

/// Stores an API key as the member `name` of the settings file, creating the folder (0700)
/// when it is missing. Other members, known or not, keep their values and places; a new
/// member goes last. A file that cannot be read or parsed is replaced by one holding only
/// this key; a file that holds JSON other than an object is left untouched. The file is
/// replaced in one step through a 0600 temporary file beside it, so a reader never meets
/// half of it, and it ends with mode 0600. Every failure is swallowed. Window thread only
/// (the one writer).
void save_api_key(const QString& name, const QString& value);

}  // namespace km::names
