/*
 * Cleans up mockups in two passes: a finding pass that only reads, and a removing pass. The first
 * sorts each recorded link by its state on disk into those to unlink and those that must stay
 * listed, and keeps a fingerprint of the record. The second reads the record again, compares
 * fingerprints and looks at each link once more before it unlinks. A mockup's files go only when
 * no link and no damaged line is left; otherwise its record is rewritten with the rest. Home
 * folders and the ledger are settled once, after the last mockup.
 */
#include "jobs/cleanup.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/home_links.h"
#include "jobs/kill_point.h"
#include "jobs/link_ledger.h"
#include "jobs/mockup_links.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// Names what stays: the mockup with its record, or a record alone (a run cut short).
QString kept_words(const QString& mockup_path)
{
    // Asked at the time of the call, so the words fit what is on disk now and not what was found
    // earlier.
    return QFileInfo::exists(mockup_path)
               ? QCoreApplication::translate(
                     "km::jobs",
                     "%1 and its record were kept, so that a later cleanup can "
                     "finish the job.")
                     .arg(quoted_file_name(mockup_path))
               : QCoreApplication::translate(
                     "km::jobs", "%1 was kept, so that a later cleanup can finish the job.")
                     .arg(quoted_file_name(nml::record_path(mockup_path)));
}

// A mockup in the scope decides alone, and the history is then not looked at. With neither set,
// every mockup of the folder is in scope.
bool in_scope(const MockupGroup& group, const CleanupScope& scope)
{
    if (scope.mockup) {
        return same_mockup(group.mockup_path, *scope.mockup);
    }
    return !scope.history || group.history == *scope.history;
}

QString damaged_words(const QString& mockup_path, const RecordLine& line)
{
    return QCoreApplication::translate(
               "km::jobs",
               "line %1 of the record of %2 is no link of the tool's, and was left alone")
        .arg(line.number)
        .arg(quoted_file_name(mockup_path));
}

}  // namespace

CleanupScope CleanupScope::of_history(const QString& nml_path)
{
    // The path is only taken apart, never opened, so this works for a playlist that has been
    // deleted.
    const QFileInfo info(nml_path);
    return {info.path(), info.fileName(), std::nullopt};
}

CleanupScope CleanupScope::of_folder_of(const QString& path)
{
    return {QFileInfo(path).path(), std::nullopt, std::nullopt};
}

CleanupScope CleanupScope::of_folder(const QString& folder)
{
    return {folder, std::nullopt, std::nullopt};
}

CleanupScope CleanupScope::of_mockup(const QString& mockup_path)
{
    return {QFileInfo(mockup_path).path(), std::nullopt, mockup_path};
}

CleanupTargets find_cleanup_targets(const QString& nml_path)
{
    return find_cleanup_targets(CleanupScope::of_history(nml_path));
}

CleanupTargets find_cleanup_targets(const CleanupScope& scope)
{
    const FolderMockups found = mockups_in(scope.folder);
    const QString root = nml::volume_root();
    CleanupTargets targets;
    for (const FolderMockups::Unreadable& unreadable : found.unreadable) {
        // An unreadable mockup is reported for a history scope too, without comparing its history;
        // only a scope of one mockup narrows these down.
        if (!scope.mockup || same_mockup(unreadable.mockup_path, *scope.mockup)) {
            targets.problems.append(unreadable.why + u": "_s + kept_words(unreadable.mockup_path));
        }
    }
    for (const MockupGroup& group : found.mockups) {
        if (!in_scope(group, scope)) {
            continue;
        }
        MockupToClean mockup{group.files, {}, group.mockup_path, {}, group.fingerprint};
        // What is kept starts with the history and the damaged lines, because the removal may
        // write it back as the whole record.
        mockup.kept.history = group.content.history;
        mockup.kept.damaged = group.content.damaged;
        for (const RecordLine& line : group.content.damaged) {
            targets.problems.append(damaged_words(group.mockup_path, line));
        }
        for (const RecordedLink& link : group.content.links) {
            const LinkState state = link_state(link, root);
            if (state.kind == LinkState::present) {
                mockup.links.append(link);
                // The flat lists serve for counting and showing; the removal itself goes through
                // the mockups. The number of links here is also the total that progress is started
                // with.
                targets.links.append(link.path());
            } else if (state.kind != LinkState::gone) {
                // Neither present nor gone: the link is not touched, but stays in the record. A
                // link that is gone lands in neither list, so it drops out when the record is
                // rewritten.
                mockup.kept.links.append(link);
                targets.problems.append(state.why);
            }
        }
        // Said once per mockup, after the reasons. With three links out of reach, the problems
        // gain three reasons and then this one line.
        if (!mockup.kept.links.isEmpty() || !mockup.kept.damaged.isEmpty()) {
            targets.problems.append(kept_words(group.mockup_path));
        }
        targets.mockup_files += mockup.files;
        targets.set_names.append(QFileInfo(group.mockup_path).fileName());
        targets.mockups.append(std::move(mockup));
    }
    return targets;
}

CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets)
{
    return remove_cleanup_targets(targets, RemovalControl{});
}

