// A month of histories made into mockups the two ways a DJ can: a loop of one process per
// history, and one call given every history. 190 histories of a real set's size (54 entries,
// as the sample histories hold, about 80 KB), every audio file present, method auto, 30
// tracks. Each way is timed as processes from outside, in turns, three times unless the
// first argument says how often; before each, every link, mockup and the ledger are removed,
// so each starts alike. Prints the median wall time of each, its spread and the ratio beside
// its goal. Home, the ledger's folder and the volumes are the run's own temporary ones.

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

constexpr int HISTORIES = 190;
constexpr int ENTRIES = 54;
constexpr int ROUNDS = 3;
constexpr double GOAL = 3.0;

// Whether the program ran to its end with status 0, adding its CPU time (user and system)
// to `cpu_ms`; its output is not what is measured.
bool run(const QStringList& command, double& cpu_ms)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(std::size_t(command.size()));
    for (const QString& part : command) {
        bytes.push_back(QFile::encodeName(part));
    }
    std::vector<char*> argv;
    argv.reserve(bytes.size() + 1);
    for (QByteArray& part : bytes) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    cpu_ms += ms(usage.ru_utime) + ms(usage.ru_stime);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The month's histories, each with its own tracks, and their audio files.
QStringList make_month(const QString& volume_root, const QString& history_folder)
{
    QStringList histories;
    for (int i = 0; i < HISTORIES; ++i) {
        const km::bench::GeneratedHistory history =
            km::bench::generate_history({.entries = ENTRIES,
                                         .folders = 6,
                                         .volume = u"Music SSD"_s,
                                         .seed = std::uint32_t(i + 1)});
        for (const QString& relative : history.audio_paths) {
            const QString path = volume_root + u'/' + relative;
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
        // Six sets a day, as a busy month of short ones has.
        const QString name = u"%1/history_2024y05m%2d_%3h%4m07s.nml"_s.arg(history_folder)
                                 .arg(1 + i / 7, 2, 10, QChar(u'0'))
                                 .arg(17 + i % 7, 2, 10, QChar(u'0'))
                                 .arg(i % 60, 2, 10, QChar(u'0'));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(history.content.toUtf8());
        histories.append(name);
    }
    return histories;
}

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
    for (const QString& name : QDir(history_folder).entryList({u"mockup_*"_s})) {
        QFile::remove(history_folder + u'/' + name);
    }
    QFile::remove(ledger + u"/links.tsv"_s);
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Summary {
    double median = 0;
    double low = 0;
    double high = 0;
};

Summary summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    // "--make FOLDER": only the histories and their audio files, in FOLDER, to profile on.
    if (const QStringList arguments = QCoreApplication::arguments();
        arguments.size() == 3 && arguments[1] == u"--make"_s) {
        QDir().mkpath(arguments[2] + u"/History"_s);
        make_month(arguments[2] + u"/Volumes"_s, arguments[2] + u"/History"_s);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : ROUNDS;
    const QTemporaryDir dir;
    const QString volume_root = dir.filePath(u"Volumes"_s);
    const QString history_folder = dir.filePath(u"History"_s);
    QDir().mkpath(history_folder);
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(volume_root));
    // The ledger lists every link a run makes, and the settings are read: never the user's.
    qputenv("HOME", QFile::encodeName(dir.filePath(u"home"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(u"state"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(u"config"_s)));
    const QString ledger = dir.filePath(u"state/kestrine-mockup"_s);
    QDir().mkpath(ledger);
    const QStringList histories = make_month(volume_root, history_folder);
    const QString program = QStringLiteral(KM_PROGRAM);
    const QStringList options = {u"--method"_s, u"auto"_s, u"--tracks"_s, u"30"_s, u"-q"_s};

    std::vector<double> loop_ms, call_ms, loop_cpu, call_cpu, ratios;
    for (int round = 0; round < rounds; ++round) {
        clean(volume_root, history_folder, ledger);
        double cpu = 0;
        auto start = std::chrono::steady_clock::now();
        for (const QString& history : histories) {
            if (!run(QStringList{program, u"generate"_s, history} + options, cpu)) {
                std::fprintf(stderr, "a generate of the loop failed\n");
                return 1;
            }
        }
        loop_ms.push_back(ms_since(start));
        loop_cpu.push_back(cpu);
        clean(volume_root, history_folder, ledger);
        cpu = 0;
        start = std::chrono::steady_clock::now();
        if (!run(QStringList{program, u"generate"_s} + histories + options, cpu)) {
            std::fprintf(stderr, "the one call failed\n");
            return 1;
        }
        call_ms.push_back(ms_since(start));
        call_cpu.push_back(cpu);
        // Each round's own ratio: the two ways ran side by side, under the same load.
        ratios.push_back(loop_ms.back() / call_ms.back());
    }
    clean(volume_root, history_folder, ledger);

    const Summary loop = summary(loop_ms);
    const Summary call = summary(call_ms);
    const Summary ratio = summary(ratios);
    const double loop_cpu_ms = summary(loop_cpu).median;
    const double call_cpu_ms = summary(call_cpu).median;
    std::printf(
        "a month of %d histories (%d entries each), method auto, 30 tracks; median of %d "
        "runs each\n",
        HISTORIES, ENTRIES, rounds);
    std::printf("%-20s %9s %17s %12s %9s\n", "", "wall ms", "wall spread", "per history", "CPU ms");
    std::printf("%-20s %9.0f %8.0f-%-8.0f %12.1f %9.0f\n", "loop of processes", loop.median,
                loop.low, loop.high, loop.median / HISTORIES, loop_cpu_ms);
    std::printf("%-20s %9.0f %8.0f-%-8.0f %12.1f %9.0f\n", "one call", call.median, call.low,
                call.high, call.median / HISTORIES, call_cpu_ms);
    std::printf("ratio: wall %.2fx (each round's, median; spread %.2f-%.2f), CPU %.2fx\n",
                ratio.median, ratio.low, ratio.high, loop_cpu_ms / call_cpu_ms);
    std::printf("goal: the one call at least %.1fx faster than the loop\n", GOAL);
    return 0;
}
