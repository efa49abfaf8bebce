#pragma once

#include "ui/hold_repeat.h"

#include <functional>
#include <optional>
#include <utility>

namespace km::test {

/// A one-shot timer that fires only when the test says so, so that hold-to-repeat runs
/// without waiting.
class ManualTimer final : public ui::OneShotTimer {
public:
    void start(int delay_ms, std::function<void()> fire) override
    {
        m_delay = delay_ms;
        m_fire = std::move(fire);
    }
    void cancel() override
    {
        m_delay.reset();
        m_fire = {};
    }

    bool pending() const { return m_delay.has_value(); }
    /// The delay of the pending call; only while one is pending.
    int delay() const { return m_delay.value(); }
    /// Runs the pending call as if its delay had passed.
    void fire()
    {
        m_delay.reset();
        std::exchange(m_fire, {})();
    }

private:
    std::optional<int> m_delay;
    std::function<void()> m_fire;
};

}  // namespace km::test