// Failures are gathered in the outcome and the loop goes on, so one mockup that cannot be finished
// does not hold up the others.
CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets, const RemovalControl& control)
{
    const QString root = nml::volume_root();
    CleanupOutcome outcome;
    if (control.progress) {
        control.progress->start(ProgressStep::removing_links, targets.links.size());
    }
    for (const MockupToClean& mockup : targets.mockups) {
        // The loop carries on after a stop instead of breaking off, so that every later mockup is
        // still counted and named in the outcome.
        if (control.stop.stop_requested()) {
            // Left as found: its record lists every link it has.
            outcome.stopped = true;
            outcome.links_left += mockup.links.size();
            outcome.kept_mockups.append(mockup.mockup_path);
            continue;
        }
        // A run may have made this mockup again since it was found: what was found is not
        // what its record says now.
        try {
            const std::optional<MockupGroup> now = read_mockup_again(mockup.mockup_path);
            // An empty result means there is no such mockup any more, which is passed over without
            // a word; a different fingerprint is reported. Either way its links are not touched,
            // since the list in hand may be out of date.
            if (!now || now->fingerprint != mockup.fingerprint) {
                if (now) {
                    outcome.problems.append(
                        QCoreApplication::translate(
                            "km::jobs", "%1 was made again meanwhile and was left as it is now.")
                            .arg(quoted_file_name(mockup.mockup_path)));
                }
                continue;
            }
        } catch (const std::exception& error) {
            outcome.problems.append(error_text(error) + u": "_s + kept_words(mockup.mockup_path));
            continue;
        }
        // Begins with what the finding pass decided to keep and grows by each link that stays.
        // Whatever is in here at the end of the loop becomes the new record.
        RecordContent left = mockup.kept;
        const qsizetype problems_before = outcome.problems.size();
        qsizetype left_for_stop = 0;
        for (const RecordedLink& link : mockup.links) {
            // Checked before each link, never in the middle of one. If a stop comes after two of
            // five links, the other three go into the record and are counted in left_for_stop.
            if (control.stop.stop_requested()) {
                outcome.stopped = true;
                ++left_for_stop;
                left.links.append(link);
                continue;
            }
            if (control.progress) {
                control.progress->advance();
            }
            // Looked at again: the DJ may have put something else there meanwhile.
            const LinkState state = link_state(link, root);
            if (state.kind == LinkState::gone) {
                // Listed as removed but not counted in links_removed. With three links of which
                // one was gone already, the list has three and the count is two.
                outcome.removed.append(link);
                continue;
            }
            if (state.kind == LinkState::present) {
                // ENOENT means the link vanished between the look and the unlink, which is the
                // result wanted, so it is no failure.
                if (::unlink(QFile::encodeName(link.path()).constData()) == 0 || errno == ENOENT) {
                    ++outcome.links_removed;
                    outcome.removed.append(link);
                    kill_point();
                    continue;
                }
                outcome.problems.append(
                    QCoreApplication::translate("km::jobs",
                                                "the link %1 in %2 could not be removed (%3).")
                        .arg(quoted_file_name(link.path()), link.folder, system_error_text(errno)));
            } else {
                outcome.problems.append(state.why + u'.');
            }
            // Reached by a link that could not be unlinked and by one that is neither present nor
            // gone. Without this line the rewritten record would lose it, and no later cleanup
            // would know of it.
            left.links.append(link);
        }
        if (left.links.isEmpty() && left.damaged.isEmpty()) {
            // The record last: until it goes, it lists what may still be there.
            const DeletedFiles deleted = delete_mockup_files(mockup.files);
            outcome.deleted += deleted.deleted;
            outcome.failed += deleted.failed;
            continue;
        }
        {
            // What was settled goes from the record; what is left stays listed there.
            try {
                // The record is written before the unfinished one is unlinked. If writing throws,
                // the unlink is skipped, so the older list is still there.
                write_record(nml::record_path(mockup.mockup_path), left);
                ::unlink(
                    QFile::encodeName(nml::unfinished_record_path(mockup.mockup_path)).constData());
            } catch (const std::exception& error) {
                outcome.problems.append(error_text(error));
            }
        }
        // Only problems new to this mockup count. One kept just for a stop adds none here and is
        // named through kept_mockups instead.
        if (outcome.problems.size() > problems_before) {
            outcome.problems.append(kept_words(mockup.mockup_path));
        }
        if (left_for_stop > 0) {
            outcome.links_left += left_for_stop;
            outcome.kept_mockups.append(mockup.mockup_path);
        }
    }
    if (control.progress) {
        control.progress->finish();
    }
    // Waits until all mockups are done, and includes links found gone, whose folders may be empty
    // as well.
    remove_emptied_home_folders(outcome.removed);
    try {
        forget_in_ledger(outcome.removed);
    } catch (const std::exception& error) {
        // The links are off the disk by now, so a ledger that cannot be updated is only reported.
        outcome.problems.append(error_text(error));
    }
    return outcome;
}

DeletedFiles delete_mockup_files(const QStringList& files)
{
    DeletedFiles result;
    for (const QString& path : files) {
        const QFileInfo info(path);
        // exists() follows a link and is false for one whose target is missing; isSymLink()
        // catches that case, so a dangling link is deleted too.
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        (QFile::remove(path) ? result.deleted : result.failed).append(path);
        kill_point();
    }
    return result;
}

}  // namespace km::jobs
