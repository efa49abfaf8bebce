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
#include "nml/playlists_section.h"
#include "nml/text_edits.h"
#include "nml/xml_escape.h"

#include <QFile>
#include <QHash>
#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

constexpr qsizetype LOG_NAME_WIDTH = 32;

bool is_blocked_name(const QString& base)
{
    return base.isEmpty() || base == u"."_s || base == u".."_s || base.contains(QChar(u'\0'));
}

// The key's folder part, up to and including its last "/:" (nothing for a key without one).
QByteArrayView folder_part_of(QByteArrayView key)
{
    const qsizetype separator = key.lastIndexOf("/:");
    return separator >= 0 ? key.first(separator + 2) : QByteArrayView();
}

// The key's file name: after its last "/:", or after its last "/" when it has none.
QByteArrayView file_part_of(QByteArrayView key)
{
    const qsizetype separator = key.lastIndexOf("/:");
    return separator >= 0 ? key.sliced(separator + 2) : key.sliced(key.lastIndexOf('/') + 1);
}

// Points each of the file's own entries at its link. The collection names a file by the
// LOCATION whose VOLUME, DIR and FILE form the entry's key; only a key that no LOCATION forms
// falls back to the first FILE attribute with the old name.
class EntryRewrites {
public:
    explicit EntryRewrites(QByteArrayView content)
        : m_locations(nml::location_file_offsets(content))
    {
    }

    void add(QByteArrayView key, const QByteArray& escaped_link, const QByteArray& new_key)
    {
        const QByteArrayView file = file_part_of(key);
        const auto locations = m_locations.constFind(key.toByteArray());
        if (locations == m_locations.cend()) {
            m_rewrites.append({"FILE", file, escaped_link});
        } else if (qsizetype& used = m_used[key]; used < locations->size()) {
            m_rewrites.append({"FILE", file, escaped_link, (*locations)[used++]});
        }
        m_rewrites.append({"KEY", key, new_key});
    }

    QList<nml::TextEdit> edits(QByteArrayView content) const
    {
        return nml::first_occurrence_edits(content, m_rewrites);
    }

private:
    QHash<QByteArray, QList<qsizetype>> m_locations;
    QHash<QByteArrayView, qsizetype> m_used;
    QList<nml::Utf8AttributeRewrite> m_rewrites;
};

// Whether the edits leave every mark that the length rewrite looks for where it was: no
// edited value, before or after, holds a "<", and within the playlists section none holds a
// ">" or "=" or is a bare number, so tags, entries, counts and times stay as they are.
bool edits_keep_playlist_marks(QByteArrayView content, const QList<nml::TextEdit>& edits,
                               const nml::TextRange& section)
{
    const auto keeps = [](QByteArrayView value, bool inside) {
        if (value.contains('<')) {
            return false;
        }
        if (!inside) {
            return true;
        }
        const bool bare_number = !value.isEmpty() && std::all_of(value.begin(), value.end(), [](char c) {
            return c == '.' || (c >= '0' && c <= '9') || uchar(c) >= 0x80;
        });
        return !value.contains('>') && !value.contains('=') && !bare_number;
    };
    return std::all_of(edits.begin(), edits.end(), [&](const nml::TextEdit& edit) {
        const bool inside = edit.end > section.start && edit.start < section.end;
        const bool straddles = inside && (edit.start < section.start || edit.end > section.end);
        return !straddles && keeps(content.sliced(edit.start, edit.end - edit.start), inside) &&
               keeps(edit.text, inside);
    });
}

// The mockup's text: the history with its entries pointed at the links, and its playlist cut
// or extended. Only the playlists section is made anew; the rest is given as it stands with
// the edits made, so the whole text never needs a second copy.
void write_rewritten(QByteArrayView content, const QList<nml::TextEdit>& edits, int n,
                     const QList<nml::ExtraEntry>& extras, const nml::ByteSink& out)
{
    const std::optional<nml::TextRange> section = nml::find_playlists_section(content);
    if (!section) {
        nml::write_edited(content, edits, out);
        return;
    }
    if (!edits_keep_playlist_marks(content, edits, *section)) {
        nml::write_playlist_entries(nml::apply_edits(content, edits), n, extras, out);
        return;
    }
    QList<nml::TextEdit> before, inside, after;
    for (const nml::TextEdit& edit : edits) {
        if (edit.end <= section->start) {
            before.append(edit);
        } else if (edit.start >= section->end) {
            after.append({edit.start - section->end, edit.end - section->end, edit.text});
        } else {
            inside.append({edit.start - section->start, edit.end - section->start, edit.text});
        }
    }
    nml::write_edited(content.first(section->start), before, out);
    nml::write_playlist_entries(
        nml::apply_edits(content.sliced(section->start, section->end - section->start), inside),
        n, extras, out);
    nml::write_edited(content.sliced(section->end), after, out);
}

}  // namespace

