// Speed of the cleanup's search over a History folder whose mockup recorded 10,000 links,
// beside a 9,999-track history whose tracks lie in 200 music folders holding 50,000 files in
// all. Each recorded link is looked at once, and no folder is listed; run `make bench` to see
// the figure.

#include "history_generator.h"
#include "jobs/link_record.h"
#include "jobs/symlink_sweep.h"
#include "nml/file_names.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int entries = 9999;
constexpr int folders = 200;
constexpr int files_in_all = 50000;
constexpr int links_per_folder = 50;

struct SweepTree {
    QTemporaryDir root;
    QString nml_path;
    qsizetype links = 0;
};

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Builds the volume once: every track's audio file, filler files up to the total, and a few
// links per folder, then points the volume root at it.
const SweepTree& sweep_tree()
{
    static SweepTree tree = [] {
        SweepTree made;
        const km::bench::GeneratedHistory history =
            km::bench::generate_history({.entries = entries, .folders = folders});
        QSet<QString> music_folders;
        for (const QString& relative : history.audio_paths) {
            const QString path = made.root.filePath(relative);
            const QString folder = QFileInfo(path).path();
            if (!music_folders.contains(folder)) {
                QDir().mkpath(folder);
                music_folders.insert(folder);
            }
            touch(path);
        }
        QList<km::jobs::RecordedLink> recorded;
        qsizetype files = history.audio_paths.size();
        const qsizetype filler_per_folder = (files_in_all - files) / music_folders.size();
        for (const QString& folder : music_folders) {
            for (qsizetype i = 0; i < filler_per_folder; ++i) {
                touch(folder + u"/._sidecar %1.asd"_s.arg(i));
            }
            files += filler_per_folder;
            for (int i = 0; i < links_per_folder; ++i) {
                const QString name = u"Velvet Engine - Static Bloom %1.mp3"_s.arg(i);
                const QString target = made.root.filePath(history.audio_paths.first());
                QFile::link(target, folder + u'/' + name);
                recorded.append({folder, name, target});
                ++made.links;
            }
        }
        made.nml_path = made.root.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
        QFile nml(made.nml_path);
        if (nml.open(QIODevice::WriteOnly)) {
            nml.write(history.content.toUtf8());
        }
        const QString mockup = km::nml::mockup_path_for(made.nml_path);
        touch(mockup);
        km::jobs::write_record(km::nml::record_path(mockup), recorded);
        qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(made.root.path()));
        return made;
    }();
    return tree;
}

void find_all_symlinks_in_nml_dirs(benchmark::State& state)
{
    const SweepTree& tree = sweep_tree();
    qsizetype found = 0;
    for (auto _ : state) {
        found = km::jobs::find_all_symlinks_in_nml_dirs(tree.nml_path).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != tree.links) {
        state.SkipWithError("the search did not find every link");
    }
    state.counters["links"] = double(found);
}

BENCHMARK(find_all_symlinks_in_nml_dirs)->Unit(benchmark::kMillisecond);

}  // namespace
