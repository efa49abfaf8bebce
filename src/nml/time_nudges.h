#pragma once

#include "base/log.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace km::nml {

/// The seconds from the end of the input's last track to the time in its name's history time
/// stamp, modulo 86400; 0 when the name has no stamp or the playlists section has no start
/// time or no duration. Reads the durations only when the name has a stamp, and then throws
/// km::Error for one that is not a number. Pure.
int get_shutdown_offset(const QString& nml_name, const QString& content);
int get_shutdown_offset(const QString& nml_name, QByteArrayView content);

/// A nudge given as whole minutes, in seconds: an optionally signed whole number (digits of
/// any script, white space around ignored) whose seconds fit in an int. Nothing for any other
/// text, an empty one included. Pure.
std::optional<int> nudge_seconds(QStringView minutes);

/// One start time moved by `shift` seconds, modulo 86400.
int shift_time(int start_time, qint64 shift);

/// Moves every STARTTIME of the text by the start nudge, and the last one also by the end
/// nudge, modulo 86400, and the STARTDATE of its tag by a day for each midnight it passes; logs
/// "Start nudge: +5min" / "End nudge: -2min" for each nudge that is not 0. A text without start
/// times comes back unchanged and nothing is logged. `end_index`, when given and within the
/// text's start times, is the one (from 0) that the end nudge moves in place of the last: the
/// last a mockup cut short keeps. Pure but for the log.
QString apply_nudges(const QString& content, int start_nudge_secs, int end_nudge_secs,
                     const LogFn& log, qsizetype end_index = -1);
QByteArray apply_nudges(QByteArrayView content, int start_nudge_secs, int end_nudge_secs,
                        const LogFn& log, qsizetype end_index = -1);

/// The fake prefix with its time part set to the end of the mockup's set: the last start plus
/// the last duration, or, when more tracks are requested than found, plus (extra + 1) average
/// durations; then plus the shutdown offset. Its date moves on a day for each midnight that
/// end passes beyond the history's own. Any failure is logged as "end time calc error: "
/// with the tag warn and leaves the prefix unchanged. Never throws.
QString stamp_end_time(const QString& fake_prefix, const QString& content, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log);
QString stamp_end_time(const QString& fake_prefix, QByteArrayView content, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log);

// Each of these also takes the text as its UTF-8 bytes, as a job keeps it.

/// The start times and durations of a text's playlists section, read when first asked for
/// and then kept, so that the steps of one job read them once. The text must outlive this.
class SectionTimes {
public:
    explicit SectionTimes(QByteArrayView content) : m_content(content) {}

    struct Values {
        QList<int> starts;
        QList<double> durations;
    };

    /// Nothing when the text has no playlists section, or the section no start time or no
    /// duration. Throws km::Error for a duration that is not a number.
    const std::optional<Values>& values() const;

private:
    QByteArrayView m_content;
    mutable std::optional<std::optional<Values>> m_values;
};

/// As above, from times already read. `last_start_nudge` is how far the nudges moved the last
/// start (start and end nudge together), so that the prefix's date moves on a day for each
/// midnight the mockup's end passes beyond the history's own end (a prefix whose date names
/// no calendar day keeps it).
int get_shutdown_offset(const QString& nml_name, const SectionTimes& times);
QString stamp_end_time(const QString& fake_prefix, const SectionTimes& times, int n_tracks,
                       int actual_count, int shutdown_offset, const LogFn& log,
                       qint64 last_start_nudge = 0);

}  // namespace km::nml
