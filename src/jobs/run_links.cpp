#include "jobs/run_links.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/kill_point.h"
#include "jobs/link_maker.h"
#include "jobs/link_names.h"
#include "jobs/mockup_links.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// Far more names than any folder of a set needs; only a crafted playlist comes near it.
constexpr int MAX_NAME_NUMBER = 10000;

// Qt 6 names files in UTF-8 on every system it runs on here, as QFile::encodeName does.
QByteArray native(const QString& path)
{
    return path.toUtf8();
}

}  // namespace

RunLinks::RunLinks(const TrackFiles& track_files, const ReplacedLinks& replaced,
                   LinkJournal* journal)
    : m_track_files(track_files), m_replaced(replaced), m_journal(journal)
{
}

std::optional<RunLinks::Placed> RunLinks::try_take(Folder& folder, const QString& folder_path,
                                                   const QString& name, const Audio& audio)
{
    const QString link_path = folder_path + u'/' + name;
    if (m_track_files.contains(link_path)) {
        return std::nullopt;
    }
    const QByteArray native_link = native(link_path);
    // Nothing counts as absent unless lstat says so: a broken link still exists as a link.
    struct stat info {};
    if (::lstat(native_link.constData(), &info) == 0) {
        const auto replaced = m_replaced.constFind(link_path);
        if (!audio.exists || replaced == m_replaced.cend() || *replaced != audio.path ||
            !S_ISLNK(info.st_mode) || link_target_as_written(link_path) != audio.path) {
            return std::nullopt;
        }
        const Placed placed{name, true, true, folder_path, audio.path};
        folder.claims.insert(folded_file_name(name), {audio.owner, placed});
        return placed;
    }
    if (errno != ENOENT) {
        return std::nullopt;
    }
    // A missing audio file gets no link, but keeps its name: a later track of that name
    // must not take it, or this entry would play the other's audio.
    Claim& claim = folder.claims[folded_file_name(name)];
    claim = {audio.owner, {name, false, false, folder_path, audio.path}};
    if (!audio.exists) {
        return claim.placed;
    }
    if (!m_journal) {
        claim.placed.made = true;
        return claim.placed;
    }
    // Listed before it is made: a run cut short leaves no link that nothing lists.
    m_journal->add({folder_path, name, audio.path});
    if (const int error = make_symbolic_link(audio.path, link_path); error != 0) {
        // Made meanwhile by someone else, the name is taken after all; on a drive that holds
        // no links, no name is.
        folder.claims.remove(folded_file_name(name));
        if (error == EEXIST) {
            return std::nullopt;
        }
        const QString why =
            QCoreApplication::translate("km::jobs", "the link %1 could not be made in %2 (%3).")
                .arg(quoted_file_name(link_path), folder_path, system_error_text(error));
        if (cannot_hold_links(error)) {
            throw LinksNotHeld(why, error);
        }
        throw Error(why);
    }
    m_made.emplace_back(link_path, audio.path);
    claim.placed.made = true;
    kill_point();
    return claim.placed;
}

RunLinks::Placed RunLinks::place(const QString& real_path, const QString& folder_path,
                                 const QString& folder_key, const QString& base,
                                 const QString& extension)
{
    const qsizetype slash = real_path.lastIndexOf(u'/');
    Folder& folder = m_folders[folder_key];

    Audio audio{real_path, QString(), false};
    struct stat info {};
    audio.exists = ::stat(native(real_path).constData(), &info) == 0;
    // The file itself, however its path is spelled; a missing one by its folded name.
    audio.owner = audio.exists
                      ? u"%1:%2"_s.arg(info.st_dev).arg(info.st_ino)
                      : u"?"_s + folded_file_name(QStringView(real_path).sliced(slash + 1));

    const QString first_name = link_file_name(base, 1, extension);
    if (const auto claim = folder.claims.constFind(folded_file_name(first_name));
        claim != folder.claims.cend()) {
        if (claim->owner == audio.owner) {
            return claim->placed;
        }
    } else if (std::optional<Placed> placed = try_take(folder, folder_path, first_name, audio)) {
        return *placed;
    }

    // The name is taken: go on counting where this name's count stopped.
    const QString numbered_key = audio.owner + u'\n' + base + extension;
    if (const auto given = folder.numbered.constFind(numbered_key);
        given != folder.numbered.cend()) {
        return folder.claims[folded_file_name(*given)].placed;
    }
    int& next_number = folder.next_number[folded_file_name(base + extension)];
    for (int number = std::max(next_number, 2); number <= MAX_NAME_NUMBER; ++number) {
        const QString name = link_file_name(base, number, extension);
        if (folder.claims.contains(folded_file_name(name))) {
            continue;
        }
        if (std::optional<Placed> placed = try_take(folder, folder_path, name, audio)) {
            next_number = number + 1;
            folder.numbered.insert(numbered_key, name);
            return *placed;
        }
    }
    return {first_name, false, false, folder_path, real_path};
}

int RunLinks::remove_made(const std::function<void()>& each)
{
    int removed = 0;
    for (const auto& [link_path, target] : m_made) {
        if (link_target_as_written(link_path) == target &&
            ::unlink(native(link_path).constData()) == 0) {
            ++removed;
        }
        if (each) {
            each();
        }
    }
    m_made.clear();
    return removed;
}

}  // namespace km::jobs