QString write_mockup(const MockupSource& source, const QStringList& fake_names,
                     const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop)
{
    const qsizetype n = std::min(source.tracks.size(), fake_names.size());
    log(u"\nCreating %1 symlinks..."_s.arg(n), LogTag::section);

    const TrackFiles track_files = source.own_keys.isEmpty()
                                       ? TrackFiles(source.content)
                                       : TrackFiles(source.content, source.own_keys);
    const QString root = nml::volume_root();
    RunLinks links(track_files);
    QString mockup_written;
    try {
        QList<nml::TextEdit> edits;
        QList<nml::ExtraEntry> extras;
        qsizetype skipped = 0;
        {
            EntryRewrites entries(source.content);
            for (qsizetype i = 0; i < n; ++i) {
                throw_if_stopped(stop);
                const nml::KeySpan span = source.tracks[i];
                const QByteArrayView key_bytes = source.key_text.sliced(span.start, span.size);
                const QString key = QString::fromUtf8(key_bytes);
                const QString& fake_name = fake_names[i];
                // A key without "/:" names no folder, and one that climbs out of its volume
                // names a folder that is not the track's: neither gets a link.
                const std::optional<QString> safe_path =
                    key_bytes.contains("/:") ? nml::real_path_on_volume(key, root) : std::nullopt;
                const QString real_path = safe_path ? *safe_path : nml::key_to_real_path(key);
                const QString base = QString(fake_name).replace(u'/', u'-');
                const QString extension = link_extension(real_path);

                RunLinks::Placed placed{link_file_name(base, 1, extension), false};
                if (safe_path && !is_blocked_name(base)) {
                    placed = links.place(real_path, base, extension);
                }
                if (!placed.made) {
                    ++skipped;
                }
                const QString track_name = nml::track_record_of_key(key).track_name;
                log(u"  %1 %2  ->  %3"_s.arg(placed.made ? u"✓"_s : u"⚠"_s,
                                             fit_code_points(names::sanitize_track_name(track_name),
                                                             LOG_NAME_WIDTH),
                                             fake_name),
                    placed.made ? LogTag::ok : LogTag::warn);

                const QByteArray escaped_link = nml::xml_escape(placed.link_name).toUtf8();
                const QByteArray new_key = folder_part_of(key_bytes).toByteArray() + escaped_link;
                if (i < source.actual_count) {
                    entries.add(key_bytes, escaped_link, new_key);
                } else {
                    extras.append({QString::fromUtf8(new_key), std::nullopt});
                }
            }
            edits = entries.edits(source.content);
        }

        const bool has_prefix = fake_prefix && !fake_prefix->isEmpty();
        const QString mockup_path = nml::mockup_path_for(source.nml_path, fake_prefix);
        if (has_prefix) {
            log(u"\nUsing fake prefix: "_s + *fake_prefix, LogTag::ok);
        }

        throw_if_stopped(stop);
        write_file_atomically(mockup_path, [&](QIODevice& file) {
            write_rewritten(source.content, edits, int(n), extras,
                            [&file](QByteArrayView piece) { file.write(piece.data(), piece.size()); });
        });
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

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop)
{
    const QByteArray text = content.toUtf8();
    MockupSource source{nml_path, text, {}, {}, actual_count};
    QByteArray key_text;
    for (const nml::TrackRecord& track : tracks) {
        const QByteArray key = track.key.toUtf8();
        source.tracks.append({key_text.size(), key.size()});
        key_text += key;
    }
    source.key_text = key_text;
    return write_mockup(source, fake_names, fake_prefix, log, stop);
}

QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log)
{
    return write_mockup(nml_path, content, tracks, fake_names, actual_count, fake_prefix, log,
                        std::stop_token());
}

}  // namespace km::jobs
