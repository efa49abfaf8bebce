#include "jobs/run_links.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/link_names.h"
#include "jobs/own_links.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// Far more names than any folder of a set needs; only a crafted playlist comes near it.
constexpr int MAX_NAME_NUMBER = 10000;

void remove_old_link(const QString& link_path)
{
    QFile link(link_path);
    if (!link.remove()) {
        throw Error(u"the old link %1 in %2 could not be removed (%3)."_s.arg(
            quoted_file_name(link_path), QFileInfo(link_path).path(), link.errorString()));
    }
}

void make_link(const QString& real_path, const QString& link_path)
{
    QFile target(real_path);
    if (!target.link(link_path)) {
        throw Error(u"the link %1 could not be made in %2 (%3)."_s.arg(
            quoted_file_name(link_path), QFileInfo(link_path).path(), target.errorString()));
    }
}

}  // namespace

RunLinks::RunLinks(QSet<QString> track_files) : m_track_files(std::move(track_files)) {}

// Nothing counts as absent unless lstat says so: a broken link still exists as a link.
bool RunLinks::may_take(const QString& link_path) const
{
    if (m_track_files.contains(link_path)) {
        return false;
    }
    const QFileInfo info(link_path);
    if (info.isSymbolicLink()) {
        return is_own_link(link_path, m_track_files);
    }
    return !info.exists();
}

RunLinks::Placed RunLinks::place(const QString& real_path, const QString& base,
                                 const QString& extension)
{
    const QString wanted = real_path + u'\n' + base + u'\n' + extension;
    if (const auto placed = m_placed.constFind(wanted); placed != m_placed.cend()) {
        return *placed;
    }
    const QString folder = real_path.first(real_path.lastIndexOf(u'/'));
    // Numbers below the last one given for this name are taken for good in this run, so a
    // folder of many tracks with one name costs one step per track, not one per number.
    int& next_number = m_next_number[(folder + u'/' + base + extension).toCaseFolded()];
    for (int number = std::max(next_number, 1); number <= MAX_NAME_NUMBER; ++number) {
        const QString name = link_file_name(base, number, extension);
        const QString claim = (folder + u'/' + name).toCaseFolded();
        const QString link_path = folder + u'/' + name;
        if (m_claimed.contains(claim) || !may_take(link_path)) {
            continue;
        }
        m_claimed.insert(claim);
        next_number = number + 1;
        Placed placed{name, false};
        if (QFileInfo(link_path).isSymbolicLink()) {
            remove_old_link(link_path);
        }
        if (QFileInfo::exists(real_path)) {
            make_link(real_path, link_path);
            m_made.append({link_path, real_path});
            placed.made = true;
        }
        m_placed.insert(wanted, placed);
        return placed;
    }
    return {link_file_name(base, 1, extension), false};
}

int RunLinks::remove_made()
{
    int removed = 0;
    for (const auto& [link_path, real_path] : m_made) {
        if (link_target_as_written(link_path) == real_path &&
            ::unlink(QFile::encodeName(link_path).constData()) == 0) {
            ++removed;
        }
    }
    m_made.clear();
    return removed;
}

}  // namespace km::jobs
