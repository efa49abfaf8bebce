#include "jobs/folder_halves.h"

#include "base/job_stop.h"

#include <QHash>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace km::jobs {

namespace {

// How many prepared tracks the calling thread hands over at a time.
constexpr qsizetype HAND_OVER_EVERY = 64;

int half_of(const QString& folder)
{
    // The hash's low bit follows its last character too closely: mix it first.
    const size_t hash = qHash(folder);
    return int((hash * 0x9E3779B97F4A7C15ull) >> 63);
}

// What the two threads share, each change made under the lock and announced.
struct Progress {
    std::mutex mutex;
    std::condition_variable_any changed;
    qsizetype prepared = 0;  ///< tracks whose half the second thread may read
    qsizetype passed = 0;    ///< tracks the second thread has done or left to the first
    std::exception_ptr failure;  ///< what ended the second thread early
};

void run_second_half(Progress& progress, const std::vector<char>& halves,
                     const std::function<void(qsizetype, int)>& step,
                     const std::stop_token& stop, const std::stop_token& own)
{
    const qsizetype count = qsizetype(halves.size());
    try {
        for (qsizetype i = 0, prepared = 0; i < count; ++i) {
            // The caller's thread has failed or been stopped: not one more link.
            if (own.stop_requested()) {
                return;
            }
            if (i >= prepared) {
                std::unique_lock lock(progress.mutex);
                progress.changed.wait(lock, own, [&] { return progress.prepared > i; });
                if (own.stop_requested()) {
                    return;
                }
                prepared = progress.prepared;
            }
            if (halves[i] == 1) {
                throw_if_stopped(stop);
                step(i, 1);
            }
            {
                const std::lock_guard lock(progress.mutex);
                progress.passed = i + 1;
            }
            progress.changed.notify_all();
        }
    } catch (...) {
        {
            const std::lock_guard lock(progress.mutex);
            progress.failure = std::current_exception();
        }
        progress.changed.notify_all();
    }
}

}  // namespace

void run_by_folder_halves(qsizetype count, const std::function<QString(qsizetype)>& folder_of,
                          const std::function<void(qsizetype, int)>& step,
                          const std::function<void(qsizetype)>& use, const std::stop_token& stop)
{
    std::vector<char> halves(count, 0);
    Progress progress;
    // Declared last, so that on any way out it is told to stop and joined while what it
    // uses is still there.
    std::jthread second([&](const std::stop_token& own) {
        run_second_half(progress, halves, step, stop, own);
    });

    const auto hand_over = [&progress](qsizetype prepared) {
        {
            const std::lock_guard lock(progress.mutex);
            progress.prepared = prepared;
        }
        progress.changed.notify_all();
    };
    for (qsizetype i = 0; i < count; ++i) {
        throw_if_stopped(stop);
        halves[i] = char(half_of(folder_of(i)));
        if ((i + 1) % HAND_OVER_EVERY == 0) {
            hand_over(i + 1);
        }
    }
    hand_over(count);

    for (qsizetype i = 0; i < count; ++i) {
        throw_if_stopped(stop);
        if (halves[i] == 0) {
            step(i, 0);
        } else {
            std::unique_lock lock(progress.mutex);
            progress.changed.wait(lock, [&] { return progress.passed > i || progress.failure; });
            if (progress.passed <= i) {
                std::rethrow_exception(progress.failure);
            }
        }
        use(i);
    }
}

}  // namespace km::jobs
