#include "jobs/run_links.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/link_names.h"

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

size_t RunLinks::FoldedName::folded_hash(QStringView name, size_t seed)
{
    size_t hash = seed;
    for (qsizetype i = 0; i < name.size();) {
        const char16_t unit = name[i].unicode();
        if (unit < 0x80) {
            hash = hash * 31 + (unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
            ++i;
            continue;
        }
        hash = hash * 31 + QChar::toCaseFolded(next_code_point(name, i));
    }
    return hash;
}

RunLinks::RunLinks(const TrackFiles& track_files) : m_track_files(track_files) {}

bool RunLinks::may_take(const QString& link_path, const QByteArray& native_link, bool& old_link) const
{
    old_link = false;
    if (m_track_files.contains(link_path)) {
        return false;
    }
    // Nothing counts as absent unless lstat says so: a broken link still exists as a link.
    struct stat info {};
    if (::lstat(native_link.constData(), &info) != 0) {
        return errno == ENOENT;
    }
    old_link = S_ISLNK(info.st_mode) && is_own_link(link_path, m_track_files);
    return old_link;
}

RunLinks::Placed RunLinks::take(Folder& folder, const QString& folder_path,
                                const QString& link_name, const QString& owner,
                                const QString& real_path, const Candidate& candidate)
{
    const QString& link_path = candidate.path;
    const QByteArray& native_link = candidate.native;
    const bool old_link = candidate.old_link;
    Claim& claim = folder.claims[{link_name}];
    claim = {link_name, owner, false};
    if (old_link && ::unlink(native_link.constData()) != 0) {
        throw Error(u"the old link %1 in %2 could not be removed (%3)."_s.arg(
            quoted_file_name(link_path), folder_path, system_error_text(errno)));
    }
    const QByteArray native_real = native(real_path);
    struct stat info {};
    if (::stat(native_real.constData(), &info) != 0) {
        return {link_name, false};
    }
    if (::symlink(native_real.constData(), native_link.constData()) != 0) {
        throw Error(u"the link %1 could not be made in %2 (%3)."_s.arg(
            quoted_file_name(link_path), folder_path, system_error_text(errno)));
    }
    m_made.emplace_back(folder_path, link_name);
    claim.made = true;
    return {link_name, true};
}

RunLinks::Placed RunLinks::place(const QString& real_path, const QString& base,
                                 const QString& extension)
{
    const qsizetype slash = real_path.lastIndexOf(u'/');
    auto found = m_folders.find(QString::fromRawData(real_path.constData(), slash));
    if (found == m_folders.end()) {
        found = m_folders.insert(real_path.first(slash), {});
    }
    // The folder's key is kept once and shared by every claim and link made in it.
    const QString& folder_path = found.key();
    Folder& folder = found.value();
    const QString owner = real_path.sliced(slash + 1);

    const QString first_name = link_file_name(base, 1, extension);
    Candidate candidate;
    const auto takeable = [&](const QString& name) {
        candidate.path = folder_path + u'/' + name;
        candidate.native = native(candidate.path);
        return may_take(candidate.path, candidate.native, candidate.old_link);
    };
    if (const auto claim = folder.claims.constFind({first_name}); claim != folder.claims.cend()) {
        if (claim->owner == owner) {
            return {claim->link_name, claim->made};
        }
    } else if (takeable(first_name)) {
        return take(folder, folder_path, first_name, owner, real_path, candidate);
    }

    // The name is taken: go on counting where this name's count stopped.
    const QString numbered_key = owner + u'\n' + base + extension;
    if (const auto given = folder.numbered.constFind(numbered_key); given != folder.numbered.cend()) {
        const Claim& claim = folder.claims[{*given}];
        return {claim.link_name, claim.made};
    }
    int& next_number = folder.next_number[{base + extension}];
    for (int number = std::max(next_number, 2); number <= MAX_NAME_NUMBER; ++number) {
        const QString name = link_file_name(base, number, extension);
        if (folder.claims.contains({name}) || !takeable(name)) {
            continue;
        }
        next_number = number + 1;
        folder.numbered.insert(numbered_key, name);
        return take(folder, folder_path, name, owner, real_path, candidate);
    }
    return {first_name, false};
}

int RunLinks::remove_made()
{
    int removed = 0;
    for (const auto& [folder_path, link_name] : m_made) {
        const QString link_path = folder_path + u'/' + link_name;
        const QString made_for =
            folder_path + u'/' + m_folders[folder_path].claims.value({link_name}).owner;
        if (link_target_as_written(link_path) == made_for &&
            ::unlink(native(link_path).constData()) == 0) {
            ++removed;
        }
    }
    m_made.clear();
    return removed;
}

}  // namespace km::jobs
