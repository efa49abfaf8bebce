/*
 * Replaces the earlier mockups of a history once a new one is written. earlier_mockups collects
 * their links, damaged lines and files, and not_taken_over picks the links that the new record
 * does not list. finish_replacing then deletes the old files, removes the pending links, rewrites
 * the new record with those that stayed, and settles the ledger. Apart from an unreadable record
 * at the new mockup's own path, which throws, trouble is logged as a warning and the work goes on.
 */
#include "jobs/earlier_mockups.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/home_links.h"
#include "jobs/kill_point.h"
#include "jobs/link_ledger.h"
#include "jobs/mockup_links.h"
#include "nml/history_tracks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// The file itself, however the disk lets its name be spelled; empty when it is not there.
QString identity(const QString& path)
{
    struct stat info {};
    // lstat looks at a link itself and not at its target, so a link and the file it leads to have
    // different identities.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    // Device and inode together, since inode numbers repeat across volumes: device 5 and inode 812
    // give "5:812".
    return u"%1:%2"_s.arg(info.st_dev).arg(info.st_ino);
}

// Removes the replaced mockups' links that this run did not take over, each only while it
// still leads where its record says; gives those that are still there or cannot be reached
// now, saying why, so that they stay listed.
QList<RecordedLink> remove_replaced(const QList<RecordedLink>& pending, const LogFn& log,
                                    Progress* progress)
{
    const QString root = nml::volume_root();
    QList<RecordedLink> left;
    if (progress) {
        progress->start(ProgressStep::removing_links, pending.size());
    }
    for (const RecordedLink& link : pending) {
        if (progress) {
            progress->advance();
        }
        const LinkState state = link_state(link, root);
        // Dropped without a warning: a link that is gone needs no place in the record.
        if (state.kind == LinkState::gone) {
            continue;
        }
        if (state.kind == LinkState::present &&
            ::unlink(QFile::encodeName(link.path()).constData()) == 0) {
            kill_point();
            continue;
        }
        // Covers a link that could not be unlinked as well as one in another state; the warning
        // below tells the two apart.
        left.append(link);
        log(QCoreApplication::translate(
                "km::jobs",
                "⚠  the earlier mockup's link %1 stays listed in this mockup's record, and a later "
                "run or cleanup removes it: %2.")
                .arg(quoted_file_name(link.path()),
                     state.kind == LinkState::present
                         ? QCoreApplication::translate("km::jobs", "it could not be removed")
                         : state.why),
            LogTag::warn);
    }
    if (progress) {
        progress->finish();
    }
    return left;
}

}  // namespace

QList<RecordedLink> not_taken_over(const QList<RecordedLink>& replaced,
                                   const QList<RecordedLink>& recorded)
{
    QSet<QString> kept;
    for (const RecordedLink& link : recorded) {
        // Path and target together make the key. If the old record has a link to x and the new one
        // has the same path leading to y, the old entry still counts as pending.
        kept.insert(link.path() + u'\n' + link.target);
    }
    QList<RecordedLink> pending;
    for (const RecordedLink& link : replaced) {
        if (!kept.contains(link.path() + u'\n' + link.target)) {
            pending.append(link);
        }
    }
    return pending;
}

