#pragma once
// The bounded first-in-first-out queue of a thread pool. Putting blocks while
// the queue is full; taking waits at most the given time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace jzr {

class Task;

class TaskQueue {
public:
    // A capacity below 1 throws jzr::excpSync.
    explicit TaskQueue(int32_t capacity);
    // Finishes every task still queued without running it.
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Null is ignored, and a task already waiting in a queue is not queued twice.
    void Put(Task* task);
    // The oldest task, or null after `milliseconds` (0 polls; 0xFFFFFFFF waits
    // without limit).
    Task* Get(uint32_t milliseconds);
    // From now on Get no longer waits: a pool being shut down calls it so that
    // its waiting worker notices at once.
    void Wake();

    uint32_t GetCount();
    int32_t GetCapacity() const { return m_capacity; }

private:
    static constexpr std::chrono::microseconds kSpin{50};
    void _SpinForTask();

    // One lock and two conditions over the count: every task costs one lock
    // on each side, and nobody is signalled unless somebody waits.
    std::mutex m_lock;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    int32_t m_getWaiters = 0;
    int32_t m_putWaiters = 0;
    bool m_woken = false;
    int32_t m_capacity;
    uint32_t m_count = 0;
    // Copies of m_count and m_woken for the spin before a wait, which
    // looks at them without the lock.
    std::atomic<uint32_t> m_queued{0};
    std::atomic<bool> m_wokenFlag{false};
    Task* m_head = nullptr;
    Task* m_tail = nullptr;
};

// Calls Finish on the task and on whatever each Finish returns, until null.
void FinishChain(Task* task);

} // namespace jzr
