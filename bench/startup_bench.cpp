// Time from starting the program to the first paint of its window, for the kestrine mockup
// window and for a bare QWidget window, measured alike in one run: each sample starts this
// program again as a child that builds one of the two windows, shows it and reports its
// first paint on standard output. The counters give the median of each and their ratio.
// The children use the platform in QT_QPA_PLATFORM (offscreen when it is unset), so the
// figures for a real screen come from `QT_QPA_PLATFORM=xcb` under X. Run `make bench`.

#include "ui/app.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int SAMPLES = 15;
constexpr int CHILD_TIMEOUT_MS = 10'000;
const char* const BARE = "--child=bare";
const char* const WINDOW = "--child=window";

// Reports the first paint of the watched window, then ends the child.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The child: the same start as the program's main, or a bare window.
int run_child(int argc, char* argv[], bool bare)
{
    const QApplication app(argc, argv);
    FirstPaint first_paint;
    QWidget root;
    root.installEventFilter(&first_paint);
    if (bare) {
        root.resize(600, 900);
        root.show();
        return QApplication::exec();
    }
    km::ui::register_font_substitutions();
    km::ui::use_dark_dialogs();
    km::ui::App controller(&root);
    root.show();
    const int status = QApplication::exec();
    std::_Exit(status);  // as the program does when a job or probe may still be at work
}

// Milliseconds from starting a child until it reports its first paint; negative on failure.
double start_to_first_paint(const char* which)
{
    QProcess child;
    // Only the report matters; the platform's warnings would bury the table.
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(which)});
    double elapsed = -1;
    while (child.waitForReadyRead(CHILD_TIMEOUT_MS)) {
        if (child.readAll().contains("painted")) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!child.waitForFinished(CHILD_TIMEOUT_MS)) {
        child.kill();
        child.waitForFinished();
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration starts both windows once, in turn, so that both see the same machine.
void window_start_to_first_paint(benchmark::State& state)
{
    std::vector<double> bare;
    std::vector<double> window;
    for (auto _ : state) {
        const double b = start_to_first_paint(BARE);
        const double w = start_to_first_paint(WINDOW);
        if (b < 0 || w < 0) {
            state.SkipWithError("a child window did not report its first paint");
            return;
        }
        bare.push_back(b);
        window.push_back(w);
    }
    state.counters["bare_ms"] = median(bare);
    state.counters["window_ms"] = median(window);
    state.counters["ratio"] = median(window) / median(bare);
}

BENCHMARK(window_start_to_first_paint)->Unit(benchmark::kMillisecond)->Iterations(SAMPLES);

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], BARE) == 0 || qstrcmp(argv[i], WINDOW) == 0) {
            return run_child(argc, argv, qstrcmp(argv[i], BARE) == 0);
        }
    }
    const QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
