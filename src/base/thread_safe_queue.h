#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace km {

/// An unbounded first-in-first-out queue that any number of threads may use at once.
/// Workers put, the window takes without waiting; nothing ever blocks for long.
template <class T>
class ThreadSafeQueue {
public:
    /// Appends a value. Callable from any thread.
    void put(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(value));
    }

    /// Takes the oldest value, or gives nothing at once when the queue is empty.
    /// Callable from any thread.
    std::optional<T> try_get()
    {
        const std::lock_guard lock(m_mutex);
        if (m_items.empty()) {
            return std::nullopt;
        }
        T value = std::move(m_items.front());
        m_items.pop_front();
        return value;
    }

private:
    std::mutex m_mutex;
    std::deque<T> m_items;
};

}  // namespace km
