/*
 * Runs a task's Process and then its Finish, keeping exceptions from either away from the pool
 * thread.
 */
#include "jzr/Task.h"

#include "jzr/ThreadPool.h"

namespace jzr {

Task* Task::Finish()
{
    Free();
    return nullptr;
}

bool Task::IsPoolStopping() const
{
    const PoolThread* worker = m_worker.load();
    return worker && worker->pool->IsStopping();
}

Task* Task::Run(Task* task, PoolThread* worker)
{
    task->m_worker.store(worker);
    try {
        task->Process();
    } catch (...) {
    }
    // Cleared before Finish, which may free the task.
    task->m_worker.store(nullptr);
    try {
        return task->Finish();
    } catch (...) {
        return nullptr;
    }
}

} // namespace jzr
