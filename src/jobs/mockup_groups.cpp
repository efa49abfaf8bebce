#include "jobs/mockup_groups.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/mockup_links.h"
#include "nml/file_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A mockup's path without its ".nml", which its other files share.
QString stem_of(const QString& mockup_path)
{
    return mockup_path.endsWith(u".nml"_s, Qt::CaseInsensitive) ? mockup_path.chopped(4)
                                                                : mockup_path;
}

bool exists_here(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Reads what the record and the journal of a mockup list; throws km::Error naming the file
// that cannot be read.
MockupGroup read_group(const QString& mockup_path)
{
    MockupGroup group;
    group.mockup_path = mockup_path;
    const QString record = nml::record_path(mockup_path);
    const QString journal = nml::unfinished_record_path(mockup_path);
    for (const QString& path : {mockup_path, nml::sidecar_path(mockup_path), record, journal}) {
        if (exists_here(path)) {
            group.files.append(path);
        }
    }
    QSet<QString> listed;
    bool has_list = false;
    for (const QString& path : {record, journal}) {
        const std::optional<RecordContent> content = read_record_file(path);
        if (!content) {
            continue;
        }
        has_list = true;
        group.fingerprint += read_utf8_bytes(path) + '\0';
        if (!group.content.history) {
            group.content.history = content->history;
        }
        for (const RecordedLink& link : content->links) {
            if (!listed.contains(link.path() + u'\n' + link.target)) {
                listed.insert(link.path() + u'\n' + link.target);
                group.content.links.append(link);
            }
        }
        group.content.damaged += content->damaged;
    }
    if (!has_list) {
        group.content.links = links_of_mockup(mockup_path);
    }
    // A record of an earlier version does not name its history: the mockup's default name
    // does, "mockup_" and the history's name.
    group.history = group.content.history.value_or(QFileInfo(mockup_path).fileName().mid(7));
    return group;
}

}  // namespace

bool same_mockup(const QString& a, const QString& b)
{
    return stem_of(a) == stem_of(b);
}

namespace {

// Each mockup of a folder once, by the name its files share, with the mockup's own spelling
// of ".nml" when it is there.
QMap<QString, QString> mockups_by_stem(const QString& folder)
{
    // The folder is listed once for the records, journals, sidecars and mockups, each told by
    // its ending as nml's record_files_in and the others match it; another program's
    // "club-night.fakenames.txt" is not the tool's to touch, and is not "mockup_…".
    const QDir dir(folder, u"mockup_*"_s, QDir::Name,
                   QDir::Files | QDir::System | QDir::CaseSensitive | QDir::NoDotAndDotDot);
    const QStringList names = dir.entryList();
    QMap<QString, QString> by_stem;
    for (const QString& name : names) {
        if (name.endsWith(u".links.tsv"_s) || name.endsWith(u".links.tsv.unfinished"_s) ||
            name.endsWith(u".fakenames.txt"_s)) {
            const QString mockup = *nml::mockup_of_file(dir.filePath(name));
            by_stem.insert(stem_of(mockup), mockup);
        }
    }
    for (const QString& name : names) {
        if (name.endsWith(u".nml"_s, Qt::CaseInsensitive)) {
            const QString path = dir.filePath(name);
            by_stem.insert(stem_of(path), path);
        }
    }
    return by_stem;
}

// The history a record or a journal names in its first line, read alone.
std::optional<QString> history_named_in(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return read_record_text(file.readLine(64 * 1024)).history;
}

}  // namespace

QStringList mockup_names_of_history(const QString& nml_path)
{
    const QFileInfo history(nml_path);
    QStringList names;
    for (const QString& mockup : mockups_by_stem(history.path())) {
        std::optional<QString> named = history_named_in(nml::record_path(mockup));
        if (!named) {
            named = history_named_in(nml::unfinished_record_path(mockup));
        }
        const QString name = QFileInfo(mockup).fileName();
        if (named.value_or(name.mid(7)) == history.fileName()) {
            names.append(name);
        }
    }
    return names;
}

std::optional<QString> newest_mockup_of_history(const QString& nml_path)
{
    const QDir folder = QFileInfo(nml_path).dir();
    std::optional<QString> newest;
    QDateTime newest_time;
    for (const QString& name : mockup_names_of_history(nml_path)) {
        const QFileInfo mockup(folder.filePath(name));
        if (!newest || mockup.lastModified() > newest_time) {
            newest = mockup.filePath();
            newest_time = mockup.lastModified();
        }
    }
    return newest;
}

FolderMockups mockups_in(const QString& folder)
{
    const QMap<QString, QString> by_stem = mockups_by_stem(folder);
    FolderMockups found;
    for (const QString& mockup : std::as_const(by_stem)) {
        try {
            found.mockups.append(read_group(mockup));
        } catch (const std::exception& error) {
            found.unreadable.append({mockup, error_text(error)});
        }
    }
    return found;
}

FolderMockups mockups_of_history(const QString& folder, const QString& history,
                                 const QString& mockup_path)
{
    const QMap<QString, QString> by_stem = mockups_by_stem(folder);
    FolderMockups found;
    for (const QString& mockup : std::as_const(by_stem)) {
        // A month of mockups in one folder: each run reads only its own records whole.
        if (!same_mockup(mockup, mockup_path)) {
            std::optional<QString> named = history_named_in(nml::record_path(mockup));
            if (!named) {
                named = history_named_in(nml::unfinished_record_path(mockup));
            }
            if (named.value_or(QFileInfo(mockup).fileName().mid(7)) != history) {
                continue;
            }
        }
        try {
            found.mockups.append(read_group(mockup));
        } catch (const std::exception& error) {
            found.unreadable.append({mockup, error_text(error)});
        }
    }
    return found;
}

std::optional<MockupGroup> read_mockup_again(const QString& mockup_path)
{
    MockupGroup group = read_group(mockup_path);
    if (group.files.isEmpty()) {
        return std::nullopt;
    }
    return group;
}

}  // namespace km::jobs
