#pragma once

#include "base/progress.h"
#include "jobs/link_record.h"
#include "jobs/mockup_groups.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace km::jobs {

/// Which mockups of a History folder a cleanup is about.
struct CleanupScope {
    QString folder;                  ///< the History folder
    std::optional<QString> history;  ///< only the mockups of this history (its file name)
    std::optional<QString> mockup;   ///< only this mockup (its path)

    /// The mockups made from the history playlist at `nml_path`, there or not any more.
    static CleanupScope of_history(const QString& nml_path);
    /// Every mockup in the folder of `path` (a history playlist or a mockup).
    static CleanupScope of_folder_of(const QString& path);
    /// Every mockup in `folder`.
    static CleanupScope of_folder(const QString& folder);
    /// The one mockup at `mockup_path`.
    static CleanupScope of_mockup(const QString& mockup_path);
};

/// One mockup in a History folder, as a cleanup finds it: its files (the mockup, its sidecar,
/// its record and a journal, those that are there), the links it owns that still lead where
/// their record says, and what must stay listed: links whose folder cannot be reached now,
/// and lines that are no link the tool made.
struct MockupToClean {
    QStringList files;
    QList<RecordedLink> links;
    QString mockup_path;
    RecordContent kept;      ///< what stays in its record after the cleanup
    QByteArray fingerprint;  ///< its record and journal as found
};

/// What a cleanup removes: the mockups in scope, each with its sidecar, its record and the
/// links it recorded (for a mockup of an earlier version without a record, the links its
/// sidecar and entries show it made). No other link is ever among them: neither the DJ's
/// own, nor another folder's mockups'.
struct CleanupTargets {
    QStringList links;             ///< the links to remove, each still leading where recorded
    QStringList mockup_files;      ///< the mockup, sidecar and record files to delete
    QList<MockupToClean> mockups;  ///< the same, mockup by mockup
    /// What could not be looked at or is not trusted, in words, each naming the mockup that
    /// therefore stays (with its record), so that a later cleanup can finish the job.
    QStringList problems;
    /// The mockups' names as the DJ knows them (their file names), in order.
    QStringList set_names;
};

/// Collects, and removes nothing of, what a cleanup after the history at `nml_path` would
/// remove: that history's mockups. Never fails; any thread.
CleanupTargets find_cleanup_targets(const QString& nml_path);

/// The same for any scope.
CleanupTargets find_cleanup_targets(const CleanupScope& scope);

/// What a cleanup removed, and what it could not.
struct CleanupOutcome {
    int links_removed = 0;
    QStringList deleted;   ///< files deleted
    QStringList failed;    ///< files that could not be deleted
    QStringList problems;  ///< links that could not be removed, and the mockups kept for them
    QList<RecordedLink> removed;  ///< the links removed, and those found gone
    /// A stop came before all was removed: what is left stays listed in the records of
    /// `kept_mockups`, so that a later cleanup can finish the job.
    bool stopped = false;
    qsizetype links_left = 0;  ///< links not removed since the stop came first
    QStringList kept_mockups;  ///< the mockups kept, with their records, for the stop
};

/// How a cleanup's removal is watched and stopped by the front end that runs it.
struct RemovalControl {
    /// Asks the removal to stop after the link under way: what is left stays recorded.
    std::stop_token stop;
    /// Told how far the removal of links has come; none: nobody.
    Progress* progress = nullptr;
};

/// Removes what `targets` found: each mockup's links, each only while it still leads where
/// its record says (a link and never its target), then the mockup's files. A mockup with a
/// link that could not be removed or reached, or a line not trusted, keeps its mockup and
/// sidecar, and its record then lists only what is left, so that a later cleanup can finish
/// the job; a mockup whose record changed since it was found (a run made it again meanwhile)
/// is left as it is. A link already gone counts as removed; the links removed are taken out
/// of the user's ledger, and the tool's folders of links that they leave empty are removed.
/// Never fails; any thread; the caller holds the folder's lock.
CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets);

/// The same, watched and stopped through `control`: once a stop is asked, the mockup under way
/// keeps its files and its record lists the links that are left, and later mockups are left
/// as they were; the outcome then says so.
CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets, const RemovalControl& control);

/// The files that delete_mockup_files deleted, and those it could not.
struct DeletedFiles {
    QStringList deleted;
    QStringList failed;
};

/// Deletes each of `files` that is still there (a link is deleted itself, never its target);
/// one that is gone already appears in neither list. Never fails.
DeletedFiles delete_mockup_files(const QStringList& files);

}  // namespace km::jobs
