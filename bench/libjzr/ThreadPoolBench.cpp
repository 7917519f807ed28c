// Tasks per second through the library's pool against a plain queue of
// std::thread workers on one mutex and condition variable, with the same
// empty tasks and the same number of workers.
#include "jzr/Task.h"
#include "jzr/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Times rounds in which one or three producer threads hand tiny tasks to three workers, once
// through jzr::ThreadPool and once through a mutex-guarded deque. RunRound drives both: it resets
// g_done, starts the producers, joins them and then yields until the tasks have raised the counter
// to the expected number. A round therefore covers queueing and execution, and rounds must not
// overlap because they share g_done.
constexpr int kWorkers = 3;
constexpr int kTasksPerRound = 20000;

std::atomic<int> g_done{0};

class EmptyTask : public jzr::Task {
public:
    int32_t Process() override
    {
        // Relaxed order is enough because RunRound reads only the count, not other data written by
        // a task.
        g_done.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
};

class PlainQueue {
public:
    PlainQueue()
    {
        for (int i = 0; i < kWorkers; ++i)
            m_threads.emplace_back([this] { _Work(); });
    }
    ~PlainQueue()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_ready.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    void Add(jzr::Task* task)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_tasks.push_back(task);
        }
        m_ready.notify_one();
    }

private:
    void _Work()
    {
        for (;;) {
            jzr::Task* task;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                // The predicate is checked before sleeping too, so a task or stop set before the
                // wait began is not missed.
                m_ready.wait(hold, [this] { return m_stop || !m_tasks.empty(); });
                // An empty deque here means m_stop is set, so tasks still queued at shutdown run
                // before the workers leave.
                if (m_tasks.empty())
                    return;
                task = m_tasks.front();
                m_tasks.pop_front();
            }
            task->Process();
            task->Free();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<jzr::Task*> m_tasks;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

template <class AddFn>
void RunRound(int producers, AddFn add)
{
    g_done.store(0);
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&] {
            for (int i = 0; i < kTasksPerRound / producers; ++i)
                add(new EmptyTask);
        });
    for (auto& t : threads)
        t.join();
    // Integer division drops the remainder: three producers add 6666 tasks each, so the wait is
    // for 19998, and waiting for 20000 would never end.
    const int expected = kTasksPerRound / producers * producers;
    while (g_done.load() < expected)
        std::this_thread::yield();
}

void BM_PoolTasks(benchmark::State& state)
{
    const int producers = static_cast<int>(state.range(0));
    jzr::ThreadPool* pool = jzr::ThreadPool::CreatePool(kWorkers, kWorkers, kTasksPerRound, 0);
    for (auto _ : state)
        RunRound(producers, [pool](jzr::Task* t) { pool->AddTask(t); });
    pool->DestroyPool();
    state.SetItemsProcessed(state.iterations() * kTasksPerRound);
}

void BM_PlainQueueTasks(benchmark::State& state)
{
    const int producers = static_cast<int>(state.range(0));
    PlainQueue queue;
    for (auto _ : state)
        RunRound(producers, [&queue](jzr::Task* t) { queue.Add(t); });
    state.SetItemsProcessed(state.iterations() * kTasksPerRound);
}

} // namespace

// Wall-clock time is used because the work runs on threads other than the benchmark's own.
BENCHMARK(BM_PoolTasks)->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQueueTasks)->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);
