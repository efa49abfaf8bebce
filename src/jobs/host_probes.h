#pragma once

#include <QString>

#include <optional>

namespace km::jobs {

/// The folder that holds the program's resource files, for a program that lives in
/// `program_folder`: "Contents/Resources" of the bundle when that folder is the
/// "X.app/Contents/MacOS" of an application bundle, else `program_folder` itself. Pure.
QString resource_folder_for(const QString& program_folder);

/// The path of `filename` in the program's resource folder, whether or not the file exists.
/// Needs the QCoreApplication to exist; callable from any thread after that. Never fails.
QString resource_path(const QString& filename);

/// The last by character codes of the folders "~/Documents/Native Instruments/Traktor */History"
/// (a link to a folder counts), with "~" taken from $HOME; nothing when there is none.
/// Window thread. Never fails.
std::optional<QString> find_traktor_history_folder();

/// Whether a process named exactly "Lexicon" runs, asked of `pgrep -x Lexicon`. A probe that
/// cannot start, fails or takes longer than 2 seconds (it is then stopped) gives false.
/// Holds the calling thread for at most about 2 seconds; window thread. Never fails.
bool is_lexicon_running();

/// Asks the launcher to open a mockup file in Kestrine (`open -a Kestrine <path>`) and does
/// not wait. Only when the launcher cannot be started at all, the desktop's default handler
/// is asked to open the file's address instead. Reports nothing; window thread.
void open_in_kestrine(const QString& nml_path);

}  // namespace km::jobs
