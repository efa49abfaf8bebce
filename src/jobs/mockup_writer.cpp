#include "jobs/mockup_writer.h"

#include "base/code_points.h"
#include "base/counts.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"
#include "jobs/earlier_mockups.h"
#include "jobs/entry_rewrites.h"
#include "jobs/home_drive.h"
#include "jobs/home_links.h"
#include "jobs/kill_point.h"
#include "jobs/link_names.h"
#include "jobs/link_record.h"
#include "jobs/mockup_check.h"
#include "jobs/mockup_links.h"
#include "jobs/run_links.h"
#include "names/track_name_cleaning.h"
#include "nml/collection_rebuild.h"
#include "nml/file_names.h"
#include "nml/mockup_mark.h"
#include "nml/playlist_entries.h"
#include "nml/playlists_section.h"
#include "nml/text_edits.h"
#include "nml/xml_escape.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

constexpr qsizetype LOG_NAME_WIDTH = 32;

// How often a long removal says how far it has come.
constexpr qint64 PROGRESS_EVERY_MS = 1000;

bool is_blocked_name(const QString& base)
{
    return base.isEmpty() || base == u"."_s || base == u".."_s || base.contains(QChar(u'\0'));
}

// Whether the edits leave every mark that the length rewrite looks for where it was. Each
// edit ends at a quote, and no tag holds one: when no edited text, before or after, holds a
// "<" or ">", no tag can appear, vanish or move, and when within the playlists section none
// holds a "=" or is a bare number, neither can a count or a time.
bool edits_keep_playlist_marks(QByteArrayView content, const QList<nml::TextEdit>& edits,
                               const nml::TextRange& section)
{
    const auto keeps = [](QByteArrayView value, bool inside) {
        if (value.contains('<') || value.contains('>')) {
            return false;
        }
        if (!inside) {
            return true;
        }
        const bool bare_number =
            !value.isEmpty() && std::all_of(value.begin(), value.end(), [](char c) {
                return c == '.' || (c >= '0' && c <= '9') || uchar(c) >= 0x80;
            });
        return !value.contains('=') && !bare_number;
    };
    return std::all_of(edits.begin(), edits.end(), [&](const nml::TextEdit& edit) {
        const bool inside = edit.end > section.start && edit.start < section.end;
        const bool straddles = inside && (edit.start < section.start || edit.end > section.end);
        return !straddles && keeps(content.sliced(edit.start, edit.end - edit.start), inside) &&
               keeps(edit.text, inside);
    });
}

// Throws, in a DJ's words, when not one of the tracks' audio files is there. Stops at the first
// that is, so a set on a connected drive costs one look.
void check_some_audio_found(const MockupSource& source, qsizetype n, const QString& root)
{
    if (n == 0) {
        return;
    }
    QSet<QString> files;
    for (qsizetype i = 0; i < n; ++i) {
        const nml::KeySpan span = source.tracks[i];
        const QByteArrayView key = source.key_text.sliced(span.start, span.size);
        const std::optional<QString> path =
            key.contains("/:") ? nml::real_path_on_volume(QString::fromUtf8(key), root)
                               : std::nullopt;
        if (path && QFileInfo(*path).isFile()) {
            return;
        }
        files.insert(path.value_or(QString::fromUtf8(key)));
    }
    // Off a Mac the drives are seldom under /Volumes: say where the folder is set.
    const QString where =
        qEnvironmentVariableIsEmpty(nml::VOLUME_ROOT_VARIABLE.toUtf8().constData())
            ? QCoreApplication::translate(
                  "km::jobs", " (the folder of the drives is %1 unless %2 names another)")
                  .arg(root, nml::VOLUME_ROOT_VARIABLE)
            : QCoreApplication::translate("km::jobs", " (the folder of the drives, from %1)")
                  .arg(nml::VOLUME_ROOT_VARIABLE);
    throw Error(
        (files.size() == 1
             ? QCoreApplication::translate(
                   "km::jobs", "the audio file was not found under %1%2: is the drive connected?")
                   .arg(root, where)
             : QCoreApplication::translate(
                   "km::jobs",
                   "none of the %1 audio files was found under %2%3: is the drive "
                   "connected?")
                   .arg(QString::number(files.size()), root, where)));
}