EarlierMockups earlier_mockups(const QString& nml_path, const QString& mockup_path)
{
    const QString history = QFileInfo(nml_path).fileName();
    const FolderMockups found =
        mockups_of_history(QFileInfo(mockup_path).path(), history, mockup_path);
    for (const FolderMockups::Unreadable& unreadable : found.unreadable) {
        // Only the mockup about to be written over stops the run. Other unreadable ones are not
        // collected, so their files and links stay untouched.
        if (same_mockup(unreadable.mockup_path, mockup_path)) {
            throw Error(unreadable.why + u' ' +
                        QCoreApplication::translate("km::jobs",
                                                    "Mend or remove it before generating again."));
        }
    }
    EarlierMockups earlier;
    QSet<QString> listed;
    for (const MockupGroup& group : found.mockups) {
        // A mockup at the very path to be written belongs here even when its record names another
        // history, because it is replaced all the same.
        if (group.history != history && !same_mockup(group.mockup_path, mockup_path)) {
            continue;
        }
        for (const RecordedLink& link : group.content.links) {
            // Two earlier mockups may record the same link. Records with a, b and b, c give a, b,
            // c, so no link is removed or warned about twice.
            if (!listed.contains(link.path() + u'\n' + link.target)) {
                listed.insert(link.path() + u'\n' + link.target);
                earlier.links.append(link);
            }
        }
        earlier.damaged += group.content.damaged;
        earlier.mockups.append(group);
    }
    return earlier;
}

QStringList delete_replaced_files(const EarlierMockups& earlier, const QStringList& own)
{
    // Holds both the path and the identity of each new file. The path alone would miss an old name
    // that differs only in spelling, such as case, and the file just written would be deleted.
    QSet<QString> own_files;
    for (const QString& path : own) {
        own_files.insert(path);
        // An empty identity is left out, or files that are not there would all look like the same
        // one.
        if (const QString id = identity(path); !id.isEmpty()) {
            own_files.insert(id);
        }
    }
    QStringList failed;
    for (const MockupGroup& group : earlier.mockups) {
        // The record and the journal last, so that a kill meanwhile leaves the mockup listed.
        for (const QString& path : group.files) {
            if (own_files.contains(path) || own_files.contains(identity(path))) {
                continue;
            }
            const QFileInfo info(path);
            // A file already gone is no failure; a dangling link still counts as there and is
            // removed.
            if ((info.exists() || info.isSymLink()) && !QFile::remove(path)) {
                failed.append(path);
            }
            kill_point();
        }
    }
    return failed;
}

void finish_replacing(const EarlierMockups& earlier, const WrittenMockup& written,
                      const QList<RecordedLink>& recorded, const QList<RecordedLink>& pending,
                      const LogFn& log, Progress* progress)
{
    const auto warn = [&log](const std::exception& error) {
        log(u"⚠  "_s + error_text(error), LogTag::warn);
    };
    for (const RecordLine& line : earlier.damaged) {
        log(QCoreApplication::translate(
                "km::jobs",
                "⚠  line %1 of an earlier record is no link of the tool's: it was left alone, "
                "and stays in the record.")
                .arg(line.number),
            LogTag::warn);
    }
    // The new mockup's own four files are handed over as exceptions, since it may sit at the same
    // path as one it replaces.
    for (const QString& path : delete_replaced_files(
             earlier, {written.mockup, written.sidecar, written.record, written.journal})) {
        log(QCoreApplication::translate("km::jobs", "⚠  could not delete ") +
                QFileInfo(path).fileName(),
            LogTag::warn);
    }
    QList<RecordedLink> left;
    // With nothing pending the record needs no second writing and is left as it is.
    if (!pending.isEmpty()) {
        left = remove_replaced(pending, log, progress);
        remove_emptied_home_folders(pending);
        try {
            // If ten links are recorded and one of four pending ones stays, the record lists
            // eleven. The damaged lines are carried over, as the records they came from may have
            // just been deleted.
            write_record(written.record,
                         RecordContent{written.history, recorded + left, earlier.damaged});
            kill_point();
        } catch (const std::exception& error) {
            warn(error);
        }
    }
    QStringList replaced_mockups;
    for (const MockupGroup& group : earlier.mockups) {
        replaced_mockups.append(group.mockup_path);
    }
    try {
        // Runs even when nothing was pending or the record could not be rewritten, because the
        // replaced mockups must be settled in either case. It is given all the earlier links
        // beside those still listed.
        settle_in_ledger(written.mockup, recorded + left, earlier.links, replaced_mockups);
    } catch (const std::exception& error) {
        warn(error);
    }
}

}  // namespace km::jobs
