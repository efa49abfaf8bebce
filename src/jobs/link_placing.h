#pragma once

#include "base/log.h"
#include "jobs/home_drive.h"
#include "jobs/job_report.h"
#include "jobs/link_record.h"
#include "jobs/mockup_writer.h"
#include "jobs/run_links.h"
#include "nml/collection_rebuild.h"
#include "nml/playlist_entries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace km::jobs {

/// The mockup's folder of links on the computer's drive, made when first needed, with how
/// the mockup names it. `source` and `own_keys` must outlive it.
class HomePlace {
public:
    HomePlace(const QString& mockup_path, const MockupSource& source,
              const QList<nml::KeySpan>& own_keys, const QString& root);

    bool made() const { return !m_folder.isEmpty(); }
    /// Whether making it was tried: a run that fails then removes what it left empty.
    bool tried() const { return m_tried; }
    const QString& folder() const { return m_folder; }
    const QString& folder_key() const { return m_folder_key; }
    const FolderKey& key() const { return m_key; }

    /// Makes the folder once; throws km::Error when no drive under the root leads to it.
    void make();

private:
    QString m_mockup_path;
    const MockupSource& m_source;
    const QList<nml::KeySpan>& m_own_keys;
    QString m_root;
    QString m_folder;
    QString m_folder_key;
    FolderKey m_key;
    bool m_tried = false;
};

/// What placing the links gives the rest of a run: how the mockup names each track's link.
struct PlacedLinks {
    /// For each of the file's own entries kept: its link's name, and the folder that replaces
    /// its own when the link is in the folder of links (else empty), both as the file writes them.
    QList<QByteArray> escaped_links;
    QList<QByteArray> escaped_folders;
    QList<nml::ExtraEntry> extras;  ///< the made-up entries that fill the mockup
    QList<RecordedLink> recorded;   ///< each link the run made or took over, once
    QList<nml::ShownEntry> shown;   ///< every track as the mockup's collection shows it
    qsizetype skipped = 0;          ///< tracks that got no link
};

/// Where and how the links of a run are placed.
struct PlacingRun {
    const MockupSource& source;
    const QStringList& fake_names;
    qsizetype count = 0;  ///< how many of the tracks get a name
    QString root;         ///< the folder of the drives
    bool links_in_one_folder = false;
};

/// Places each track's link (see write_mockup): beside its audio file, or in the folder of
/// links for a drive found to hold none and for every track when asked. Logs one line per
/// track, tells `report` what became of each link, and advances `progress`. Throws
/// JobStopped when `stop` asks, and km::Error when a link cannot be made; the links made so
/// far are `links`' to remove.
PlacedLinks place_links(const PlacingRun& run, RunLinks& links, HomePlace& home, const LogFn& log,
                        const std::stop_token& stop, JobReport* report);

}  // namespace km::jobs
