#include "jzr/ThreadPool.h"

#include "jzr/Excp.h"
#include "jzr/LogStream.h"
#include "jzr/Task.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace jzr {
namespace {

std::atomic<int32_t> g_liveWorkers{0};

constexpr int kFailureLimit = 20;
constexpr auto kRetryPause = std::chrono::milliseconds(50);
constexpr uint32_t kDestroyWaitMs = 4000;

bool IsKnownPriority(int32_t priority)
{
    switch (priority) {
    case 0: case 1: case -1: case 2: case -15: case -2: case 15:
        return true;
    default:
        return false;
    }
}

int NiceOf(int32_t priority)
{
    switch (priority) {
    case 15: return -10;
    case 2: return -5;
    case 1: return -2;
    case -1: return 2;
    case -2: return 5;
    case -15: return 19;
    default: return 0;
    }
}

} // namespace

void SetCurrentThreadPriority(int32_t priority)
{
    // Raising a priority needs privileges this process usually lacks; the
    // pool works the same at any priority, so a refusal is ignored.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), NiceOf(priority));
}

PoolThread::PoolThread(ThreadPool* owner) : pool(owner)
{
    try {
        thread = std::thread(&ThreadPool::_ThreadProc, owner, this);
    } catch (const std::system_error&) {
        JZR_THROW(excpThrd, "线程对象建立操作系统线程失败");
    }
}

ThreadPool* ThreadPool::CreatePool(int32_t initial, int32_t maximum, int32_t queueLength, int32_t priority)
{
    return new (std::nothrow) ThreadPool(initial, maximum, queueLength, priority);
}

ThreadPool::ThreadPool(int32_t initial, int32_t maximum, int32_t queueLength, int32_t priority)
    : m_priority(IsKnownPriority(priority) ? priority : 0),
      m_maximum(maximum < 1 ? 1 : maximum),
      m_base(initial < 1 ? 1 : std::min(initial, m_maximum)),
      m_queue(queueLength)
{
    MutexGuard dispatch(m_dispatchLock);
    MutexGuard state(m_stateLock);
    int threadFailures = 0;
    int memoryFailures = 0;
    try {
        while (m_workers < m_base) {
            try {
                if (_AddWorker())
                    continue;
                if (++memoryFailures >= kFailureLimit)
                    JZR_THROW(excpMem, "线程池初始化线程对象申请内存失败");
            } catch (const excpThrd&) {
                if (++threadFailures >= kFailureLimit)
                    throw;
            }
            std::this_thread::sleep_for(kRetryPause);
        }
    } catch (...) {
        // The workers already running use this object: they must be gone
        // before the exception leaves the constructor.
        state.unlock();
        dispatch.unlock();
        _StopWorkers();
        _WaitForWorkers(Semaphore::kInfinite);
        _JoinFinished();
        throw;
    }
}

ThreadPool::~ThreadPool() { _JoinFinished(); }

void ThreadPool::AddTask(Task* task) { m_queue.Put(task); }

int32_t ThreadPool::GetWorkerCount()
{
    MutexGuard state(m_stateLock);
    return m_workers;
}

int32_t ThreadPool::GetIdleCount()
{
    MutexGuard state(m_stateLock);
    return m_idle;
}

int32_t ThreadPool::CountLiveWorkers() { return g_liveWorkers.load(); }

// Under the state lock: a new idle worker at the head of the list, or false
// when its record cannot be allocated. A refused thread throws jzr::excpThrd.
bool ThreadPool::_AddWorker()
{
    g_liveWorkers.fetch_add(1);
    PoolThread* record = nullptr;
    try {
        record = new (std::nothrow) PoolThread(this);
    } catch (...) {
        g_liveWorkers.fetch_sub(1);
        throw;
    }
    if (!record) {
        g_liveWorkers.fetch_sub(1);
        return false;
    }
    record->next = m_head;
    if (m_head)
        m_head->prev = record;
    m_head = record;
    ++m_workers;
    ++m_idle;
    _JoinFinished();
    return true;
}

// A pool that grows while it runs carries on without the extra worker when
// the system refuses one.
void ThreadPool::_AddExtraWorker()
{
    try {
        _AddWorker();
    } catch (const excp& e) {
        std::printf("%s\n", e.what());
    }
}

void ThreadPool::_Unlink(PoolThread* record)
{
    if (record->prev)
        record->prev->next = record->next;
    else
        m_head = record->next;
    if (record->next)
        record->next->prev = record->prev;
    record->prev = nullptr;
    record->next = nullptr;
}

