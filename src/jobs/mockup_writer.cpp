#include "jobs/mockup_writer.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "base/utf8_file.h"
#include "jobs/link_names.h"
#include "jobs/own_links.h"
#include "jobs/run_links.h"
#include "names/track_name_cleaning.h"
#include "nml/attribute_rewrite.h"
#include "nml/collection_locations.h"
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

// A key without "/:" names no folder, and one that climbs out of its volume names a folder
// that is not the track's: neither gets a link.
bool key_has_safe_folder(const QString& key)
{
    return key.contains(u"/:"_s) && nml::key_stays_on_volume(key);
}

bool is_blocked_name(const QString& base)
{
    return base.isEmpty() || base == u"."_s || base == u".."_s || base.contains(QChar(u'\0'));
}

QString new_key_for(const QString& key, const QString& link_name)
{
    const qsizetype separator = key.lastIndexOf(u"/:"_s);
    const QString folder_part = separator >= 0 ? key.first(separator + 2) : QString();
    return folder_part + nml::xml_escape(link_name);
}

// Points each of the file's own entries at its link. The collection names a file by the
// LOCATION whose VOLUME, DIR and FILE form the entry's key; only a key that no LOCATION forms
// falls back to the first FILE attribute with the old name.
class EntryRewrites {
public:
    explicit EntryRewrites(const QString& content)
        : m_locations(nml::location_file_offsets(content))
    {
    }

    void add(const nml::TrackRecord& track, const QString& link_name, const QString& new_key)
    {
        const QString escaped_link = nml::xml_escape(link_name);
        const auto locations = m_locations.constFind(track.key);
        if (locations == m_locations.cend()) {
            m_rewrites.append({u"FILE"_s, track.file_name, escaped_link});
        } else if (qsizetype& used = m_used[track.key]; used < locations->size()) {
            m_rewrites.append({u"FILE"_s, track.file_name, escaped_link, (*locations)[used++]});
        }
        m_rewrites.append({u"KEY"_s, track.key, new_key});
    }

    const QList<nml::AttributeRewrite>& rewrites() const { return m_rewrites; }

private:
    QHash<QString, QList<qsizetype>> m_locations;
    QHash<QString, qsizetype> m_used;
    QList<nml::AttributeRewrite> m_rewrites;
};

}  // namespace

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log)
{
    return write_mockup(nml_path, content, tracks, fake_names, actual_count, fake_prefix, log,
                        std::stop_token());
}

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop)
{
    const qsizetype n = std::min(tracks.size(), fake_names.size());
    log(u"\nCreating %1 symlinks..."_s.arg(n), LogTag::section);

    RunLinks links(track_file_paths(nml::get_history_tracks(content, 9999)));
    QString mockup_written;
    try {
        EntryRewrites entries(content);
        QList<nml::ExtraEntry> extras;
        qsizetype skipped = 0;
        for (qsizetype i = 0; i < n; ++i) {
            throw_if_stopped(stop);
            const nml::TrackRecord& track = tracks[i];
            const QString& fake_name = fake_names[i];
            const QString real_path = nml::key_to_real_path(track.key);
            const QString base = QString(fake_name).replace(u'/', u'-');
            const QString extension = link_extension(real_path);

            RunLinks::Placed placed{link_file_name(base, 1, extension), false};
            if (key_has_safe_folder(track.key) && !is_blocked_name(base)) {
                placed = links.place(real_path, base, extension);
            }
            if (!placed.made) {
                ++skipped;
            }
            log(u"  %1 %2  ->  %3"_s.arg(placed.made ? u"✓"_s : u"⚠"_s,
                                         fit_code_points(names::sanitize_track_name(track.track_name),
                                                         LOG_NAME_WIDTH),
                                         fake_name),
                placed.made ? LogTag::ok : LogTag::warn);

            const QString new_key = new_key_for(track.key, placed.link_name);
            if (i < actual_count) {
                entries.add(track, placed.link_name, new_key);
            } else {
                extras.append({new_key, std::nullopt});
            }
        }

        const QString rewritten = nml::_set_playlist_entries(
            nml::rewrite_first_occurrences(content, entries.rewrites()), int(n), extras);

        const bool has_prefix = fake_prefix && !fake_prefix->isEmpty();
        const QString mockup_path = nml::mockup_path_for(nml_path, fake_prefix);
        if (has_prefix) {
            log(u"\nUsing fake prefix: "_s + *fake_prefix, LogTag::ok);
        }

        throw_if_stopped(stop);
        write_utf8_file(mockup_path, rewritten);
        mockup_written = mockup_path;
        write_utf8_file(nml::sidecar_path(mockup_path), fake_names.first(n).join(u'\n'));

        log(u"\n✓ Done — %1 tracks"_s.arg(n), LogTag::ok);
        if (skipped > 0) {
            log(u"⚠  %1 files not found (symlinks skipped)"_s.arg(skipped), LogTag::warn);
        }
        log(u"-> "_s + mockup_path, LogTag::path);
        return mockup_path;
    } catch (...) {
        // No link may stay that no sidecar records, and no mockup that points at links gone.
        if (!mockup_written.isEmpty()) {
            QFile::remove(mockup_written);
        }
        if (const int removed = links.remove_made(); removed > 0) {
            log(u"⚠  removed the %1 link(s) this run had made."_s.arg(removed), LogTag::warn);
        }
        throw;
    }
}

}  // namespace km::jobs
