#pragma once

#include <QtGlobal>

#include <atomic>

namespace km {

/// What a long step of a job is doing, for a front end to say how far it has come.
enum class ProgressStep { none, making_links, removing_links };

/// How far a job's long step has come: started and advanced on the job's thread, read by a
/// front end's poll on its own. Advancing is one relaxed atomic addition, so that a loop over
/// thousands of links pays nothing for it; how often it is shown is the reader's business.
class Progress {
public:
    /// What the reader sees: the step, and how many of its `total` items are done.
    struct Seen {
        ProgressStep step = ProgressStep::none;
        qint64 done = 0;
        qint64 total = 0;
    };

    /// Starts a step of `total` items, none done. Job's thread.
    void start(ProgressStep step, qint64 total)
    {
        m_step.store(ProgressStep::none, std::memory_order_release);
        m_done.store(0, std::memory_order_relaxed);
        m_total.store(total, std::memory_order_relaxed);
        m_step.store(step, std::memory_order_release);
    }

    /// Counts `count` more items done. Any thread.
    void advance(qint64 count = 1) { m_done.fetch_add(count, std::memory_order_relaxed); }

    /// Ends the step: nothing more to show. Job's thread.
    void finish() { m_step.store(ProgressStep::none, std::memory_order_release); }

    /// The step under way and how far it has come; step none when there is none. Any thread.
    Seen seen() const
    {
        const ProgressStep step = m_step.load(std::memory_order_acquire);
        return {step, m_done.load(std::memory_order_relaxed),
                m_total.load(std::memory_order_relaxed)};
    }

private:
    std::atomic<ProgressStep> m_step{ProgressStep::none};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};

}  // namespace km
