#pragma once

#include "base/log.h"
#include "jobs/job_report.h"
#include "nml/history_tracks.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace km::jobs {

/// A generate run's history for the writer, kept as its UTF-8 bytes: thousands of tracks
/// cost a few bytes each, not a record of texts each.
struct MockupSource {
    QString nml_path;
    QByteArrayView content;        ///< the history's text, after the nudges
    QByteArrayView key_text;       ///< the text that `tracks` point into (the content itself)
    QList<nml::KeySpan> tracks;    ///< the mockup's tracks' keys, in playlist order
    qsizetype actual_count = 0;    ///< how many of them are the file's own entries
    QList<nml::KeySpan> own_keys;  ///< every track key of the content, when known already
};

/// What a front end asks of write_mockup beyond the mockup itself.
struct WriteOptions {
    /// Told how far the links have come, and each link with what became of it; none: nobody.
    JobReport* report = nullptr;
    /// Only works out and logs what would be made, and gives the mockup's path: no link, file,
    /// record, journal or ledger line is made, and nothing is removed.
    bool dry_run = false;
    /// Every track's link goes to the tool's folder of links on the computer's drive.
    bool links_in_one_folder = false;
};

/// Makes the mockup of a history playlist: for each of the first min(tracks, names) tracks a
/// symbolic link named with its fake name beside the real audio file (for drives that hold
/// none, see below), the text rewritten so that each of the file's own entries points at its
/// link (its KEY, and the FILE of the collection LOCATION that forms its key), tracks at or
/// beyond `actual_count` appended as made-up entries, and the mockup and sidecar files
/// written beside the input, each replaced whole. Logs one line per track and a summary;
/// returns the mockup file's path.
/// Within a run a link name in a folder belongs to one audio file ("Name (2).mp3" when it
/// is taken); only the tool's own links are ever replaced, and a link is made only in its
/// track's own music folder or the tool's folder of links; a track without a safe place gets
/// no link and counts as skipped. Throws km::Error when a link cannot be removed or made, or
/// a file cannot be written, after removing every link the run made (and a mockup without
/// its sidecar). When `stop` asks to stop before the files are written, throws JobStopped
/// after removing
/// every link the run made. Runs on the generate job's thread.
///
/// The tracks of a drive that cannot hold links (found at its first link, once per drive),
/// and every track when `options.links_in_one_folder` is set, get their links in the mockup's
/// subfolder of the tool's folder of links on the computer's drive (home_links_folder()),
/// and their entries name that folder as a history names a folder of that drive. Throws
/// km::Error when that folder cannot be made, or no place under the volume root leads to it.
QString write_mockup(const MockupSource& source, const QStringList& fake_names,
                     const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop, const WriteOptions& options = {});

}  // namespace km::jobs
