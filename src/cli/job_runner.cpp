#include "cli/job_runner.h"

#include "cli/signal_watch.h"
#include "session/job_queues.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

JobOutcome run_job(const Job& job, const std::function<void(const LogLine&)>& show,
                   const QString& last_words, const std::function<void()>& poll_job,
                   std::chrono::milliseconds poll_every)
{
    LogQueue log_q;
    DoneQueue done_q;
    JobOutcome outcome;
    std::jthread worker;
    // Jobs run one after another (a month of histories) share one watch, whose owner decides
    // what a signal does; a job under it leaves the signals to it.
    std::optional<SignalWatch> watch;
    if (!SignalWatch::watching()) {
        watch.emplace(
            [&outcome, &worker, &show](int signal) {
                if (outcome.signal == 0) {
                    outcome.signal = signal;
                    // Once the job has ended there is nothing left to stop.
                    if (worker.joinable()) {
                        worker.request_stop();
                        show({QCoreApplication::translate("km::cli",
                                                          "stopping… (Ctrl+C again quits at once)"),
                              LogTag::warn});
                    }
                }
            },
            last_words.isEmpty() ? QByteArray() : (last_words + u'\n').toUtf8());
    }
    QEventLoop loop;
    QTimer poll;
    const auto take_lines_and_result = [&] {
        session::JobOutput output = session::take_job_output(log_q, done_q);
        for (const LogLine& line : output.lines) {
            show(line);
        }
        if (output.result) {
            outcome.result = std::move(*output.result);
            poll.stop();
            loop.quit();
        } else if (poll_job) {
            poll_job();
        }
    };
    poll.callOnTimeout(take_lines_and_result);
    {
        const SignalsHeldBack held_back;
        worker = std::jthread([&job, &log_q, &done_q, &poll](std::stop_token stop) {
            job(std::move(stop), log_q, done_q);
            // Wakes this thread's loop at once rather than at its next poll: the timer goes
            // off at once and takes the result. Asked by name, so that only Qt's own event
            // crosses the threads, none of this function's state. Should the poll take
            // the result first, the call is dropped with the timer, which outlives the
            // loop's end only until this function returns.
            QMetaObject::invokeMethod(&poll, "start", Qt::QueuedConnection, Q_ARG(int, 0));
        });
    }
    poll.start(poll_every);
    loop.exec();
    worker.join();
    if (watch) {
        watch->settle();
    }
    return outcome;
}

}  // namespace km::cli
