// A whole generate of a 9,999-entry history against the floor: the same history, every
// audio file present, each measured as a process of its own, in turns, nine times (a shared
// machine is noisy). Prints the median wall and CPU times and peak resident memory of each,
// and their ratios.

#include "history_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ENTRIES = 9999;
constexpr int ROUNDS = 9;

struct Run {
    double wall_ms = 0;
    double cpu_ms = 0;
    double peak_mb = 0;
};

// Started with fork, not posix_spawn: a child made with vfork carries its parent's highest
// memory use into its own peak, a forked one only what the parent holds at that moment,
// which is kept small here.
Run run(const QStringList& command)
{
    std::vector<QByteArray> bytes;
    for (const QString& part : command) {
        bytes.push_back(QFile::encodeName(part));
    }
    std::vector<char*> argv;
    for (QByteArray& part : bytes) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

// The history and its audio files, made in a child process so that this one stays small.
qint64 make_history(const QString& volume_root, const QString& nml)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const km::bench::GeneratedHistory history = km::bench::generate_history(
            {.entries = ENTRIES, .folders = ENTRIES / 50, .volume = u"Music SSD"_s});
        for (const QString& relative : history.audio_paths) {
            const QString path = volume_root + u'/' + relative;
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
        QFile file(nml);
        file.open(QIODevice::WriteOnly);
        const qint64 size = file.write(history.content.toUtf8());
        file.close();
        _exit(write(pipe_ends[1], &size, sizeof size) == sizeof size ? 0 : 1);
    }
    qint64 size = 0;
    if (read(pipe_ends[0], &size, sizeof size) != sizeof size) {
        size = 0;
    }
    waitpid(pid, nullptr, 0);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return size;
}

// Every link in the volume and every mockup beside the history, so each run starts alike.
void clean(const QString& volume_root, const QString& history_folder)
{
    QDirIterator links(volume_root, QDir::Files | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (links.hasNext()) {
        const QString path = links.next();
        if (QFileInfo(path).isSymbolicLink()) {
            QFile::remove(path);
        }
    }
    for (const QString& name : QDir(history_folder).entryList({u"mockup_*"_s, u"floor*"_s})) {
        QFile::remove(history_folder + u'/' + name);
    }
}

Run median(std::vector<Run> runs)
{
    const auto middle = [&runs](double Run::*field) {
        std::sort(runs.begin(), runs.end(),
                  [field](const Run& a, const Run& b) { return a.*field < b.*field; });
        return runs[runs.size() / 2].*field;
    };
    return {middle(&Run::wall_ms), middle(&Run::cpu_ms), middle(&Run::peak_mb)};
}

}  // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QTemporaryDir dir;
    const QString volume_root = dir.filePath(u"Volumes"_s);
    const QString history_folder = dir.filePath(u"History"_s);
    QDir().mkpath(history_folder);
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(volume_root));

    const QString nml = history_folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
    const qint64 size = make_history(volume_root, nml);

    std::vector<Run> floor_runs, generate_runs;
    for (int round = 0; round < ROUNDS; ++round) {
        clean(volume_root, history_folder);
        floor_runs.push_back(run({QStringLiteral(KM_FLOOR_PROGRAM), nml, volume_root,
                                  history_folder + u"/floor.nml"_s}));
        clean(volume_root, history_folder);
        generate_runs.push_back(
            run({QStringLiteral(KM_GENERATE_PROGRAM), nml, QString::number(ENTRIES)}));
    }
    clean(volume_root, history_folder);

    const Run floor = median(floor_runs);
    const Run generate = median(generate_runs);
    const double file_mb = double(size) / (1024.0 * 1024.0);
    std::printf("generate of a %d-entry history (%.1f MB), median of %d runs each\n", ENTRIES,
                file_mb, ROUNDS);
    std::printf("%-10s %10s %10s %10s\n", "", "wall ms", "CPU ms", "peak MB");
    std::printf("%-10s %10.0f %10.0f %10.1f\n", "floor", floor.wall_ms, floor.cpu_ms, floor.peak_mb);
    std::printf("%-10s %10.0f %10.0f %10.1f\n", "generate", generate.wall_ms, generate.cpu_ms,
                generate.peak_mb);
    std::printf("ratio      %10.2f %10.2f   peak / file size %.2f\n",
                generate.wall_ms / floor.wall_ms, generate.cpu_ms / floor.cpu_ms,
                generate.peak_mb / file_mb);
    std::printf("(both make their links on one thread; the CPU time is that of all threads)\n");
    return 0;
}
