// Start-up as a user waits for it, timed from outside the process (dynamic loading
// included), each against the least Qt itself costs:
//   - `kestrine-mockup --version` and a quiet 35-track `generate` against a bare
//     QCoreApplication, from the start of the process to its end;
//   - the window against a bare QWidget window, from the start of the process until X maps
//     its window. Only with a display: run under `xvfb-run -a` (no window manager, so the map
//     comes straight from the program).
// Each program runs ROUNDS times, in turns, so that all see the same machine; the medians and
// their ratios are printed.

#include "history_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ROUNDS = 21;
constexpr int TRACKS = 35;
constexpr int MAP_TIMEOUT_MS = 10'000;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts a program with its output dropped; the caller waits for it.
pid_t start(const QStringList& command)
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
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Milliseconds from start to end of a program that must succeed.
double time_to_end(const QStringList& command)
{
    const Clock::time_point begin = Clock::now();
    const pid_t pid = start(command);
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = ms_since(begin);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(command.join(u' ')));
        std::exit(1);
    }
    return elapsed;
}

// Milliseconds from start until a window of the program is mapped on the root window; the
// program is then ended.
double time_to_map(xcb_connection_t* connection, const QStringList& command)
{
    const Clock::time_point begin = Clock::now();
    const pid_t pid = start(command);
    double elapsed = -1;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (elapsed < 0 && ms_since(begin) < MAP_TIMEOUT_MS) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&watch, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            elapsed = ms_since(begin);
        }
        std::free(event);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (elapsed < 0) {
        std::fprintf(stderr, "%s mapped no window\n", qPrintable(command.join(u' ')));
        std::exit(1);
    }
    // Events of the window's end are not wanted by the next round.
    xcb_flush(connection);
    usleep(50'000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* what, const char* floor_name, const std::vector<double>& floor,
            const std::vector<double>& program)
{
    std::printf("%-34s %-12s %7.1f ms   program %7.1f ms   ratio %.2f\n", what, floor_name,
                median(floor), median(program), median(program) / median(floor));
}

// A 35-track history with its audio files under a volume root of its own.
QString make_history(const QString& root)
{
    const QString volume_root = root + u"/Volumes"_s;
    const QString folder = root + u"/History"_s;
    QDir().mkpath(folder);
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", QFile::encodeName(volume_root));
    const km::bench::GeneratedHistory history =
        km::bench::generate_history({.entries = TRACKS, .folders = 4});
    for (const QString& relative : history.audio_paths) {
        const QString path = volume_root + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    const QString nml = folder + u"/history_2024y05m17d_23h41m07s.nml"_s;
    QFile file(nml);
    file.open(QIODevice::WriteOnly);
    file.write(history.content.toUtf8());
    return nml;
}

}  // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QTemporaryDir dir;
    // No settings and no key of the user's: the default method is then auto, with no network.
    qputenv("HOME", QFile::encodeName(dir.path()));
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "ANTHROPIC_API_KEY", "GEMINI_API_KEY",
          "OPENAI_API_KEY"}) {
        qunsetenv(variable);
    }
    const QString nml = make_history(dir.path());
    const QString program = QStringLiteral(KM_PROGRAM);
    const QString bare_core = QStringLiteral(KM_BARE_CORE);

    std::vector<double> floor, version, generate;
    for (int round = 0; round < ROUNDS; ++round) {
        floor.push_back(time_to_end({bare_core}));
        version.push_back(time_to_end({program, u"--version"_s}));
        generate.push_back(time_to_end({program, u"generate"_s, nml, u"-q"_s}));
        time_to_end({program, u"cleanup"_s, nml, u"--yes"_s, u"-q"_s});
    }
    std::printf("start-up timed from outside, median of %d runs each\n", ROUNDS);
    report("kestrine-mockup --version", "bare core", floor, version);
    report("kestrine-mockup generate (35)", "bare core", floor, generate);

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("(no DISPLAY: run under xvfb-run -a for the window's figures)\n");
        return 0;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X connection\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    qputenv("QT_QPA_PLATFORM", "xcb");

    std::vector<double> bare_window, window;
    for (int round = 0; round < ROUNDS; ++round) {
        bare_window.push_back(time_to_map(connection, {QStringLiteral(KM_BARE_WINDOW)}));
        window.push_back(time_to_map(connection, {program}));
    }
    report("kestrine-mockup (window mapped)", "bare window", bare_window, window);
    xcb_disconnect(connection);
    return 0;
}