// Tells the report what became of one track's link; `reported` holds the links and missing
// files told already, which a track repeated to fill the mockup meets again.
void report_link(JobReport& report, const RunLinks::Placed& placed, const QString& name,
                 const QString& real_path, const QString& base, const QString& extension,
                 QSet<QString>& reported)
{
    PlannedLink planned{name, QString(), real_path, PlannedLink::State::missing};
    if (placed.made) {
        planned.link = placed.folder + u'/' + placed.link_name;
    }
    if (placed.taken_over) {
        planned.state = PlannedLink::State::taken_over;
    } else if (placed.made) {
        planned.state = placed.link_name == link_file_name(base, 1, extension)
                            ? PlannedLink::State::made
                            : PlannedLink::State::renumbered;
    }
    const QString what = placed.made ? planned.link : u'?' + real_path;
    const bool again = reported.contains(what);
    reported.insert(what);
    report.update([&planned, again](RunFacts& facts) {
        if (!again) {
            switch (planned.state) {
                case PlannedLink::State::made:
                case PlannedLink::State::renumbered:
                    ++facts.links_made;
                    break;
                case PlannedLink::State::taken_over:
                    ++facts.links_taken_over;
                    break;
                case PlannedLink::State::missing:
                    ++facts.links_missing;
                    break;
            }
        }
        facts.links.append(std::move(planned));
    });
}

// The place a folder takes among the run's claims: its real path with links resolved, as the
// disk compares names, so that a folder reached by two spellings is one folder.
QString folder_key_of(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return folded_file_name(real.isEmpty() ? folder : real);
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
        nml::apply_edits(content.sliced(section->start, section->end - section->start), inside), n,
        extras, out);
    nml::write_edited(content.sliced(section->end), after, out);
}

// The drive's name as a DJ knows it: the volume of a key, decoded.
QString drive_of(QByteArrayView volume)
{
    return nml::xml_unescape(QString::fromUtf8(volume));
}

// What the log says once of a drive that holds no links.
QString unheld_drive_words(const QString& drive, const QString& folder, qsizetype tracks)
{
    const QString file_system = file_system_name(folder);
    return QCoreApplication::translate(
               "km::jobs", "⚠ %1%2 cannot hold links: its %Ln track(s) linked from %3 instead.",
               nullptr, int(tracks))
        .arg(drive, file_system.isEmpty() ? QString() : u" ("_s + file_system + u')',
             shown_with_tilde(home_links_folder()));
}

// The mockup's folder of links on the computer's drive, made when first needed, with how
// the mockup names it.
class HomePlace {
public:
    HomePlace(const QString& mockup_path, const MockupSource& source,
              const QList<nml::KeySpan>& own_keys, const QString& root)
        : m_mockup_path(mockup_path), m_source(source), m_own_keys(own_keys), m_root(root)
    {
    }

    bool made() const { return !m_folder.isEmpty(); }
    bool tried() const { return m_tried; }
    const QString& folder() const { return m_folder; }
    const QString& folder_key() const { return m_folder_key; }
    const FolderKey& key() const { return m_key; }

    void make()
    {
        if (made()) {
            return;
        }
        m_tried = true;
        const QString folder = make_home_links_folder(m_mockup_path);
        const std::optional<FolderKey> key =
            folder_key_under_root(folder, m_source.content, m_own_keys, m_root);
        if (!key) {
            throw Error(QCoreApplication::translate(
                            "km::jobs",
                            "no drive under %1 leads to %2, the folder for links on this "
                            "computer's drive, so the mockup could not name the "
                            "links there.")
                            .arg(m_root, shown_with_tilde(folder)));
        }
        m_key = *key;
        m_folder_key = folder_key_of(folder);
        m_folder = folder;
    }

private:
    QString m_mockup_path;
    const MockupSource& m_source;
    const QList<nml::KeySpan>& m_own_keys;
    QString m_root;
    QString m_folder;
    QString m_folder_key;
    FolderKey m_key;
    bool m_tried = false;
};

}  // namespace

