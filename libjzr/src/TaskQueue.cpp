/*
 * A bounded first-in, first-out queue of tasks, linked through the tasks themselves. Put blocks
 * while the queue is full; Get, when given time to wait, spins briefly and then sleeps until a
 * task arrives, the time runs out or Wake is called. Links and count change under one lock, while
 * two atomic copies let the spin look without it. Tasks still queued at destruction are finished
 * without being run.
 */
#include "jzr/TaskQueue.h"

#include "jzr/Excp.h"
#include "jzr/Task.h"

#include <chrono>

namespace jzr {

// Finish may return a further task, which is finished in turn; an exception ends the chain.
void FinishChain(Task* task)
{
    while (task) {
        try {
            task = task->Finish();
        } catch (...) {
            task = nullptr;
        }
    }
}

TaskQueue::TaskQueue(int32_t capacity) : m_capacity(capacity)
{
    if (capacity < 1)
        JZR_THROW(excpSync, "线程池建立任务队列相关操作系统同步对象失败");
}

TaskQueue::~TaskQueue()
{
    std::unique_lock<std::mutex> hold(m_lock);
    while (Task* task = m_head) {
        m_head = task->m_next;
        task->m_next = nullptr;
        task->m_queue = nullptr;
        --m_count;
        // Finish runs unlocked, since it may call back into this queue and the lock is not
        // recursive.
        hold.unlock();
        FinishChain(task);
        hold.lock();
    }
    m_tail = nullptr;
}

void TaskQueue::Put(Task* task)
{
    if (!task)
        return;
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_count >= static_cast<uint32_t>(m_capacity)) {
        ++m_putWaiters;
        m_notFull.wait(hold, [this] { return m_count < static_cast<uint32_t>(m_capacity); });
        --m_putWaiters;
    }
    // Tested after the wait, which gave up the lock: a task has a single link, so queuing it twice
    // would corrupt the list.
    if (task->m_queue)
        return;
    task->m_queue = this;
    task->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = task;
    else
        m_head = task;
    m_tail = task;
    ++m_count;
    m_queued.store(m_count, std::memory_order_relaxed);
    if (m_getWaiters > 0)
        m_notEmpty.notify_one();
}

// A task that follows shortly (the next packet of a busy connection) is
// taken without the cost of sleeping and being woken.
void TaskQueue::_SpinForTask()
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    // A stale value does no harm, as Get looks again under the lock.
    while (m_queued.load(std::memory_order_relaxed) == 0 && !m_wokenFlag.load(std::memory_order_relaxed)) {
        for (int i = 0; i < 64; ++i)
            __builtin_ia32_pause();
        if (std::chrono::steady_clock::now() >= until)
            return;
    }
}

Task* TaskQueue::Get(uint32_t milliseconds)
{
    if (milliseconds != 0)
        _SpinForTask();
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_count == 0 && milliseconds != 0 && !m_woken) {
        ++m_getWaiters;
        auto ready = [this] { return m_count > 0 || m_woken; };
        if (milliseconds == 0xFFFFFFFF)
            m_notEmpty.wait(hold, ready);
        else
            m_notEmpty.wait_for(hold, std::chrono::milliseconds(milliseconds), ready);
        --m_getWaiters;
    }
    Task* task = m_head;
    // Even after Wake, queued tasks are handed out first; null comes once none is left.
    if (!task)
        return nullptr;
    m_head = task->m_next;
    if (!m_head)
        m_tail = nullptr;
    task->m_next = nullptr;
    task->m_queue = nullptr;
    --m_count;
    m_queued.store(m_count, std::memory_order_relaxed);
    if (m_putWaiters > 0)
        m_notFull.notify_one();
    return task;
}

void TaskQueue::Wake()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_woken = true;
    m_wokenFlag.store(true, std::memory_order_relaxed);
    m_notEmpty.notify_all();
}

uint32_t TaskQueue::GetCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_count;
}

} // namespace jzr
