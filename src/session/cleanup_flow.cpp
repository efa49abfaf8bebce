/*
 * Finds what a cleanup can remove, words the results, and runs a clean-up ahead of a generate job.
 * find_cleanup only looks, and sorts its findings into the playlist's own mockups, the folder's
 * others and lost links. clean_before finds and removes under one hold of the folder's lock.
 * clean_then_generate wraps it for a worker thread and turns its exceptions into a log line
 * followed by an empty result.
 */
#include "session/cleanup_flow.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "jobs/folder_lock.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::session {

namespace {

// The folder's mockups that another playlist made; none when there are none.
std::optional<jobs::CleanupTargets> others_only(const jobs::CleanupTargets& found)
{
    if (found.mockups.isEmpty()) {
        return std::nullopt;
    }
    // Built afresh from the mockups that remain: the link and file lists in `found` still cover
    // the playlist's own mockups, which the caller took out of `mockups` alone. Two remaining
    // mockups with 3 and 1 links give 4 links here.
    jobs::CleanupTargets others;
    others.mockups = found.mockups;
    for (const jobs::MockupToClean& mockup : found.mockups) {
        for (const jobs::RecordedLink& link : mockup.links) {
            others.links.append(link.path());
        }
        others.mockup_files += mockup.files;
        others.set_names.append(QFileInfo(mockup.mockup_path).fileName());
    }
    return others;
}

// A missing value counts as empty, so a search that failed before filling it reads as nothing to
// remove.
bool empty_targets(const std::optional<jobs::CleanupTargets>& targets)
{
    return !targets || (targets->links.isEmpty() && targets->mockup_files.isEmpty());
}

}  // namespace

bool CleanupFindings::empty() const
{
    // `stopped` is not weighed here: a search stopped while waiting for the lock also reads as
    // empty, so a caller that must tell the two apart looks at the flag.
    return empty_targets(own) && empty_targets(others) && lost.isEmpty();
}

CleanupFindings find_cleanup(const QString& nml_path, const std::stop_token& stop, const LogFn& log)
{
    CleanupFindings found;
    try {
        // Held to the end of this try block, so both searches see the same state of the folder;
        // the ledger is read after its release.
        const jobs::FolderLock lock(QFileInfo(nml_path).path(), stop, log);
        // Must come before the folder-wide search, whose filter dereferences found.own. If that
        // second search throws, the own findings are kept and only `others` stays unset.
        found.own = jobs::find_cleanup_targets(nml_path);
        jobs::CleanupTargets others =
            jobs::find_cleanup_targets(jobs::CleanupScope::of_folder_of(nml_path));
        // The folder's scope takes in this playlist too. Its mockups are dropped by path, or the
        // DJ would be asked about them twice.
        others.mockups.removeIf([&found](const jobs::MockupToClean& mockup) {
            return std::any_of(found.own->mockups.cbegin(), found.own->mockups.cend(),
                               [&mockup](const jobs::MockupToClean& own) {
                                   return own.mockup_path == mockup.mockup_path;
                               });
        });
        found.others = others_only(others);
    } catch (const std::exception& error) {
        log(u"⚠  "_s + error_text(error), LogTag::warn);
    } catch (const JobStopped&) {
        // This handler works below the std::exception one only as long as JobStopped does not
        // derive from std::exception. A stop returns at once, without reading the ledger, whereas
        // an error above is logged and the search goes on to the lost links.
        log(QCoreApplication::translate("km::session", "stopped."), LogTag::warn);
        found.stopped = true;
        return found;
    }
    try {
        found.lost = jobs::find_lost_links();
    } catch (const std::exception& error) {
        log(u"⚠  "_s + error_text(error), LogTag::warn);
    }
    return found;
}

