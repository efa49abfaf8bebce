#include "cli/job_runner.h"

#include "cli/signal_watch.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// Often enough that lines appear as they are logged, seldom enough to cost nothing.
constexpr int POLL_MS = 25;

}  // namespace

JobOutcome run_job(const Job& job, const std::function<void(const LogLine&)>& show,
                   const QString& last_words)
{
    LogQueue log_q;
    DoneQueue done_q;
    JobOutcome outcome;
    std::jthread worker;
    SignalWatch watch([&outcome, &worker, &show](int signal) {
        if (outcome.signal == 0) {
            outcome.signal = signal;
            // Once the job has ended there is nothing left to stop.
            if (worker.joinable()) {
                worker.request_stop();
                show({u"stopping… (Ctrl+C again quits at once)"_s, LogTag::warn});
            }
        }
    }, last_words.isEmpty() ? QByteArray() : (last_words + u'\n').toUtf8());
    {
        const SignalsHeldBack held_back;
        worker = std::jthread(
            [&job, &log_q, &done_q](std::stop_token stop) { job(std::move(stop), log_q, done_q); });
    }

    QEventLoop loop;
    QTimer poll;
    const auto show_waiting_lines = [&log_q, &show] {
        while (std::optional<LogLine> line = log_q.try_get()) {
            show(*line);
        }
    };
    poll.callOnTimeout([&] {
        show_waiting_lines();
        if (std::optional<JobResult> result = done_q.try_get()) {
            // The job put all of its lines before its result; some may have come meanwhile.
            show_waiting_lines();
            outcome.result = std::move(*result);
            poll.stop();
            loop.quit();
        }
    });
    poll.start(POLL_MS);
    loop.exec();
    worker.join();
    watch.settle();
    return outcome;
}

}  // namespace km::cli