// Joins the workers that have left. Under the state lock, or once no worker
// is left; a worker that has left takes no lock of the pool any more.
void ThreadPool::_JoinFinished()
{
    while (PoolThread* record = m_finished) {
        m_finished = record->next;
        if (record->thread.joinable())
            record->thread.join();
        delete record;
    }
}

void ThreadPool::_ThreadProc(PoolThread* record)
{
    const pid_t id = gettid();
    LogLine(g_commLog) << LogBegin << "线程:[" << id << "]建立!" << LogEnd;
    SetCurrentThreadPriority(m_priority);
    const bool lastOfOrphan = _WorkLoop(record);
    SetCurrentThreadPriority(0);
    if (lastOfOrphan)
        delete this;
    LogLine(g_commLog) << LogBegin << "线程:[" << gettid() << "]退出!" << LogEnd;
    g_liveWorkers.fetch_sub(1);
}

// Returns true when this worker is the last of a pool whose owner has
// already given up waiting: the worker then deletes the pool.
bool ThreadPool::_WorkLoop(PoolThread* record)
{
    for (;;) {
        Task* task = nullptr;
        {
            MutexGuard dispatch(m_dispatchLock);
            try {
                task = _GetTask(record);
            } catch (...) {
                task = nullptr;
            }
        }
        if (!task)
            break;
        while (task)
            task = Task::Run(task, record);
        MutexGuard state(m_stateLock);
        record->idle = true;
        ++m_idle;
    }

    MutexGuard state(m_stateLock);
    // A worker that retired inside _GetTask has left already.
    return record->idle ? _Leave(record) : false;
}

// Under the state lock: the worker leaves the list and the counts. Its
// record waits to be joined, or, when the owner has already given up
// waiting, goes at once; the last such worker deletes the pool.
bool ThreadPool::_Leave(PoolThread* record)
{
    record->idle = false;
    --m_idle;
    --m_workers;
    _Unlink(record);
    m_workerLeft.notify_all();
    if (m_orphaned) {
        delete record;
        return m_head == nullptr;
    }
    record->next = m_finished;
    m_finished = record;
    return false;
}

uint32_t ThreadPool::_WaitTime() const
{
    if (m_exit.Get())
        return 0;
    if (m_idle < m_base && m_workers < m_maximum) {
        const int32_t threshold = static_cast<int32_t>(m_base * 0.618 + 0.5);
        return m_idle < threshold ? 0 : 50;
    }
    return m_idle == m_base ? 1000 : 50;
}

Task* ThreadPool::_GetTask(PoolThread* record)
{
    for (;;) {
        uint32_t wait;
        {
            MutexGuard state(m_stateLock);
            wait = _WaitTime();
        }
        Task* task = m_queue.Get(wait);

        if (IsStopping()) {
            if (task)
                FinishChain(task);
            else if (m_exit.Get())
                return nullptr;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            continue;
        }

        MutexGuard state(m_stateLock);
        if (task) {
            if (m_idle <= 1 && m_workers < m_maximum)
                _AddExtraWorker();
            --m_idle;
            record->idle = false;
            return task;
        }
        if (m_idle > m_base && wait >= 50) {
            _Leave(record);
            return nullptr;
        }
        if (m_idle < m_base && m_workers < m_maximum)
            _AddExtraWorker();
    }
}

void ThreadPool::_StopWorkers()
{
    m_stopping.Set(1);
    m_exit.Set(1);
    m_queue.Wake();
}

bool ThreadPool::_WaitForWorkers(uint32_t milliseconds)
{
    std::unique_lock<Mutex> state(m_stateLock);
    auto allLeft = [this] { return m_head == nullptr; };
    if (milliseconds == Semaphore::kInfinite) {
        m_workerLeft.wait(state, allLeft);
        return true;
    }
    return m_workerLeft.wait_for(state, std::chrono::milliseconds(milliseconds), allLeft);
}

void ThreadPool::DestroyPool()
{
    _StopWorkers();
    if (!_WaitForWorkers(kDestroyWaitMs)) {
        MutexGuard state(m_stateLock);
        if (m_head) {
            for (PoolThread* record = m_head; record; record = record->next) {
                LogLine(g_commLog) << LogBegin << "线程池销毁时线程仍在运行,不再等待" << LogEnd;
                record->thread.detach();
            }
            m_orphaned = true;
            _JoinFinished();
            return;
        }
    }
    delete this;
}

} // namespace jzr