// A count of zero leaves its part out: 0 links and 2 files give only the part about mockup files.
std::optional<QString> found_text(qsizetype links, qsizetype mockup_files)
{
    QStringList parts;
    if (links > 0) {
        parts.append(QCoreApplication::translate("km::session", "%Ln symlink(s) in music folders",
                                                 nullptr, int(links)));
    }
    if (mockup_files > 0) {
        parts.append(QCoreApplication::translate(
            "km::session", "%Ln mockup file(s) in the History folder", nullptr, int(mockup_files)));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return QCoreApplication::translate("km::session", "found: %1").arg(parts.join(u", "_s));
}

QString removed_text(int links)
{
    return QCoreApplication::translate("km::session", "✓ removed %Ln symlink(s).", nullptr, links);
}

QString deleted_text(const QString& path)
{
    return QCoreApplication::translate("km::session", "✓ deleted %1")
        .arg(QFileInfo(path).fileName());
}

QString not_deleted_text(const QString& path)
{
    return QCoreApplication::translate("km::session", "could not delete %1")
        .arg(QFileInfo(path).fileName());
}

void log_problems(const QStringList& problems, const LogFn& log)
{
    for (const QString& problem : problems) {
        log(u"⚠  "_s + problem, LogTag::warn);
    }
}

QString links_left_text(const jobs::CleanupOutcome& outcome)
{
    QStringList kept;
    for (const QString& mockup : outcome.kept_mockups) {
        kept.append(QFileInfo(mockup).fileName());
    }
    return QCoreApplication::translate("km::session",
                                       "%Ln link(s) left, listed in the record of %1", nullptr,
                                       int(outcome.links_left))
        .arg(kept.join(u", "_s));
}

void clean_before(const QString& nml_path, const LogFn& log, const std::stop_token& stop)
{
    log(QCoreApplication::translate("km::session", "scanning for existing symlinks…"),
        LogTag::section);
    // Lives until the function returns, so no other run that takes this lock can change the folder
    // between the search and the removal. `stop` is handed to the lock only.
    const jobs::FolderLock lock(QFileInfo(nml_path).path(), stop, log);
    const jobs::CleanupTargets targets = jobs::find_cleanup_targets(nml_path);
    log_problems(targets.problems, log);
    const jobs::CleanupOutcome outcome = jobs::remove_cleanup_targets(targets);
    // Chosen by what was found, while the count in the other branch is what was really removed. If
    // 3 links were found and 1 would not go, the line says 2, and the warnings follow.
    if (targets.links.isEmpty()) {
        log(QCoreApplication::translate("km::session", "no symlinks found."), LogTag::ok);
    } else {
        log(QCoreApplication::translate("km::session",
                                        "✓ removed %Ln symlink(s) from music folders.", nullptr,
                                        int(outcome.links_removed)),
            LogTag::ok);
    }
    // Each file that could not be deleted and each link that could not be removed, so that
    // nothing is reported as gone that is not.
    for (const QString& path : outcome.failed) {
        log(u"⚠  "_s + not_deleted_text(path), LogTag::warn);
    }
    log_problems(outcome.problems, log);
}

void clean_then_generate(const jobs::GenerateArgs& args, LogQueue& log_q, DoneQueue& done_q,
                         const GenerateJob& generate)
{
    try {
        clean_before(args.nml_path, queue_log_fn(log_q), args.stop);
    } catch (const JobStopped&) {
        log_q.put({QCoreApplication::translate("km::session", "stopped."), LogTag::warn});
        // Put after the log line, since the reader of the queues counts on every line being there
        // before the result. Each early return puts one empty result, so that the reader is not
        // left waiting.
        done_q.put(std::monostate());
        return;
    } catch (const std::exception& error) {
        log_q.put({QCoreApplication::translate("km::session", "Error: %1").arg(error_text(error)),
                   LogTag::warn});
        done_q.put(std::monostate());
        return;
    }
    // Runs after clean_before has let go of the folder's lock, and outside the try, so the
    // "Error:" line above speaks for the clean-up alone. The job puts its own result in done_q.
    generate(args, log_q, done_q);
}

}  // namespace km::session
