#pragma once

#include "jobs/link_record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace km::jobs {

/// One mockup in a History folder, as a cleanup finds it: its files (the mockup, its sidecar
/// and its record of links, those that are there) and the links it owns that still lead
/// where their record says.
struct MockupToClean {
    QStringList files;
    QList<RecordedLink> links;
};

/// What cleaning up after one history playlist removes: every mockup in the playlist's
/// folder, each with its sidecar, its record and the links it recorded (for a mockup of an
/// earlier version without a record, the links its sidecar and entries show it made). No
/// other link is ever among them: neither the DJ's own, nor another folder's mockups'.
struct CleanupTargets {
    QStringList links;             ///< the links to remove, each still leading where recorded
    QStringList mockup_files;      ///< the mockup, sidecar and record files to delete
    QList<MockupToClean> mockups;  ///< the same, mockup by mockup
    /// What could not be looked at, in words, each naming the mockup that therefore stays
    /// as it is (with its record), so that a later cleanup can finish the job.
    QStringList problems;
};

/// Collects, and removes nothing of, what a cleanup after `nml_path` would remove. A mockup
/// whose record is damaged or whose links cannot be looked at is left out, and said in
/// `problems`. Never fails; any thread.
CleanupTargets find_cleanup_targets(const QString& nml_path);

/// What a cleanup removed, and what it could not.
struct CleanupOutcome {
    int links_removed = 0;
    QStringList deleted;   ///< files deleted
    QStringList failed;    ///< files that could not be deleted
    QStringList problems;  ///< links that could not be removed, and the mockups kept for them
};

/// Removes what `targets` found: each mockup's links, each only while it still leads where
/// its record says (a link and never its target), then the mockup's files. A mockup with a
/// link that could not be removed keeps its files, so that a later cleanup can finish the
/// job. Never fails; any thread.
CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets);

/// The files that delete_mockup_files deleted, and those it could not.
struct DeletedFiles {
    QStringList deleted;
    QStringList failed;
};

/// Deletes each of `files` that is still there (a link is deleted itself, never its target);
/// one that is gone already appears in neither list. Never fails.
DeletedFiles delete_mockup_files(const QStringList& files);

}  // namespace km::jobs
