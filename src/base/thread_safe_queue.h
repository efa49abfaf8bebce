#pragma once

#include <list>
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
        std::list<T> taken;
        {
            const std::lock_guard lock(m_mutex);
            if (m_items.empty()) {
                return std::nullopt;
            }
            taken.splice(taken.begin(), m_items, m_items.begin());
        }
        return std::move(taken.front());
    }

private:
    std::mutex m_mutex;
    std::list<T> m_items;  // a taken node is moved out after the lock is released
};

}  // namespace km
