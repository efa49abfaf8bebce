#include "jobs/mockup_writer.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/utf8_file.h"
#include "names/track_name_cleaning.h"
#include "nml/attribute_rewrite.h"
#include "nml/file_names.h"
#include "nml/playlist_entries.h"
#include "nml/xml_escape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

constexpr qsizetype LOG_NAME_WIDTH = 32;

// The audio file's extension, lower-cased, for the link: from the last dot of the last
// component, leading dots aside (".mp3" alone is a hidden file without one).
QString link_extension(const QString& real_path)
{
    const QString component = real_path.sliced(real_path.lastIndexOf(u'/') + 1);
    qsizetype leading_dots = 0;
    while (leading_dots < component.size() && component[leading_dots] == u'.') {
        ++leading_dots;
    }
    const qsizetype dot = component.lastIndexOf(u'.');
    return dot > leading_dots ? component.sliced(dot).toLower() : u".mp3"_s;
}

// A key without "/:" names no folder, and one that climbs out of its volume names a folder
// that is not the track's: neither gets a link.
bool key_has_safe_folder(const QString& key)
{
    return key.contains(u"/:"_s) && nml::key_stays_on_volume(key);
}

bool is_blocked_name(const QString& name)
{
    return name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(QChar(u'\0'));
}

// Nothing is treated as absent unless lstat says so: a broken link still exists as a link.
bool is_symbolic_link(const QString& path)
{
    return QFileInfo(path).isSymbolicLink();
}

bool is_something_else(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymbolicLink() && info.exists();
}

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

// Puts the link for one track, if it may be put: returns whether it was made.
bool place_link(const QString& key, const QString& fake_name, const QString& link_name)
{
    if (!key_has_safe_folder(key)) {
        return false;
    }
    const QString real_path = nml::key_to_real_path(key);
    const QString folder = real_path.first(real_path.lastIndexOf(u'/'));
    const QString link_path = folder + u'/' + link_name;
    if (is_blocked_name(QString(fake_name).replace(u'/', u'-')) || link_path == real_path ||
        is_something_else(link_path)) {
        return false;
    }
    if (is_symbolic_link(link_path)) {
        remove_old_link(link_path);
    }
    if (!QFileInfo::exists(real_path)) {
        return false;
    }
    make_link(real_path, link_path);
    return true;
}

QString new_key_for(const QString& key, const QString& link_name)
{
    const qsizetype separator = key.lastIndexOf(u"/:"_s);
    const QString folder_part = separator >= 0 ? key.first(separator + 2) : QString();
    return folder_part + nml::xml_escape(link_name);
}

}  // namespace

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log)
{
    const qsizetype n = std::min(tracks.size(), fake_names.size());
    log(u"\nCreating %1 symlinks..."_s.arg(n), LogTag::section);

    QList<nml::AttributeRewrite> rewrites;
    QList<nml::ExtraEntry> extras;
    qsizetype skipped = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const nml::TrackRecord& track = tracks[i];
        const QString& fake_name = fake_names[i];
        const QString link_name =
            QString(fake_name).replace(u'/', u'-') + link_extension(nml::key_to_real_path(track.key));

        const bool made = place_link(track.key, fake_name, link_name);
        if (!made) {
            ++skipped;
        }
        log(u"  %1 %2  ->  %3"_s.arg(made ? u"✓"_s : u"⚠"_s,
                                     fit_code_points(names::sanitize_track_name(track.track_name),
                                                     LOG_NAME_WIDTH),
                                     fake_name),
            made ? LogTag::ok : LogTag::warn);

        const QString new_key = new_key_for(track.key, link_name);
        if (i < actual_count) {
            rewrites.append({u"FILE"_s, track.file_name, nml::xml_escape(link_name)});
            rewrites.append({u"KEY"_s, track.key, new_key});
        } else {
            extras.append({new_key, std::nullopt});
        }
    }

    const QString rewritten = nml::_set_playlist_entries(
        nml::rewrite_first_occurrences(content, rewrites), int(n), extras);

    const bool has_prefix = fake_prefix && !fake_prefix->isEmpty();
    const QString mockup_path = nml::mockup_path_for(nml_path, fake_prefix);
    if (has_prefix) {
        log(u"\nUsing fake prefix: "_s + *fake_prefix, LogTag::ok);
    }

    write_utf8_file(mockup_path, rewritten);
    write_utf8_file(nml::sidecar_path(mockup_path), fake_names.first(n).join(u'\n'));

    log(u"\n✓ Done — %1 tracks"_s.arg(n), LogTag::ok);
    if (skipped > 0) {
        log(u"⚠  %1 files not found (symlinks skipped)"_s.arg(skipped), LogTag::warn);
    }
    log(u"-> "_s + mockup_path, LogTag::path);
    return mockup_path;
}

}  // namespace km::jobs
