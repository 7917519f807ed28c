/*
 * Keeps tasks sorted by due moment and hands the due ones to the caller, who runs them after the
 * lock is released, so a task can call After itself.
 */
#include "tools/gate/GateTimer.h"

#include <utility>

namespace gixgate {

void GateTimer::After(std::chrono::milliseconds delay, Task task)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_tasks.emplace(Clock::now() + delay, std::move(task));
}

std::vector<GateTimer::Task> GateTimer::TakeDue(Clock::time_point now)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Task> due;
    // The upper bound also takes tasks due exactly at now.
    const auto end = m_tasks.upper_bound(now);
    for (auto it = m_tasks.begin(); it != end; ++it)
        due.push_back(std::move(it->second));
    m_tasks.erase(m_tasks.begin(), end);
    return due;
}

} // namespace gixgate
