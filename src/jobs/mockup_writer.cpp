#include "jobs/mockup_writer.h"

#include "base/counts.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"
#include "jobs/earlier_mockups.h"
#include "jobs/entry_rewrites.h"
#include "jobs/home_links.h"
#include "jobs/kill_point.h"
#include "jobs/link_placing.h"
#include "jobs/link_record.h"
#include "jobs/mockup_check.h"
#include "jobs/mockup_links.h"
#include "jobs/run_links.h"
#include "nml/collection_rebuild.h"
#include "nml/file_names.h"
#include "nml/mockup_mark.h"
#include "nml/playlist_entries.h"
#include "nml/playlists_section.h"
#include "nml/text_edits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// How often a long removal says how far it has come.
constexpr qint64 PROGRESS_EVERY_MS = 1000;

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

// The files a run writes beside the history, each refused when a link stands in its place.
WrittenMockup files_of_run(const MockupSource& source, const std::optional<QString>& fake_prefix)
{
    const QString mockup_path = nml::mockup_path_for(source.nml_path, fake_prefix);
    const WrittenMockup files{QFileInfo(source.nml_path).fileName(), mockup_path,
                              nml::record_path(mockup_path), nml::sidecar_path(mockup_path),
                              nml::unfinished_record_path(mockup_path)};
    for (const QString& path : {files.mockup, files.sidecar, files.record}) {
        refuse_link_at(path);
    }
    return files;
}

void log_start(const MockupSource& source, qsizetype n, bool dry_run, const LogFn& log)
{
    // Tracks repeated to fill the mockup share their links.
    QSet<QByteArrayView> distinct_keys;
    for (qsizetype i = 0; i < n; ++i) {
        distinct_keys.insert(source.key_text.sliced(source.tracks[i].start, source.tracks[i].size));
    }
    const int link_count = int(distinct_keys.size());
    const QString making = dry_run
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
}

void log_dry_run(qsizetype n, qsizetype skipped, const QString& mockup_path, const LogFn& log)
{
    log(skipped > 0
            ? QCoreApplication::translate("km::jobs",
                                          "\nnothing was made: a dry run. %1 of %2 tracks would "
                                          "be linked, to %3")
                  .arg(n - skipped)
                  .arg(n)
                  .arg(mockup_path)
            : QCoreApplication::translate("km::jobs",
                                          "\nnothing was made: a dry run. %1 tracks would be "
                                          "linked, to %2")
                  .arg(n)
                  .arg(mockup_path),
        LogTag::ok);
}

// The mockup's text, with the collection holding its tracks and nothing else, read back as
// its readers will read it and given only when it keeps its promises.
QByteArray checked_mockup_text(const MockupSource& source, const QList<nml::KeySpan>& own_keys,
                               const PlacedLinks& placed, const QStringList& fake_names,
                               qsizetype n, const QString& root, MockupCheck& check)
{
    const QList<nml::KeySpan> entry_keys =
        source.tracks.first(std::min<qsizetype>(n, source.actual_count));
    const QList<nml::TextEdit> edits =
        EntryRewrites(source.content, own_keys, entry_keys, source.key_text)
            .edits(placed.escaped_links, fake_names.first(entry_keys.size()),
                   placed.escaped_folders);
    QByteArray text;
    text.reserve(source.content.size() + source.content.size() / 8);
    write_rewritten(source.content, edits, int(n), placed.extras,
                    [&text](QByteArrayView piece) { text.append(piece); });
    text = nml::with_mockup_mark(nml::with_collection_of(text, source.content, placed.shown));
    check = check_mockup(text, source.content, root);
    if (!check.ok()) {
        throw Error(QCoreApplication::translate(
                        "km::jobs", "the mockup failed its check, so nothing was kept: %1.")
                        .arg(check.problems.join(u"; "_s)));
    }
    return text;
}

// What the record of the run lists, and what the journal must keep when the record is not
// written.
struct RecordPlan {
    const EarlierMockups& earlier;
    const QList<RecordedLink>& recorded;
    QList<RecordedLink> pending;  ///< the replaced mockups' links not taken over
};

// Writes the mockup, its sidecar and its record whole before any takes its place, so that a
// full disk or a stop leaves the earlier ones as they were; sets `in_place` once the mockup
// is. A sidecar or record that cannot take its place is said, not thrown: the mockup stands.
// Gives whether the record is in place.
bool write_files(const WrittenMockup& files, const QByteArray& text, const QStringList& names,
                 const RecordPlan& plan, LinkJournal& journal, const LogFn& log,
                 const std::stop_token& stop, bool& in_place)
{
    throw_if_stopped(stop);
    PendingFile mockup(
        files.mockup, [&](QIODevice& file) { file.write(text); }, AtLink::refuse);
    PendingFile sidecar(
        files.sidecar, [&](QIODevice& file) { file.write(names.join(u'\n').toUtf8()); },
        AtLink::refuse);
    // The replaced mockups' links stay listed here until they are removed, so that a kill at
    // any moment leaves none that no record lists.
    PendingFile record(
        files.record,
        [&](QIODevice& file) {
            file.write(record_text(
                RecordContent{files.history, plan.recorded + plan.pending, plan.earlier.damaged}));
        },
        AtLink::refuse);
    throw_if_stopped(stop);
    mockup.commit();
    kill_point();
    in_place = true;
    bool record_in_place = true;
    for (PendingFile* file : {&sidecar, &record}) {
        try {
            file->commit();
            kill_point();
        } catch (const Error& error) {
            log(u"⚠  "_s + error_text(error), LogTag::warn);
            if (file == &record) {
                journal.keep();  // the links stay listed where a cleanup finds them
                record_in_place = false;
            }
        }
    }
    return record_in_place;
}

