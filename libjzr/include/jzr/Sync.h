#pragma once
// The transport library's locks and interlocked values. Every other piece of
// the library builds on these four: a re-entrant lock with a counting guard,
// a counting semaphore with a real maximum and timed waits, and a 32-bit value
// changed only by atomic operations.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace jzr {

// Re-entrant for the thread that holds it: the log stream, the packet queue
// and the thread pool take it again while they hold it.
// It cannot fail to exist on this system, so owners have nothing to check.
// Its end is announced too (unlike the standard mutexes'), so the thread
// sanitizer never lends the lock order of one object on the stack to the
// next one at its address.
class Mutex {
public:
    Mutex();
    ~Mutex() { ::pthread_mutex_destroy(&m_section); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() { ::pthread_mutex_lock(&m_section); }
    bool try_lock() { return ::pthread_mutex_trylock(&m_section) == 0; }
    void unlock() { ::pthread_mutex_unlock(&m_section); }

private:
    pthread_mutex_t m_section;
};

// Counts its own entries and leaves exactly as often as it entered, so code
// that must release early calls unlock and lets the destructor do nothing.
class MutexGuard {
public:
    explicit MutexGuard(Mutex& mutex);
    ~MutexGuard();
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

    void lock();
    void unlock();

private:
    int32_t m_lockCount = 0;
    Mutex* m_mutex;
};

// A counting semaphore whose maximum holds: a release beyond it fails and
// changes nothing (the done semaphores of maximum 1 rely on that). The wait
// results follow the usual wait codes so callers compare with kWaitObject0.
class Semaphore {
public:
    static constexpr uint32_t kWaitObject0 = 0;
    static constexpr uint32_t kWaitTimeout = 258;
    static constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // False when the semaphore exists already. An initial count outside
    // 0..maximum or a maximum below 1 creates nothing: IsValid tells.
    bool Create(int32_t initial, int32_t maximum, const char* name = nullptr);
    bool IsValid() const { return m_state != nullptr; }
    void Close();

    uint32_t TryWait() { return Wait(0); }
    uint32_t Wait(uint32_t milliseconds);
    uint32_t WaitForever() { return Wait(kInfinite); }
    bool Release(int32_t count);

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        int32_t count = 0;
        int32_t maximum = 0;
        int32_t waiters = 0;
    };
    std::unique_ptr<State> m_state;
};

// A 32-bit flag or counter shared between pool threads and the main thread.
class InterLockedLong {
public:
    explicit InterLockedLong(int32_t value = 0) : m_value(value) {}

    int32_t Get() const { return m_value.load(); }
    int32_t Set(int32_t value)
    {
        m_value.store(value);
        return value;
    }
    int32_t Exchange(int32_t value) { return m_value.exchange(value); }
    int32_t ExchangeAdd(int32_t value) { return m_value.fetch_add(value); }
    int32_t Increment() { return m_value.fetch_add(1) + 1; }
    int32_t Decrement() { return m_value.fetch_sub(1) - 1; }

    // The claim that starts a connection's send or receive task: it succeeds
    // only for the caller that raises the value from 0; anyone else undoes
    // their increment at once.
    bool Claim()
    {
        if (Increment() == 1)
            return true;
        Decrement();
        return false;
    }

private:
    std::atomic<int32_t> m_value;
};

} // namespace jzr
