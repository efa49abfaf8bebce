#include "jobs/cleanup.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/mockup_links.h"
#include "nml/file_names.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A mockup's files share its name up to their endings: "mockup_x.nml", "mockup_x.fakenames.txt"
// and "mockup_x.links.tsv" belong together.
QString group_of(const QString& path)
{
    for (const QStringView ending : {u".fakenames.txt", u".links.tsv", u".nml"}) {
        if (path.endsWith(ending, Qt::CaseInsensitive)) {
            return path.chopped(ending.size());
        }
    }
    return path;
}

// Names what stays: the mockup with its record, or a record alone (a run cut short).
QString kept_words(const QString& mockup_path)
{
    const QString what = QFileInfo::exists(mockup_path)
                             ? quoted_file_name(mockup_path) + u" and its record were"_s
                             : quoted_file_name(nml::record_path(mockup_path)) + u" was"_s;
    return u"%1 kept, so that a later cleanup can finish the job."_s.arg(what);
}

}  // namespace

CleanupTargets find_cleanup_targets(const QString& nml_path)
{
    const QString folder = QFileInfo(nml_path).path();
    // No name matches two patterns: each has its own ending.
    QMap<QString, QStringList> groups;
    for (const QString& path : nml::mockup_files_in(folder) + nml::sidecar_files_in(folder) +
                                   nml::record_files_in(folder)) {
        groups[group_of(path)].append(path);
    }

    CleanupTargets targets;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QString mockup_path = group.key() + u".nml"_s;
        MockupToClean mockup{group.value(), {}};
        try {
            for (const RecordedLink& link : links_of_mockup(mockup_path)) {
                if (still_recorded(link)) {
                    mockup.links.append(link);
                }
            }
        } catch (const std::exception& error) {
            targets.problems.append(error_text(error) + u": "_s + kept_words(mockup_path));
            continue;
        }
        for (const RecordedLink& link : mockup.links) {
            targets.links.append(link.path());
        }
        targets.mockup_files += mockup.files;
        targets.mockups.append(std::move(mockup));
    }
    return targets;
}

CleanupOutcome remove_cleanup_targets(const CleanupTargets& targets)
{
    CleanupOutcome outcome;
    for (const MockupToClean& mockup : targets.mockups) {
        bool finished = true;
        for (const RecordedLink& link : mockup.links) {
            try {
                // Looked at again: the DJ may have put something else there meanwhile.
                if (!still_recorded(link)) {
                    continue;
                }
                if (::unlink(QFile::encodeName(link.path()).constData()) == 0) {
                    ++outcome.links_removed;
                    continue;
                }
                const QString why = system_error_text(errno);
                outcome.problems.append(u"the link %1 in %2 could not be removed (%3)."_s.arg(
                    quoted_file_name(link.path()), link.folder, why));
            } catch (const std::exception& error) {
                outcome.problems.append(error_text(error) + u'.');
            }
            finished = false;
        }
        if (!finished) {
            outcome.problems.append(kept_words(group_of(mockup.files.value(0)) + u".nml"_s));
            continue;
        }
        const DeletedFiles deleted = delete_mockup_files(mockup.files);
        outcome.deleted += deleted.deleted;
        outcome.failed += deleted.failed;
    }
    return outcome;
}

DeletedFiles delete_mockup_files(const QStringList& files)
{
    DeletedFiles result;
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        (QFile::remove(path) ? result.deleted : result.failed).append(path);
    }
    return result;
}

}  // namespace km::jobs
