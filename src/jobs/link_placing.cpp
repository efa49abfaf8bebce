#include "jobs/link_placing.h"

#include "base/code_points.h"
#include "base/counts.h"
#include "base/error.h"
#include "base/job_stop.h"
#include "jobs/entry_rewrites.h"
#include "jobs/home_links.h"
#include "jobs/link_names.h"
#include "jobs/mockup_links.h"
#include "names/track_name_cleaning.h"
#include "nml/file_names.h"
#include "nml/xml_escape.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

constexpr qsizetype LOG_NAME_WIDTH = 32;

bool is_blocked_name(const QString& base)
{
    return base.isEmpty() || base == u"."_s || base == u".."_s || base.contains(QChar(u'\0'));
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

// How many of the tracks from `from` on lie on the drive `volume`.
qsizetype tracks_on_drive(const PlacingRun& run, qsizetype from, const QByteArray& volume)
{
    qsizetype on_drive = 0;
    for (qsizetype j = from; j < run.count; ++j) {
        const nml::KeySpan later = run.source.tracks[j];
        if (run.source.key_text.sliced(later.start, later.size).startsWith(volume + "/:")) {
            ++on_drive;
        }
    }
    return on_drive;
}

}  // namespace

HomePlace::HomePlace(const QString& mockup_path, const MockupSource& source,
                     const QList<nml::KeySpan>& own_keys, const QString& root)
    : m_mockup_path(mockup_path), m_source(source), m_own_keys(own_keys), m_root(root)
{
}

void HomePlace::make()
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

PlacedLinks place_links(const PlacingRun& run, RunLinks& links, HomePlace& home, const LogFn& log,
                        const std::stop_token& stop, JobReport* report)
{
    const MockupSource& source = run.source;
    const qsizetype n = run.count;
    Progress* const progress = report ? &report->progress : nullptr;
    PlacedLinks placed_links;
    placed_links.shown.reserve(n);
    placed_links.escaped_links.reserve(std::min<qsizetype>(n, source.actual_count));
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
        // A key without "/:" names no folder, and one that climbs out of its volume names a
        // folder that is not the track's: neither gets a link.
        std::optional<QString> safe_path;
        if (key_bytes.contains("/:")) {
            safe_path = nml::real_path_on_volume(key, run.root);
        }
        const QString& fake_name = run.fake_names[i];
        const QString base = QString(fake_name).replace(u'/', u'-');
        const QString real_path = safe_path ? *safe_path : nml::key_to_real_path(key);
        const QString extension = link_extension(real_path);
        RunLinks::Placed placed{link_file_name(base, 1, extension)};
        bool at_home = false;
        if (safe_path && !is_blocked_name(base)) {
            const QByteArray volume = key_bytes.first(key_bytes.indexOf("/:")).toByteArray();
            at_home = run.links_in_one_folder || unheld.contains(volume);
            if (!at_home) {
                const QString folder = safe_path->first(safe_path->lastIndexOf(u'/'));
                try {
                    placed = links.place(real_path, folder, folder_key(folder), base, extension);
                } catch (const LinksNotHeld&) {
                    // Found once per drive: its tracks from here on go to the folder of links.
                    unheld.insert(volume);
                    at_home = true;
                    home.make();
                    log(unheld_drive_words(drive_of(volume), folder,
                                           tracks_on_drive(run, i, volume)),
                        LogTag::warn);
                }
            }
            if (at_home) {
                home.make();
                placed = links.place(real_path, home.folder(), home.folder_key(), base, extension);
            }
        }

        const QString track_name = nml::track_record_of_key(key).track_name;
        log(u"  %1 %2  ->  %3"_s.arg(
                placed.made ? u"✓"_s : u"⚠"_s,
                fit_code_points(names::sanitize_track_name(track_name), LOG_NAME_WIDTH), fake_name),
            placed.made ? LogTag::ok : LogTag::warn);
        if (report) {
            report_link(*report, placed, fake_name, real_path, base, extension, reported);
        }
        if (!placed.made) {
            ++placed_links.skipped;
        } else if (const RecordedLink link{placed.folder, placed.link_name, placed.target};
                   !recorded_paths.contains(link.path())) {
            recorded_paths.insert(link.path());
            placed_links.recorded.append(link);
        }
        QByteArray escaped_link = nml::xml_escape(placed.link_name).toUtf8();
        const QByteArray folder_part =
            at_home ? home.key().folder_part : key_folder_part(key_bytes).toByteArray();
        placed_links.shown.append({key_bytes, folder_part + escaped_link, fake_name,
                                   at_home ? home.key().volume_id : QByteArray()});
        if (i < source.actual_count) {
            placed_links.escaped_links.append(std::move(escaped_link));
            placed_links.escaped_folders.append(at_home ? folder_part : QByteArray());
        } else {
            placed_links.extras.append(
                {QString::fromUtf8(folder_part + escaped_link), std::nullopt});
        }
    }
    if (progress) {
        progress->finish();
    }
    return placed_links;
}

}  // namespace km::jobs
