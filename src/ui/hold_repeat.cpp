/*
 * Repeats a step while an arrow is held, using a chain of one-shot timers. press() runs the step
 * and starts the first wait; each repeat() runs it again and schedules its successor, until
 * release() cancels the pending call.
 */
#include "ui/hold_repeat.h"

#include <utility>

namespace km::ui {

namespace {

constexpr int FIRST_REPEAT_MS = 400;

}  // namespace

QtOneShotTimer::QtOneShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The call may start the next one, which replaces m_fire.
        const std::function<void()> fire = std::exchange(m_fire, {});
        if (fire) {
            fire();
        }
    });
}

void QtOneShotTimer::start(int delay_ms, std::function<void()> fire)
{
    m_fire = std::move(fire);
    m_timer.start(delay_ms);
}

void QtOneShotTimer::cancel()
{
    m_timer.stop();
    m_fire = {};
}

int repeat_delay_ms(int hold_n)
{
    // Repeats 1 to 5 are followed by 200 ms, 6 to 15 by 100 ms, and from the 16th on by 50 ms.
    if (hold_n > 15) {
        return 50;
    }
    if (hold_n > 5) {
        return 100;
    }
    return 200;
}

HoldRepeat::HoldRepeat(std::unique_ptr<OneShotTimer> timer)
    : m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>())
{
}

void HoldRepeat::press(std::function<void()> step)
{
    m_timer->cancel();
    m_step = std::move(step);
    m_hold_n = 0;
    m_step();
    m_timer->start(FIRST_REPEAT_MS, [this] { repeat(); });
}

void HoldRepeat::release()
{
    m_timer->cancel();
}

void HoldRepeat::repeat()
{
    ++m_hold_n;
    m_step();
    // Started after the step has run, so a slow step delays the next one and repeats never pile
    // up.
    m_timer->start(repeat_delay_ms(m_hold_n), [this] { repeat(); });
}

}  // namespace km::ui