QString write_mockup(const MockupSource& source, const QStringList& fake_names,
                     const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop, const WriteOptions& options)
{
    JobReport* const report = options.report;
    Progress* const progress = report ? &report->progress : nullptr;
    const qsizetype n = std::min(source.tracks.size(), fake_names.size());
    const bool has_prefix = fake_prefix && !fake_prefix->isEmpty();
    const QString mockup_path = nml::mockup_path_for(source.nml_path, fake_prefix);
    const QString sidecar_path = nml::sidecar_path(mockup_path);
    const QString record_path = nml::record_path(mockup_path);
    const QString journal_path = nml::unfinished_record_path(mockup_path);
    // Before any link: the files this run writes must be its own to write.
    for (const QString& path : {mockup_path, sidecar_path, record_path}) {
        refuse_link_at(path);
    }
    // The mockups this run replaces keep their links until this run has succeeded; so do
    // those of a run cut short.
    const EarlierMockups earlier = earlier_mockups(source.nml_path, mockup_path);
    const QList<RecordedLink>& replaced = earlier.links;
    ReplacedLinks replaced_by_path;
    for (const RecordedLink& link : replaced) {
        replaced_by_path.insert(link.path(), link.target);
    }
    const QString history_name = QFileInfo(source.nml_path).fileName();
    // The journal of this name is started anew: the links it listed are listed again first.
    QList<RecordedLink> carried;
    if (const std::optional<RecordContent> left = read_record_file(journal_path)) {
        carried = left->links;
    }

    const QString root = nml::volume_root();
    // A drive that is not connected would give a mockup of links never made.
    check_some_audio_found(source, n, root);

    // Tracks repeated to fill the mockup share their links.
    QSet<QByteArrayView> distinct_keys;
    for (qsizetype i = 0; i < n; ++i) {
        distinct_keys.insert(source.key_text.sliced(source.tracks[i].start, source.tracks[i].size));
    }
    const int link_count = int(distinct_keys.size());
    const QString making = options.dry_run
                               ? QCoreApplication::translate(
                                     "km::jobs", "Would create %Ln symlink(s)", nullptr, link_count)
                               : QCoreApplication::translate("km::jobs", "Creating %Ln symlink(s)",
                                                             nullptr, link_count);
    log(u"\n"_s + (distinct_keys.size() == n
                       ? making + u"..."_s
                       : QCoreApplication::translate("km::jobs", "%1 for %Ln track(s)...", nullptr,
                                                     int(n))
                             .arg(making)),
        LogTag::section);

    const QList<nml::KeySpan> own_keys = source.own_keys.isEmpty()
                                             ? nml::track_key_spans(source.content, nml::MAX_TRACKS)
                                             : source.own_keys;
    const TrackFiles track_files(source.content, own_keys);
    // A dry run lists nothing, since it makes nothing.
    std::optional<LinkJournal> journal;
    if (!options.dry_run) {
        journal.emplace(journal_path, mockup_path,
                        record_text(RecordContent{history_name, carried, {}}));
    }
    RunLinks links(track_files, replaced_by_path, journal ? &*journal : nullptr);
    HomePlace home(mockup_path, source, own_keys, root);
    bool in_place = false;
    try {
        if (options.links_in_one_folder && n > 0) {
            // The folder and the name of its drive are found by making it.
            if (options.dry_run) {
                throw Error(QCoreApplication::translate(
                    "km::jobs",
                    "a dry run cannot show links in one folder: leave out one "
                    "of the two."));
            }
            home.make();
            log(QCoreApplication::translate("km::jobs", "linking every track from %1")
                    .arg(shown_with_tilde(home.folder())),
                LogTag::ok);
        }
        QList<nml::TextEdit> edits;
        QList<nml::ExtraEntry> extras;
        QList<RecordedLink> recorded;
        QList<nml::ShownEntry> shown;
        shown.reserve(n);
        qsizetype skipped = 0;
        {
            const QList<nml::KeySpan> entry_keys =
                source.tracks.first(std::min<qsizetype>(n, source.actual_count));
            QList<QByteArray> escaped_links;
            escaped_links.reserve(entry_keys.size());
            QList<QByteArray> escaped_folders;
            // The drives found to hold no links, by their volume as the keys write it.
            QSet<QByteArray> unheld;
            QSet<QString> recorded_paths;
            // Each folder as the disk sees it, worked out once however often it is met.
            QHash<QString, QString> folder_keys;
            const auto folder_key = [&folder_keys](const QString& folder) {
                auto known = folder_keys.constFind(folder);
                if (known == folder_keys.cend()) {
                    known = folder_keys.insert(folder, folder_key_of(folder));
                }
                return *known;
            };
            QSet<QString> reported;
            if (progress) {
                progress->start(ProgressStep::making_links, n);
            }
            for (qsizetype i = 0; i < n; ++i) {
                throw_if_stopped(stop);
                if (progress) {
                    progress->advance();
                }
                const nml::KeySpan span = source.tracks[i];
                const QByteArrayView key_bytes = source.key_text.sliced(span.start, span.size);
                const QString key = QString::fromUtf8(key_bytes);
                // A key without "/:" names no folder, and one that climbs out of its volume
                // names a folder that is not the track's: neither gets a link.
                std::optional<QString> safe_path;
                if (key_bytes.contains("/:")) {
                    safe_path = nml::real_path_on_volume(key, root);
                }
                const QString base = QString(fake_names[i]).replace(u'/', u'-');
                const QString real_path = safe_path ? *safe_path : nml::key_to_real_path(key);
                const QString extension = link_extension(real_path);
                RunLinks::Placed placed{link_file_name(base, 1, extension)};
                bool at_home = false;
                if (safe_path && !is_blocked_name(base)) {
                    const QByteArray volume =
                        key_bytes.first(key_bytes.indexOf("/:")).toByteArray();
                    at_home = options.links_in_one_folder || unheld.contains(volume);
                    if (!at_home) {
                        const QString folder = safe_path->first(safe_path->lastIndexOf(u'/'));
                        try {
                            placed =
                                links.place(real_path, folder, folder_key(folder), base, extension);
                        } catch (const LinksNotHeld&) {
                            // Found once per drive: its tracks from here on go to the folder
                            // of links.
                            unheld.insert(volume);
                            at_home = true;
                            qsizetype on_drive = 0;
                            for (qsizetype j = i; j < n; ++j) {
                                const nml::KeySpan later = source.tracks[j];
                                if (source.key_text.sliced(later.start, later.size)
                                        .startsWith(volume + "/:")) {
                                    ++on_drive;
                                }
                            }
                            home.make();
                            log(unheld_drive_words(drive_of(volume), folder, on_drive),
                                LogTag::warn);
                        }
                    }
                    if (at_home) {
                        home.make();
                        placed = links.place(real_path, home.folder(), home.folder_key(), base,
                                             extension);
                    }
                }

                const QString track_name = nml::track_record_of_key(key).track_name;
                log(u"  %1 %2  ->  %3"_s.arg(
                        placed.made ? u"✓"_s : u"⚠"_s,
                        fit_code_points(names::sanitize_track_name(track_name), LOG_NAME_WIDTH),
                        fake_names[i]),
                    placed.made ? LogTag::ok : LogTag::warn);
                if (report) {
                    report_link(*report, placed, fake_names[i], real_path, base, extension,
                                reported);
                }
                if (!placed.made) {
                    ++skipped;
                } else if (const RecordedLink link{placed.folder, placed.link_name, placed.target};
                           !recorded_paths.contains(link.path())) {
                    recorded_paths.insert(link.path());
                    recorded.append(link);
                }
                QByteArray escaped_link = nml::xml_escape(placed.link_name).toUtf8();
                const QByteArray folder_part =
                    at_home ? home.key().folder_part : key_folder_part(key_bytes).toByteArray();
                shown.append({key_bytes, folder_part + escaped_link, fake_names[i],
                              at_home ? home.key().volume_id : QByteArray()});
                if (i < source.actual_count) {
                    escaped_links.append(std::move(escaped_link));
                    escaped_folders.append(at_home ? folder_part : QByteArray());
                } else {
                    extras.append({QString::fromUtf8(folder_part + escaped_link), std::nullopt});
                }
            }
            if (progress) {
                progress->finish();
            }
            if (options.dry_run) {
                log(skipped > 0 ? QCoreApplication::translate(
                                      "km::jobs",
                                      "\nnothing was made: a dry run. %1 of %2 tracks would "
                                      "be linked, to %3")
                                      .arg(n - skipped)
                                      .arg(n)
                                      .arg(mockup_path)
                                : QCoreApplication::translate(
                                      "km::jobs",
                                      "\nnothing was made: a dry run. %1 tracks would be "
                                      "linked, to %2")
                                      .arg(n)
                                      .arg(mockup_path),
                    LogTag::ok);
                return mockup_path;
            }
            edits = EntryRewrites(source.content, own_keys, entry_keys, source.key_text)
                        .edits(escaped_links, fake_names.first(entry_keys.size()), escaped_folders);
        }

        if (has_prefix) {
            log(QCoreApplication::translate("km::jobs", "\nUsing fake prefix: %1")
                    .arg(*fake_prefix),
                LogTag::ok);
        }

        // The collection holds the mockup's tracks and nothing else; then the mockup is read
        // back as its readers will read it, and kept only when it keeps its promises.
        QByteArray text;
        text.reserve(source.content.size() + source.content.size() / 8);
        write_rewritten(source.content, edits, int(n), extras,
                        [&text](QByteArrayView piece) { text.append(piece); });
        text = nml::with_mockup_mark(nml::with_collection_of(text, source.content, shown));
        const MockupCheck check = check_mockup(text, source.content, root);
        if (!check.ok()) {
            throw Error(QCoreApplication::translate(
                            "km::jobs", "the mockup failed its check, so nothing was kept: %1.")
                            .arg(check.problems.join(u"; "_s)));
        }

        // All three files are written whole before any takes its place, so that a full disk
        // or a stop leaves the earlier mockup, its sidecar and its record as they were.
        throw_if_stopped(stop);
        PendingFile mockup(
            mockup_path, [&](QIODevice& file) { file.write(text); }, AtLink::refuse);
        PendingFile sidecar(
            sidecar_path,
            [&](QIODevice& file) { file.write(fake_names.first(n).join(u'\n').toUtf8()); },
            AtLink::refuse);
        // The replaced mockups' links stay listed here until they are removed, so that a kill
        // at any moment leaves none that no record lists.
        const QList<RecordedLink> pending = not_taken_over(replaced, recorded);
        PendingFile record(
            record_path,
            [&](QIODevice& file) {
                file.write(
                    record_text(RecordContent{history_name, recorded + pending, earlier.damaged}));
            },
            AtLink::refuse);
        throw_if_stopped(stop);
        mockup.commit();
        kill_point();
        // From here on the mockup is in place, and what it needs stays: neither a stop nor a
        // failure undoes anything now, and what goes wrong is said without ending the run.
        in_place = true;
        const auto warn = [&log](const Error& error) {
            log(u"⚠  "_s + error_text(error), LogTag::warn);
        };
        bool record_in_place = true;
        for (PendingFile* file : {&sidecar, &record}) {
            try {
                file->commit();
                kill_point();
            } catch (const Error& error) {
                warn(error);
                if (file == &record) {
                    journal->keep();  // the links stay listed where a cleanup finds them
                    record_in_place = false;
                }
            }
        }
        // Without this mockup's record, the earlier ones still list their links.
        if (record_in_place) {
            finish_replacing(earlier,
                             {history_name, mockup_path, record_path, sidecar_path, journal_path},
                             recorded, pending, log, progress);
        }

        log(skipped > 0 ? QCoreApplication::translate(
                              "km::jobs", "\n✓ Done — %1 of %Ln track(s) linked", nullptr, int(n))
                              .arg(count_text(n - skipped))
                        : QCoreApplication::translate("km::jobs", "\n✓ Done — %Ln track(s)",
                                                      nullptr, int(n)),
            LogTag::ok);
        if (skipped > 0) {
            log(QCoreApplication::translate("km::jobs",
                                            "⚠  %Ln file(s) not found: no link made for it/them.",
                                            nullptr, int(skipped)),
                LogTag::warn);
        }
        log(check.summary(), LogTag::ok);
        log(u"-> "_s + mockup_path, LogTag::path);
        return mockup_path;
    } catch (...) {
        if (in_place) {
            throw;
        }
        // No link may stay that no record lists; the earlier mockup's own links stay.
        const qsizetype made = links.made_count();
        if (made > 0) {
            log((stop.stop_requested()
                     ? QCoreApplication::translate("km::jobs", "stopping — removing %1 links…")
                     : QCoreApplication::translate("km::jobs",
                                                   "removing the %1 links this run made…"))
                    .arg(count_text(made)),
                LogTag::warn);
            // A long set's links take a while on a slow disk: say how far it has come, to a
            // front end that shows progress, else in the log.
            QElapsedTimer since;
            since.start();
            qsizetype done = 0;
            if (progress) {
                progress->start(ProgressStep::removing_links, made);
            }
            const auto each = [&] {
                ++done;
                if (progress) {
                    progress->advance();
                } else if (since.elapsed() >= PROGRESS_EVERY_MS && done < made) {
                    log(QCoreApplication::translate("km::jobs", "removed %1 of %2 links…")
                            .arg(count_text(done), count_text(made)),
                        LogTag::warn);
                    since.restart();
                }
            };
            const int removed = links.remove_made(each);
            if (progress) {
                progress->finish();
            }
            log(QCoreApplication::translate(
                    "km::jobs", "⚠  removed the %Ln link(s) this run had made.", nullptr, removed),
                LogTag::warn);
            if (removed < made) {
                journal->keep();
            }
        }
        if (home.tried()) {
            remove_emptied_home_folders(QStringList{home_links_folder_of(mockup_path)});
        }
        // The journal it replaced listed these; so must the one left behind.
        if (!carried.isEmpty() && journal) {
            journal->keep();
        }
        throw;
    }
}

}  // namespace km::jobs
