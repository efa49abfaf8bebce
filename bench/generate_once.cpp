// One generate job in a process of its own, as the window or the terminal runs it, so that
// its time and its peak memory can be measured whole. Method "auto" (no network), every
// track of the history, a new date in the name.
//
// Usage: generate_once HISTORY.nml TRACKS

#include "jobs/generate_job.h"

#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: generate_once HISTORY.nml TRACKS\n");
        return 2;
    }
    const km::jobs::GenerateArgs args{.nml_path = arguments[1], .method = u"auto"_s,
                                      .n_tracks = arguments[2].toInt(),
                                      .fake_prefix = u"history_2024y06m01d_01h02m03s"_s};
    // The job on a thread of its own, its lines taken as they come, as the window and the
    // terminal take them.
    km::LogQueue log_q;
    km::DoneQueue done_q;
    std::atomic<bool> finished = false;
    std::thread job([&] {
        km::jobs::do_generate(args, log_q, done_q);
        finished = true;
    });
    QStringList failure;
    const auto take_lines = [&] {
        while (const std::optional<km::LogLine> line = log_q.try_get()) {
            failure = {line->text};
        }
    };
    while (!finished) {
        take_lines();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    job.join();
    take_lines();
    const bool made = std::holds_alternative<QString>(*done_q.try_get());
    if (!made) {
        std::fprintf(stderr, "%s\n", failure.value(0).toUtf8().constData());
    }
    return made ? 0 : 1;
}
