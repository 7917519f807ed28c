#pragma once
// A unit of work for the thread pool. The worker runs Process, then Finish,
// which may hand the same worker a follow-up task; the base Finish frees the
// task. Tasks that live inside another object return null from Finish and
// are never freed by the pool.
#include <atomic>
#include <cstdint>

namespace jzr {

class PoolThread;
class TaskQueue;

class Task {
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // The next task for the same worker, or null. The base frees this task.
    virtual Task* Finish();
    // Disposes of the task after it has run; pooled tasks go back to their pool.
    virtual void Free() { delete this; }
    // The work; the pool ignores the result.
    virtual int32_t Process() = 0;

    // True while a worker of a stopping pool runs this task: long tasks poll
    // it to end early.
    bool IsPoolStopping() const;

    // Runs the task on `worker`: exceptions of Process and Finish never
    // leave it. Returns the follow-up task.
    static Task* Run(Task* task, PoolThread* worker);

private:
    friend class TaskQueue;

    std::atomic<PoolThread*> m_worker{nullptr};
    TaskQueue* m_queue = nullptr;
    Task* m_next = nullptr;
};

} // namespace jzr
