// Speed of one step of the window's poll with 10,000 log lines waiting, as a job that logs a
// line per track of a long set leaves them: every line goes into the log view in one batch.
// Runs on the offscreen platform; run `make bench`.

#include "base/job_result.h"
#include "ui/app.h"
#include "ui/log_view.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int WAITING_LINES = 10'000;

km::ui::HostSeams quiet_host()
{
    km::ui::HostSeams host;
    host.is_lexicon_running = [] { return false; };
    host.find_traktor_history_folder = [] { return std::optional<QString>(); };
    host.font_families = [] { return QStringList(); };
    return host;
}

// Lines like those of a generate job: mostly track lines, some warnings and sections.
QList<km::LogLine> job_lines()
{
    QList<km::LogLine> lines;
    for (int i = 0; i < WAITING_LINES; ++i) {
        const km::LogTag tag = i % 50 == 0   ? km::LogTag::section
                               : i % 7 == 0  ? km::LogTag::warn
                               : i % 97 == 0 ? km::LogTag::path
                                             : km::LogTag::ok;
        lines.append(
            {u"  %1  Artist Number %1 - A Rather Long Title (Extended Mix)  →  "
             u"Fake Artist %1 - Invented Title"_s.arg(i, 4),
             tag});
    }
    return lines;
}

// With `paint`, the window is also drawn afterwards, as the next pass of the event loop does.
void poll(benchmark::State& state, bool paint)
{
    QWidget root;
    km::ui::App app(&root, {}, quiet_host());
    root.show();
    const QList<km::LogLine> lines = job_lines();
    for (auto _ : state) {
        state.PauseTiming();
        app._clear_log();
        for (const km::LogLine& line : lines) {
            app.log_q->put(line);
        }
        app.done_q->put(QStringList{u"A - B"_s});
        state.ResumeTiming();
        app._poll_queue();
        if (paint) {
            root.repaint();
        }
    }
    if (app.log_text->document()->blockCount() != WAITING_LINES + 1) {
        state.SkipWithError("not every line reached the log");
    }
}

void poll_with_waiting_lines(benchmark::State& state)
{
    poll(state, false);
}

void poll_and_paint_with_waiting_lines(benchmark::State& state)
{
    poll(state, true);
}

BENCHMARK(poll_with_waiting_lines)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(poll_and_paint_with_waiting_lines)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    km::ui::register_font_substitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
