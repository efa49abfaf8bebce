#pragma once

#include <QString>

#include <optional>

namespace km::names {

// The settings file "config.json" in the settings folder holds one JSON object. A key's name
// ("ANTHROPIC_API_KEY", "GEMINI_API_KEY", "OPENAI_API_KEY") is both an environment variable
// and a member of it; the other settings ("claude_model", "openai_base_url", ...) have
// variables of their own names.

/// The settings folder: "kestrine-mockup" in $XDG_CONFIG_HOME when that is an absolute path,
/// else in "~/.config"; taken from the environment as it is at the first call and kept for
/// the rest of the run. Callable from any thread.
const QString& settings_dir();

/// The settings file config.json in the settings folder as a DJ reads it, with "~" for the
/// home folder: "~/.config/kestrine-mockup/config.json". Callable from any thread.
QString shown_settings_file();

/// A setting: the environment variable `variable` when it is set and not empty, else the
/// string member `member` of the settings file, read afresh on every call. Gives "" when
/// there is neither, when the file is missing or cannot be read (not UTF-8, not JSON, nested
/// deeper than 64 levels, not an object), or when the member is not a JSON string. Never
/// fails; never logs. Callable from any thread.
QString get_setting(const QString& variable, const QString& member);

/// The value of an API key: get_setting with the key's name as variable and member.
QString get_api_key(const QString& name);

/// Stores `value` as the member `member` of the settings file, creating the folder (0700)
/// when it is missing. Other members, known or not, keep their values and places; a new
/// member goes last. A missing file, an empty one or one of white space only holds nothing
/// and is replaced. A settings file that is a symbolic link is updated where the link leads,
/// and the link stays. The file is replaced in one step through a 0600 temporary file beside
/// it, flushed to the disk first, so a reader never meets half of it and a failure leaves
/// the old file exactly as it was; it ends with mode 0600.
/// Throws km::Error, and leaves the file as it is, when it cannot be read whole (too large,
/// no permission, not a file), when it is not UTF-8, not valid JSON, nested deeper than 64
/// levels (the text then names the file and the line and column of the fault), or JSON
/// other than an object, and when the folder or the new file cannot be made or written (a
/// full disk). Window thread only (the one writer).
void save_setting(const QString& member, const QString& value);

/// The window's "no fallback" choice as stored: true only when the member is "true". Never
/// fails. Callable from any thread.
bool no_fallback_setting();

/// Stores an API key: save_setting with the key's name as member.
void save_api_key(const QString& name, const QString& value);

/// Why the settings file cannot be read, in the words save_setting would throw, or nothing
/// when it reads (or is missing, or blank). Callable from any thread.
std::optional<QString> settings_file_problem();

}  // namespace km::names
