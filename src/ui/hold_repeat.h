#pragma once

#include <QTimer>

#include <functional>
#include <memory>

namespace km::ui {

/// A one-shot timer, the clock behind hold-to-repeat; tests put a double in its place that
/// they fire by hand. Window thread only.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    /// Runs `fire` once, `delay_ms` from now, in place of any call still pending.
    virtual void start(int delay_ms, std::function<void()> fire) = 0;
    /// Forgets the pending call, if any.
    virtual void cancel() = 0;
};

/// The real one-shot timer, on the event loop of the window's thread.
class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(int delay_ms, std::function<void()> fire) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

/// The delay before the next repeat of a held arrow, after `hold_n` repeats: 200 ms at first,
/// 100 ms after the 5th repeat, 50 ms after the 15th.
int repeat_delay_ms(int hold_n);

/// Hold-to-repeat of an arrow: a press steps at once and again after 400 ms, then faster
/// and faster (repeat_delay_ms) until the release. Window thread only.
class HoldRepeat {
public:
    /// Uses `timer`, or a QtOneShotTimer when it is empty.
    explicit HoldRepeat(std::unique_ptr<OneShotTimer> timer = {});

    /// Starts holding: counts from 0 again, runs `step` once now and schedules the repeats.
    void press(std::function<void()> step);
    /// Stops holding: the pending repeat never runs.
    void release();

private:
    void repeat();

    std::unique_ptr<OneShotTimer> m_timer;
    std::function<void()> m_step;
    int m_hold_n = 0;
};

}  // namespace km::ui
