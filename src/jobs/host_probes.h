#pragma once

#include "base/resource_path.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace km::jobs {

// The resource lookup lives in base, where the name methods reach it too.
using km::resource_folder_for;
using km::resource_path;

/// The last by character codes of the folders "~/Documents/Native Instruments/Traktor */History"
/// (a link to a folder counts), with "~" taken from $HOME; nothing when there is none.
/// Window thread. Never fails.
std::optional<QString> find_traktor_history_folder();

/// How long the Lexicon probe may take before it is stopped.
inline constexpr int LEXICON_PROBE_MS = 2000;

/// Whether a process named exactly "Lexicon" runs, asked of `pgrep -x Lexicon`. A probe that
/// cannot start, fails or takes longer than `limit_ms` (it is then stopped and reaped) gives
/// false. Holds the calling thread for at most about `limit_ms`: the window asks it on a
/// worker. Any thread; never fails.
bool is_lexicon_running_within(int limit_ms);

/// is_lexicon_running_within(LEXICON_PROBE_MS).
bool is_lexicon_running();

/// Kestrine's application bundle in the first of `app_folders` that holds one ("Kestrine.app");
/// nothing when none does. Any thread.
std::optional<QString> find_kestrine(const QStringList& app_folders);

/// Asks the launcher to open a mockup file in Kestrine (`open -a Kestrine <path>`) and does
/// not wait. Kestrine runs on macOS only: elsewhere, or on a Mac without it in /Applications
/// or ~/Applications, nothing is started. Nothing when asked, else why not, in one line of
/// words. Window thread.
std::optional<QString> open_in_kestrine(const QString& nml_path);

}  // namespace km::jobs
