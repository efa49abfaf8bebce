// A whole generate of a 9,999-entry history against the floor: the same history, every
// audio file present, each measured as a process of its own, in turns, nine times unless
// the first argument says how often (a shared machine is noisy). Prints the median wall,
// user and system CPU times and peak resident memory of each, their spread, and the ratios.
// Then a cleanup of the mockup's links by the terminal program against rm of the same links.
// Home and the ledger's folder are the run's own temporary ones.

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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ENTRIES = 9999;
constexpr int ROUNDS = 9;

struct Run {
    double wall_ms = 0;
    double user_ms = 0;
    double system_ms = 0;
    double peak_mb = 0;
    double cpu_ms() const { return user_ms + system_ms; }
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
        // What a program prints (a cleanup lists every link) is not what is measured.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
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
    return {std::chrono::duration<double, std::milli>(end - start).count(), ms(usage.ru_utime),
            ms(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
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

// Every link in the volume, every mockup beside the history and the ledger, so each run
// starts alike.
void clean(const QString& volume_root, const QString& history_folder, const QString& ledger)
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
    QFile::remove(ledger + u"/links.tsv"_s);
}

double median_of(std::vector<Run>& runs, double (*field)(const Run&))
{
    std::sort(runs.begin(), runs.end(),
              [field](const Run& a, const Run& b) { return field(a) < field(b); });
    return field(runs[runs.size() / 2]);
}

struct Summary {
    Run median;
    double wall_low = 0;
    double wall_high = 0;
};

Summary summary(std::vector<Run> runs)
{
    Summary result;
    result.median = {median_of(runs, [](const Run& r) { return r.wall_ms; }),
                     median_of(runs, [](const Run& r) { return r.user_ms; }),
                     median_of(runs, [](const Run& r) { return r.system_ms; }),
                     median_of(runs, [](const Run& r) { return r.peak_mb; })};
    const auto [low, high] = std::minmax_element(
        runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.wall_ms < b.wall_ms; });
    result.wall_low = low->wall_ms;
    result.wall_high = high->wall_ms;
    return result;
}

// The links the mockup beside `nml` recorded, as paths.
QStringList recorded_links(const QString& history_folder)
{
    QStringList links;
    for (const QString& name : QDir(history_folder).entryList({u"mockup_*.links.tsv"_s})) {
        QFile record(history_folder + u'/' + name);
        record.open(QIODevice::ReadOnly);
        for (const QByteArray& line : record.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3) {
                links.append(QString::fromUtf8(fields[0] + '/' + fields[1]));
            }
        }
    }
    return links;
}

void print_row(const char* what, const Summary& s)
{
    std::printf("%-10s %8.0f %7.0f-%-7.0f %8.0f %8.0f %8.0f %8.1f\n", what, s.median.wall_ms,
                s.wall_low, s.wall_high, s.median.user_ms, s.median.system_ms, s.median.cpu_ms(),
                s.median.peak_mb);
}

}  // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    // "--make FOLDER": only the history and its audio files, in FOLDER, to profile a run on.
    if (const QStringList arguments = QCoreApplication::arguments();
        arguments.size() == 3 && arguments[1] == u"--make"_s) {
        const QString history_folder = arguments[2] + u"/History"_s;
        QDir().mkpath(history_folder);
        make_history(arguments[2] + u"/Volumes"_s,
                     history_folder + u"/history_2024y05m17d_23h41m07s.nml"_s);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : ROUNDS;
    const QTemporaryDir dir;
    const QString volume_root = dir.filePath(u"Volumes"_s);
    const QString history_folder = dir.filePath(u"History"_s);
    QDir().mkpath(history_folder);
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(volume_root));
    // The ledger lists every link a run makes: never the real one's.
    qputenv("HOME", QFile::encodeName(dir.filePath(u"home"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(u"state"_s)));
    const QString ledger = dir.filePath(u"state/kestrine-mockup"_s);
    QDir().mkpath(ledger);

    const QString nml = history_folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
    const qint64 size = make_history(volume_root, nml);

    std::vector<Run> floor_runs, generate_runs;
    for (int round = 0; round < rounds; ++round) {
        clean(volume_root, history_folder, ledger);
        floor_runs.push_back(run({QStringLiteral(KM_FLOOR_PROGRAM), nml, volume_root,
                                  history_folder + u"/floor.nml"_s, ledger}));
        clean(volume_root, history_folder, ledger);
        generate_runs.push_back(
            run({QStringLiteral(KM_GENERATE_PROGRAM), nml, QString::number(ENTRIES)}));
    }
    clean(volume_root, history_folder, ledger);

    // A cleanup of the mockup's links against rm of the same links, each after a generate.
    std::vector<Run> rm_runs, cleanup_runs;
    for (int round = 0; round < rounds; ++round) {
        for (const bool by_rm : {true, false}) {
            clean(volume_root, history_folder, ledger);
            run({QStringLiteral(KM_GENERATE_PROGRAM), nml, QString::number(ENTRIES)});
            const QStringList links = recorded_links(history_folder);
            if (by_rm) {
                rm_runs.push_back(run(QStringList{u"/bin/rm"_s, u"-f"_s, u"--"_s} + links));
            } else {
                cleanup_runs.push_back(
                    run({QStringLiteral(KM_PROGRAM), u"cleanup"_s, nml, u"--yes"_s}));
            }
        }
    }
    clean(volume_root, history_folder, ledger);

    const Summary floor = summary(floor_runs);
    const Summary generate = summary(generate_runs);
    const double file_mb = double(size) / (1024.0 * 1024.0);
    std::printf("generate of a %d-entry history (%.1f MB), median of %d runs each\n", ENTRIES,
                file_mb, rounds);
    std::printf("%-10s %8s %15s %8s %8s %8s %8s\n", "", "wall ms", "wall spread", "user ms",
                "sys ms", "CPU ms", "peak MB");
    print_row("floor", floor);
    print_row("generate", generate);
    std::printf("ratio      %8.2f %15s %8.2f %8.2f %8.2f   peak / file size %.2f\n",
                generate.median.wall_ms / floor.median.wall_ms, "",
                generate.median.user_ms / floor.median.user_ms,
                generate.median.system_ms / floor.median.system_ms,
                generate.median.cpu_ms() / floor.median.cpu_ms(),
                generate.median.peak_mb / file_mb);
    std::printf("goal: wall and CPU within 1.30x of the floor, peak within 3x the file\n");
    std::printf("(both make their links on one thread; the CPU time is that of all threads)\n");

    const Summary rm = summary(rm_runs);
    const Summary cleanup = summary(cleanup_runs);
    std::printf("\ncleanup of the %d-entry mockup's links, median of %d runs each\n", ENTRIES,
                rounds);
    std::printf("%-10s %8s %15s %8s %8s %8s %8s\n", "", "wall ms", "wall spread", "user ms",
                "sys ms", "CPU ms", "peak MB");
    print_row("rm", rm);
    print_row("cleanup", cleanup);
    std::printf("ratio      %8.2f   goal: within 1.20x of rm of the same links\n",
                cleanup.median.wall_ms / rm.median.wall_ms);
    return 0;
}
