/*
 * Checks the worker pool and its task queue through small tasks that leave traces in atomics: how
 * often they ran, whether they were freed, and on which thread. The pool tests hand tasks to a
 * pool, wait for the traces with a deadline, and let the smart pointer shut the pool down.
 * Blocking tasks pin workers in place, so that growth, shrinking and shutdown can be seen at a
 * known moment. The queue tests use a TaskQueue without any pool.
 */
#include "jzr/Excp.h"
#include "jzr/Task.h"
#include "jzr/TaskQueue.h"
#include "jzr/ThreadPool.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using jzr::Task;
using jzr::TaskQueue;
using jzr::ThreadPool;
using testsupport::WaitFor;

namespace {

// Counts what happens to tasks; the pool deletes them through the base Free.
struct Tally {
    std::atomic<int> processed{0};
    std::atomic<int> freed{0};
};

class CountingTask : public Task {
public:
    explicit CountingTask(Tally& tally) : m_tally(tally) {}
    // Counted in the destructor, so a task is noted as freed whether a worker ran it or it was
    // thrown away unprocessed.
    ~CountingTask() override { ++m_tally.freed; }
    int32_t Process() override
    {
        ++m_tally.processed;
        return 0;
    }

private:
    Tally& m_tally;
};

class ThrowingTask : public CountingTask {
public:
    using CountingTask::CountingTask;
    int32_t Process() override
    {
        // The base counts the run before the exception leaves, so a throwing task still appears in
        // processed.
        CountingTask::Process();
        throw std::runtime_error("task failed");
    }
};

// Holds its worker until released, or until its pool stops when told to.
class BlockingTask : public Task {
public:
    BlockingTask(std::atomic<bool>& release, std::atomic<int>& running, bool endOnStop = false)
        : m_release(release), m_running(running), m_endOnStop(endOnStop)
    {
    }
    int32_t Process() override
    {
        ++m_running;
        // Looks every millisecond. A task built without endOnStop pays no heed to a stopping pool
        // and stays until released, which is how a stuck worker is made.
        while (!m_release && !(m_endOnStop && IsPoolStopping()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --m_running;
        return 0;
    }

private:
    std::atomic<bool>& m_release;
    std::atomic<int>& m_running;
    bool m_endOnStop;
};

// Hands its worker a follow-up and records which thread ran each part.
class ChainedTask : public Task {
public:
    // The counter left is also the index into ran, so the array needs left + 1 entries: starting
    // at 3 fills 3, 2, 1 and 0 in that order.
    ChainedTask(std::atomic<std::thread::id>* ran, int left) : m_ran(ran), m_left(left) {}
    int32_t Process() override
    {
        m_ran[m_left] = std::this_thread::get_id();
        return 0;
    }
    Task* Finish() override
    {
        // The follow-up is built from the members before Free, because Free destroys this task.
        // Returning null ends the chain.
        Task* next = m_left > 0 ? new ChainedTask(m_ran, m_left - 1) : nullptr;
        Free();
        return next;
    }

private:
    std::atomic<std::thread::id>* m_ran;
    int m_left;
};

struct PoolDeleter {
    // The pool is given up through DestroyPool rather than delete, so resetting or leaving a
    // PoolPtr runs the whole shutdown.
    void operator()(ThreadPool* pool) const { pool->DestroyPool(); }
};
using PoolPtr = std::unique_ptr<ThreadPool, PoolDeleter>;

PoolPtr MakePool(int32_t initial, int32_t maximum, int32_t queue = 16, int32_t priority = 0)
{
    return PoolPtr(ThreadPool::CreatePool(initial, maximum, queue, priority));
}

} // namespace

TEST(ThreadPool, ArgumentsAreClampedToASanePool)
{
    // The first three columns go in, the last three must come out. 0 workers become 1, a base of 5
    // over a maximum of 2 is cut to 2, and the priority 7 falls back to 0 while 1 and -15 are
    // kept.
    const struct { int32_t initial, maximum, priority, base, max, prio; } kCases[] = {
        {0, 0, 0, 1, 1, 0}, {5, 2, 1, 2, 2, 1}, {2, 4, 7, 2, 4, 0}, {1, 1, -15, 1, 1, -15}};
    for (const auto& c : kCases) {
        auto pool = MakePool(c.initial, c.maximum, 4, c.priority);
        EXPECT_EQ(pool->GetBase(), c.base);
        EXPECT_EQ(pool->GetMaximum(), c.max);
        EXPECT_EQ(pool->GetPriority(), c.prio);
        // The base workers are already counted when CreatePool returns, so no wait is needed here.
        EXPECT_EQ(pool->GetWorkerCount(), c.base);
    }
}

TEST(ThreadPool, QueueLengthBelowOneThrows)
{
    EXPECT_THROW(ThreadPool::CreatePool(1, 1, 0, 0), jzr::excpSync);
}

TEST(ThreadPool, FixedPoolRunsTasksWithExactlyItsWorkers)
{
    auto pool = MakePool(3, 3, 128, 1);
    Tally tally;
    for (int i = 0; i < 500; ++i)
        pool->AddTask(new CountingTask(tally));
    // Freeing is the last thing that happens to a task. Once 500 are freed, the count of runs is
    // final and no task refers to the tally any more.
    ASSERT_TRUE(WaitFor([&] { return tally.freed == 500; }));
    EXPECT_EQ(tally.processed, 500);
    EXPECT_EQ(pool->GetWorkerCount(), 3);
    EXPECT_TRUE(WaitFor([&] { return pool->GetIdleCount() == 3; }));
}

TEST(ThreadPool, ThrowingTaskIsStillFreedAndTheWorkerCarriesOn)
{
    // With a single worker, the second task can run only if that worker survived the first one's
    // exception.
    auto pool = MakePool(1, 1);
    Tally tally;
    pool->AddTask(new ThrowingTask(tally));
    pool->AddTask(new CountingTask(tally));
    ASSERT_TRUE(WaitFor([&] { return tally.freed == 2; }));
    EXPECT_EQ(tally.processed, 2);
}

TEST(ThreadPool, FollowUpTasksRunOnTheSameWorker)
{
    auto pool = MakePool(2, 2);
    std::atomic<std::thread::id> ran[4];
    pool->AddTask(new ChainedTask(ran, 3));
    // Entry 0 is written last in the chain, so when it no longer holds the empty id, the others
    // are complete.
    ASSERT_TRUE(WaitFor([&] { return ran[0].load() != std::thread::id(); }));
    EXPECT_EQ(ran[3].load(), ran[0].load());
    EXPECT_EQ(ran[2].load(), ran[0].load());
}

TEST(ThreadPool, GrowsWhenShortOfIdleWorkersAndShrinksBackToItsBase)
{
    // Base 4, maximum 8: the idle threshold is int(4 * 0.618 + 0.5) = 2.
    auto pool = MakePool(4, 8);
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    // Four blocked tasks take up the whole base and leave nobody idle, which is below the
    // threshold of 2, so the pool has to add workers.
    for (int i = 0; i < 4; ++i)
        pool->AddTask(new BlockingTask(release, running));
    ASSERT_TRUE(WaitFor([&] { return running == 4; }));
    EXPECT_TRUE(WaitFor([&] { return pool->GetWorkerCount() > 4 && pool->GetIdleCount() >= 2; }));
    EXPECT_LE(pool->GetWorkerCount(), 8);
    release = true;
    EXPECT_TRUE(WaitFor([&] { return pool->GetWorkerCount() == 4 && pool->GetIdleCount() == 4; }));
}

TEST(ThreadPool, DestroyFinishesQueuedTasksWithoutRunningThem)
{
    // The count covers the workers of the whole process, so it is compared with its earlier value
    // and not with 0.
    const int32_t liveBefore = ThreadPool::CountLiveWorkers();
    Tally tally;
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    auto pool = MakePool(1, 1);
    // This task holds the only worker, so the three behind it stay queued; it lets go as soon as
    // the pool stops.
    pool->AddTask(new BlockingTask(release, running, true));
    ASSERT_TRUE(WaitFor([&] { return running == 1; }));
    for (int i = 0; i < 3; ++i)
        pool->AddTask(new CountingTask(tally));
    pool.reset();
    EXPECT_EQ(tally.freed, 3);
    EXPECT_EQ(tally.processed, 0);
    EXPECT_EQ(ThreadPool::CountLiveWorkers(), liveBefore);
}

TEST(ThreadPool, DestroyDetachesAStuckWorkerInsteadOfKillingIt)
{
    const int32_t liveBefore = ThreadPool::CountLiveWorkers();
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    auto pool = MakePool(1, 1);
    pool->AddTask(new BlockingTask(release, running));
    ASSERT_TRUE(WaitFor([&] { return running == 1; }));
    const auto start = std::chrono::steady_clock::now();
    pool.reset();
    // The shutdown gives the stuck worker close to four seconds before it returns without it. The
    // bound of 3900 ms leaves a little slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3900));
    EXPECT_EQ(running, 1);
    release = true;
    // The detached worker still reads release and changes running, which live on this stack, so
    // the test must not return before it has gone.
    EXPECT_TRUE(WaitFor([&] { return ThreadPool::CountLiveWorkers() == liveBefore; }));
}

TEST(TaskQueue, ATaskAlreadyQueuedIsNotQueuedTwice)
{
    TaskQueue queue(4);
    Tally tally;
    auto* task = new CountingTask(tally);
    // The second Put of the same task and the null leave the count at 1. Get(0) does not wait, and
    // the task it returns belongs to the caller, hence the Free at the end.
    queue.Put(task);
    queue.Put(task);
    queue.Put(nullptr);
    EXPECT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(queue.Get(0), task);
    EXPECT_EQ(queue.Get(0), nullptr);
    task->Free();
}

TEST(TaskQueue, PutBlocksWhileFullUntilATaskIsTaken)
{
    TaskQueue queue(2);
    Tally tally;
    queue.Put(new CountingTask(tally));
    queue.Put(new CountingTask(tally));
    std::atomic<bool> put{false};
    std::thread producer([&] {
        queue.Put(new CountingTask(tally));
        put = true;
    });
    // The producer must still be stuck in its third Put after 50 ms; the Get that follows makes
    // the room it waits for.
    EXPECT_FALSE(WaitFor([&] { return put.load(); }, std::chrono::milliseconds(50)));
    queue.Get(0)->Free();
    EXPECT_TRUE(WaitFor([&] { return put.load(); }));
    producer.join();
    EXPECT_EQ(queue.GetCount(), 2u);
}

TEST(TaskQueue, DestroyingTheQueueFinishesWhatIsLeft)
{
    // The tally stands outside the inner block, so it is still alive when the queue's destructor
    // frees the two tasks.
    Tally tally;
    {
        TaskQueue queue(4);
        queue.Put(new CountingTask(tally));
        queue.Put(new CountingTask(tally));
    }
    EXPECT_EQ(tally.freed, 2);
    EXPECT_EQ(tally.processed, 0);
}

TEST(TaskQueue, GetWaitsAtMostItsTime)
{
    TaskQueue queue(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.Get(20), nullptr);
    // The bound is a little below the 20 ms asked for, so coarse timing does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
}
