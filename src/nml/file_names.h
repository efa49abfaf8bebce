#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace km::nml {

// A history playlist's base name carries the moment Traktor closed the history:
// "history_2024y05m17d_23h41m07s". These are the ways the system looks for that stamp.

/// Captures year, month, day, hour, minute and second; letter case ignored.
const QRegularExpression& stamp_fields_pattern();
/// Captures the time part "HHhMMmSSs"; letter case ignored.
const QRegularExpression& stamp_time_part_pattern();
/// Captures hour, minute and second; letter case ignored.
const QRegularExpression& stamp_clock_pattern();
/// Captures everything up to the time part; letter case significant.
const QRegularExpression& stamp_date_part_pattern();
/// The whole stamp, nothing captured; letter case ignored.
const QRegularExpression& stamp_pattern();

/// The largest history playlist file read, far above a 9999-entry history (about 15 MB).
constexpr qint64 MAX_HISTORY_FILE_BYTES = 64 * 1024 * 1024;

/// Reads a history playlist file as strict UTF-8 with line ends turned into LF.
/// Throws km::Error naming the file when it is missing, unreadable, too large or not UTF-8.
/// Callable from any thread.
QString read_history_file(const QString& path);

/// The same, kept as the file's UTF-8 bytes (checked, not decoded): what a job works on.
QByteArray read_history_bytes(const QString& path);

/// The mockup file for a history playlist file: "mockup_" + the base name in the same
/// folder, with its history time stamp replaced by `fake_prefix` when that is given and
/// not empty. Pure.
QString mockup_path_for(const QString& nml_path, const std::optional<QString>& fake_prefix = {});

/// The sidecar of a mockup file: its final ".nml" (any case) replaced by ".fakenames.txt".
/// A name without that ending gets ".fakenames.txt" appended, so the sidecar can never be
/// the mockup itself. Pure.
QString sidecar_path(const QString& mockup_path);

/// The record of the links a mockup made: its final ".nml" (any case) replaced by
/// ".links.tsv", beside it. Pure.
QString record_path(const QString& mockup_path);

/// Where a run lists each link as it makes it, until the mockup's record takes over: the
/// record's name with ".unfinished" after it, an ending that no record, sidecar or mockup
/// name can have. A run cut short without its clean-up leaves it, and the next run or a
/// cleanup then removes what it lists. Pure.
QString unfinished_record_path(const QString& mockup_path);

/// The mockup that a record, a journal or a sidecar beside it belongs to: its own ending
/// replaced by ".nml"; nothing for a name that is none of these. Pure.
std::optional<QString> mockup_of_file(const QString& path);

/// Whether a file's name says it is a mockup this tool wrote ("mockup_…"), not a history.
/// Pure.
bool is_mockup_name(const QString& path);

/// Full paths of the files in a folder whose names match "mockup_*.nml", the ending in any
/// letter case, sorted by name. Empty when the folder cannot be listed.
QStringList mockup_files_in(const QString& folder);

/// Full paths of the files in a folder whose names match "*.fakenames.txt", matched
/// case-sensitively, sorted by name. Empty when the folder cannot be listed.
QStringList sidecar_files_in(const QString& folder);

/// Full paths of the files in a folder whose names match "mockup_*.links.tsv", matched
/// case-sensitively, sorted by name. Empty when the folder cannot be listed.
QStringList record_files_in(const QString& folder);

/// Full paths of the journals of runs cut short in a folder ("mockup_*.links.tsv.unfinished"),
/// sorted by name. Empty when the folder cannot be listed.
QStringList journal_files_in(const QString& folder);

/// Whether a file name is one of a temporary file that this tool writes before it takes the
/// place of a mockup, a sidecar or a record (".mockup_….tmp"): one left there was cut short.
/// Pure.
bool is_pending_mockup_file_name(const QString& file_name);

/// The mockup file of a folder whose name sorts last by character codes, which among
/// "mockup_history_…" names is the latest stamp; nothing when there is none.
std::optional<QString> newest_mockup(const QString& folder);

}  // namespace km::nml
