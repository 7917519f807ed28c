#pragma once
// A pool of worker threads over one bounded task queue. The number of
// workers floats between a base and a maximum: a pool short of idle workers
// adds one, a pool with more idle workers than its base lets one retire.
// With base equal to maximum the pool keeps exactly that many workers.
//
// Workers wait for tasks one at a time: the dispatch lock is held while
// waiting on the queue, so at most one worker waits there and the others
// wait for the lock.
#include "jzr/Sync.h"
#include "jzr/TaskQueue.h"

#include <condition_variable>
#include <cstdint>
#include <thread>

namespace jzr {

class ThreadPool;
class Task;

// Thread priorities in the usual numbering (0 normal, 1 above normal,
// 2 highest, 15 time critical, -1 below normal, -2 lowest, -15 idle),
// applied to the calling thread as well as the system allows.
void SetCurrentThreadPriority(int32_t priority);

// One worker's record.
class PoolThread {
public:
    // Starts the thread; a refusal throws jzr::excpThrd.
    explicit PoolThread(ThreadPool* owner);

    bool idle = true;
    std::thread thread;
    ThreadPool* const pool;
    PoolThread* prev = nullptr;
    PoolThread* next = nullptr;
};

class ThreadPool {
public:
    // Null when the pool cannot be allocated; construction failures throw.
    static ThreadPool* CreatePool(int32_t initial, int32_t maximum, int32_t queueLength, int32_t priority);

    ThreadPool(int32_t initial, int32_t maximum, int32_t queueLength, int32_t priority);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Blocks while the queue is full, also when called from a worker.
    void AddTask(Task* task);

    // Owners set the stopping flag before destroying the pool, so that long
    // tasks see it early.
    void SetStopping() { m_stopping.Set(1); }
    bool IsStopping() const { return m_stopping.Get() != 0; }

    // Shuts the pool down and deletes it. Queued tasks are finished without
    // running. A worker still busy after about 4 seconds is not killed: it
    // is detached and the pool's state stays alive until it leaves.
    void DestroyPool();

    int32_t GetBase() const { return m_base; }
    int32_t GetMaximum() const { return m_maximum; }
    int32_t GetPriority() const { return m_priority; }
    int32_t GetWorkerCount();
    int32_t GetIdleCount();
    TaskQueue& GetQueue() { return m_queue; }

    // Worker threads of every pool that have not ended yet.
    static int32_t CountLiveWorkers();

private:
    friend class PoolThread;

    virtual ~ThreadPool();

    void _ThreadProc(PoolThread* record);
    bool _WorkLoop(PoolThread* record);
    Task* _GetTask(PoolThread* record);
    uint32_t _WaitTime() const;
    bool _AddWorker();
    void _AddExtraWorker();
    bool _Leave(PoolThread* record);
    void _Unlink(PoolThread* record);
    void _JoinFinished();
    bool _WaitForWorkers(uint32_t milliseconds);
    void _StopWorkers();

    InterLockedLong m_stopping{0};
    InterLockedLong m_exit{0};
    int32_t m_priority;
    int32_t m_maximum;
    int32_t m_base;
    int32_t m_workers = 0;
    int32_t m_idle = 0;
    TaskQueue m_queue;

    // The thread list: its head, the dispatch lock and the state lock. Every
    // count and idle flag changes only under the state lock.
    PoolThread* m_head = nullptr;
    Mutex m_dispatchLock;
    Mutex m_stateLock;

    // Records of workers that have left, waiting to be joined.
    PoolThread* m_finished = nullptr;
    std::condition_variable_any m_workerLeft;
    bool m_orphaned = false;
};

} // namespace jzr
