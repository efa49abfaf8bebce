// Speed of one step of the window's poll with 10,000 log lines waiting, as a job that logs a
// line per track of a long set leaves them: every line goes into the log view in one batch.
// Runs on the offscreen platform; run `make bench`.

#include "base/job_result.h"
#include "ui/app.h"
#include "ui/log_view.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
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

// Drops the file on the window's drop zone, as the window system hands it over.
void drop_file(QWidget& root, const QString& path)
{
    auto* zone = root.findChild<QWidget*>(u"dropZone"_s);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = zone->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &drop);
}

// With `paint`, the window is also drawn afterwards, as the next pass of the event loop does.
void poll(benchmark::State& state, bool paint)
{
    const QTemporaryDir dir;
    const QString playlist = dir.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
    QFile file(playlist);
    if (!file.open(QIODevice::WriteOnly) || file.write("<NML></NML>") < 0) {
        state.SkipWithError("no playlist could be written");
        return;
    }
    file.close();

    // A preview hands its job the window's queues; the job keeps them for the benchmark.
    km::LogQueue* job_log = nullptr;
    km::DoneQueue* job_done = nullptr;
    km::ui::HostSeams host = quiet_host();
    host.start_job = [](std::function<void()> job) { job(); };
    host.do_preview = [&](const km::jobs::PreviewArgs&, km::LogQueue& log, km::DoneQueue& done) {
        job_log = &log;
        job_done = &done;
    };
    QWidget root;
    km::ui::App app(&root, {}, std::move(host));
    root.show();
    drop_file(root, playlist);
    root.findChild<QAbstractButton*>(u"previewButton"_s)->click();
    auto* log = root.findChild<km::ui::LogView*>(u"log"_s);
    if (!job_log || !job_done || !log) {
        state.SkipWithError("the preview did not start");
        return;
    }

    const QList<km::LogLine> lines = job_lines();
    for (auto _ : state) {
        state.PauseTiming();
        log->clear_lines();
        for (const km::LogLine& line : lines) {
            job_log->put(line);
        }
        job_done->put(QStringList{u"A - B"_s});
        state.ResumeTiming();
        app._poll_queue();
        if (paint) {
            root.repaint();
        }
    }
    if (log->document()->blockCount() != WAITING_LINES + 1) {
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
