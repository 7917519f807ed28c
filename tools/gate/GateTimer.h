#pragma once
// The gate's timer: work due at a later moment, as a server's world goes on
// between the player's requests (a state that wears off, points that come
// back). The session loop takes what is due between its polls and sends the
// messages it gives; nothing is due while no session runs the loop.
#include "tools/gate/GateMessage.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace gixgate {

class GateTimer {
public:
    using Clock = std::chrono::steady_clock;
    // The messages to send when the task is due; it may set new tasks.
    using Task = std::function<std::vector<GateMessage>()>;

    void After(std::chrono::milliseconds delay, Task task);
    // Takes the tasks due at that moment, the earliest first; tasks of the
    // same moment in the order they were set.
    std::vector<Task> TakeDue(Clock::time_point now);

private:
    std::mutex m_lock;
    std::multimap<Clock::time_point, Task> m_tasks;
};

} // namespace gixgate
