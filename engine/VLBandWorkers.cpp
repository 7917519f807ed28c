/*
 * Shares the bands of a job between the calling thread, worker 0, and the pool's threads, each
 * taking the next free band until none is left. _Run returns when all bands are done, so the job's
 * context need only live that long. The job's fields are shared, so one _Run must end before
 * another starts.
 */
#include "engine/VLBandWorkers.h"

#include <sched.h>

namespace Vexlor {

VLBandWorkers::VLBandWorkers(int count)
{
    // The caller counts as a worker, so a count of 4 starts 3 threads.
    for (int worker = 1; worker < count; ++worker)
        m_threads.emplace_back([this, worker] { _Loop(worker); });
}

VLBandWorkers::~VLBandWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int VLBandWorkers::AvailableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? int(count) : 1;
}

void VLBandWorkers::_Run(int bands, JobCall call, void* context)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_call = call;
        m_context = context;
        m_bands = bands;
        m_next.store(0);
        m_open = true;
        ++m_generation;
    }
    if (!m_threads.empty() && _MoreThanOneBandLeft())
        m_wake.notify_one();
    _Work(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Closed so that a late waker cannot join; those already counted in m_running are waited for.
    m_open = false;
    m_done.wait(lock, [this] { return m_running == 0; });
}

void VLBandWorkers::_Loop(int worker)
{
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || (m_open && m_generation != seen); });
        if (m_stop)
            return;
        // Keeps this thread from joining the same job twice.
        seen = m_generation;
        ++m_running;
        lock.unlock();
        // Each woken thread wakes another while bands remain, so a short job wakes few.
        if (_MoreThanOneBandLeft())
            m_wake.notify_one();
        _Work(worker);
        lock.lock();
        if (--m_running == 0)
            m_done.notify_one();
    }
}

void VLBandWorkers::_Work(int worker)
{
    for (int band = m_next.fetch_add(1); band < m_bands; band = m_next.fetch_add(1))
        m_call(m_context, worker, band);
}

} // namespace Vexlor