void log_done(qsizetype n, qsizetype skipped, const MockupCheck& check, const QString& mockup_path,
              const LogFn& log)
{
    log(skipped > 0
            ? QCoreApplication::translate("km::jobs", "\n✓ Done — %1 of %Ln track(s) linked",
                                          nullptr, int(n))
                  .arg(count_text(n - skipped))
            : QCoreApplication::translate("km::jobs", "\n✓ Done — %Ln track(s)", nullptr, int(n)),
        LogTag::ok);
    if (skipped > 0) {
        log(QCoreApplication::translate("km::jobs",
                                        "⚠  %Ln file(s) not found: no link made for it/them.",
                                        nullptr, int(skipped)),
            LogTag::warn);
    }
    log(check.summary(), LogTag::ok);
    log(u"-> "_s + mockup_path, LogTag::path);
}

// Takes back what a run that failed or was stopped before its mockup stood had made: no link
// may stay that no record lists; the earlier mockup's own links stay. The journal is kept
// when it must still list links: some could not be removed, or it carries an earlier run's.
void roll_back(RunLinks& links, const HomePlace& home, LinkJournal* journal, bool carries_links,
               const QString& mockup_path, const std::stop_token& stop, const LogFn& log,
               Progress* progress)
{
    const qsizetype made = links.made_count();
    if (made > 0) {
        log((stop.stop_requested()
                 ? QCoreApplication::translate("km::jobs", "stopping — removing %1 links…")
                 : QCoreApplication::translate("km::jobs", "removing the %1 links this run made…"))
                .arg(count_text(made)),
            LogTag::warn);
        // A long set's links take a while on a slow disk: say how far it has come, to a front
        // end that shows progress, else in the log.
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
        log(QCoreApplication::translate("km::jobs", "⚠  removed the %Ln link(s) this run had made.",
                                        nullptr, removed),
            LogTag::warn);
        if (removed < made && journal) {
            journal->keep();
        }
    }
    if (home.tried()) {
        remove_emptied_home_folders(QStringList{home_links_folder_of(mockup_path)});
    }
    if (carries_links && journal) {
        journal->keep();
    }
}

}  // namespace

QString write_mockup(const MockupSource& source, const QStringList& fake_names,
                     const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop, const WriteOptions& options)
{
    JobReport* const report = options.report;
    Progress* const progress = report ? &report->progress : nullptr;
    const qsizetype n = std::min(source.tracks.size(), fake_names.size());
    // Before any link: the files this run writes must be its own to write.
    const WrittenMockup files = files_of_run(source, fake_prefix);
    // The mockups this run replaces keep their links until this run has succeeded; so do
    // those of a run cut short.
    const EarlierMockups earlier = earlier_mockups(source.nml_path, files.mockup);
    ReplacedLinks replaced_by_path;
    for (const RecordedLink& link : earlier.links) {
        replaced_by_path.insert(link.path(), link.target);
    }
    // The journal of this name is started anew: the links it listed are listed again first.
    QList<RecordedLink> carried;
    if (const std::optional<RecordContent> left = read_record_file(files.journal)) {
        carried = left->links;
    }

    const QString root = nml::volume_root();
    // A drive that is not connected would give a mockup of links never made.
    check_some_audio_found(source, n, root);
    log_start(source, n, options.dry_run, log);

    const QList<nml::KeySpan> own_keys = source.own_keys.isEmpty()
                                             ? nml::track_key_spans(source.content, nml::MAX_TRACKS)
                                             : source.own_keys;
    const TrackFiles track_files(source.content, own_keys);
    // A dry run lists nothing, since it makes nothing.
    std::optional<LinkJournal> journal;
    if (!options.dry_run) {
        journal.emplace(files.journal, files.mockup,
                        record_text(RecordContent{files.history, carried, {}}));
    }
    RunLinks links(track_files, replaced_by_path, journal ? &*journal : nullptr);
    HomePlace home(files.mockup, source, own_keys, root);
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
        const PlacedLinks placed =
            place_links({source, fake_names, n, root, options.links_in_one_folder}, links, home,
                        log, stop, report);
        if (options.dry_run) {
            log_dry_run(n, placed.skipped, files.mockup, log);
            return files.mockup;
        }
        if (fake_prefix && !fake_prefix->isEmpty()) {
            log(QCoreApplication::translate("km::jobs", "\nUsing fake prefix: %1")
                    .arg(*fake_prefix),
                LogTag::ok);
        }
        MockupCheck check;
        const QByteArray text =
            checked_mockup_text(source, own_keys, placed, fake_names, n, root, check);
        const RecordPlan plan{earlier, placed.recorded,
                              not_taken_over(earlier.links, placed.recorded)};
        // Once the mockup is in place, what it needs stays: neither a stop nor a failure
        // undoes anything, and what goes wrong is said without ending the run.
        const bool record_in_place =
            write_files(files, text, fake_names.first(n), plan, *journal, log, stop, in_place);
        // Without this mockup's record, the earlier ones still list their links.
        if (record_in_place) {
            finish_replacing(earlier, files, placed.recorded, plan.pending, log, progress);
        }
        log_done(n, placed.skipped, check, files.mockup, log);
        return files.mockup;
    } catch (...) {
        if (!in_place) {
            roll_back(links, home, journal ? &*journal : nullptr, !carried.isEmpty(), files.mockup,
                      stop, log, progress);
        }
        throw;
    }
}

}  // namespace km::jobs
