#pragma once
// A fixed set of threads that share out one job over numbered bands: Run
// hands the bands out one at a time to whichever thread is free, the
// calling thread among them, and returns when every band is done. The
// threads wait on a condition between jobs and are joined when the set
// goes. Run is called from one thread at a time.
//
// Run wakes one thread; each thread that joins a job wakes the next while
// more than one band is left. A short job is thus done by the caller and
// the few threads that came in time, and the rest sleep on: a job with
// little to draw costs no wake-up of every thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Vexlor {

class VLBandWorkers {
public:
    // count threads work, the caller of Run counted as one of them.
    explicit VLBandWorkers(int count);
    ~VLBandWorkers();
    VLBandWorkers(const VLBandWorkers&) = delete;
    VLBandWorkers& operator=(const VLBandWorkers&) = delete;

    int GetCount() const { return int(m_threads.size()) + 1; }

    // job(worker, band) for every band in 0 .. bands - 1, worker being the
    // thread's number (0 the caller's) so that a job can keep what each
    // thread needs of its own.
    template <typename Job>
    void Run(int bands, Job& job)
    {
        _Run(bands, [](void* context, int worker, int band) { (*static_cast<Job*>(context))(worker, band); }, &job);
    }

    // The cores this process may run on (at least 1).
    static int AvailableCores();

private:
    using JobCall = void (*)(void* context, int worker, int band);

    void _Run(int bands, JobCall call, void* context);
    void _Loop(int worker);
    void _Work(int worker);
    // Whether a band is left for a thread that would join now and another
    // after it.
    bool _MoreThanOneBandLeft() const { return m_next.load() + 1 < m_bands; }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    uint64_t m_generation = 0;
    // The threads in the job now; none joins once the caller has closed it.
    int m_running = 0;
    bool m_open = false;
    bool m_stop = false;
    JobCall m_call = nullptr;
    void* m_context = nullptr;
    int m_bands = 0;
    std::atomic<int> m_next{0};
};

} // namespace Vexlor
