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
/// member goes last. A file whose text is not UTF-8 or not JSON is damaged and replaced by
/// one holding only this key. The file is replaced in one step through a 0600 temporary
/// file beside it, flushed to the disk first, so a reader never meets half of it and a
/// failure leaves the old file exactly as it was; it ends with mode 0600.
/// Throws km::Error, and leaves the file as it is, when it cannot be read whole (too large,
/// no permission, not a file), when it holds JSON other than an object, or when the folder
/// or the new file cannot be made or written (a full disk). Window thread only (the one
/// writer).
void save_api_key(const QString& name, const QString& value);

}  // namespace km::names
