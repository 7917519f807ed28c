/*
 * Provides a recursive lock, a guard for it and a counting semaphore with timed waits. The guard
 * counts its own locks, so a caller can unlock and lock again in mid-scope. The semaphore keeps
 * its count, maximum and number of waiters under one lock; without a state, its waits and releases
 * fail at once.
 */
#include "jzr/Sync.h"

#include <chrono>

namespace jzr {

Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    ::pthread_mutexattr_init(&attributes);
    ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    ::pthread_mutex_init(&m_section, &attributes);
    ::pthread_mutexattr_destroy(&attributes);
}

MutexGuard::MutexGuard(Mutex& mutex) : m_mutex(&mutex) { lock(); }

MutexGuard::~MutexGuard()
{
    // Gives back just what this guard still holds, which is nothing after a manual unlock.
    while (m_lockCount > 0)
        unlock();
}

void MutexGuard::lock()
{
    m_mutex->lock();
    ++m_lockCount;
}

void MutexGuard::unlock()
{
    if (m_lockCount <= 0)
        return;
    --m_lockCount;
    m_mutex->unlock();
}

Semaphore::Semaphore() = default;

Semaphore::~Semaphore() { Close(); }

bool Semaphore::Create(int32_t initial, int32_t maximum, const char* /*name*/)
{
    if (m_state)
        return false;
    if (maximum >= 1 && initial >= 0 && initial <= maximum) {
        m_state = std::make_unique<State>();
        m_state->count = initial;
        m_state->maximum = maximum;
    }
    return true;
}

void Semaphore::Close() { m_state.reset(); }

uint32_t Semaphore::Wait(uint32_t milliseconds)
{
    State* s = m_state.get();
    if (!s)
        return kWaitFailed;
    std::unique_lock<std::mutex> hold(s->lock);
    // The predicate absorbs spurious wake-ups and a unit that another thread took first; a wait of
    // zero only tests the count.
    if (s->count == 0 && milliseconds != 0) {
        ++s->waiters;
        auto available = [s] { return s->count > 0; };
        if (milliseconds == kInfinite)
            s->changed.wait(hold, available);
        else
            s->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), available);
        --s->waiters;
    }
    if (s->count == 0)
        return kWaitTimeout;
    --s->count;
    return kWaitObject0;
}

bool Semaphore::Release(int32_t count)
{
    State* s = m_state.get();
    if (!s || count < 1)
        return false;
    std::lock_guard<std::mutex> hold(s->lock);
    // Refused whole, not in part: with a maximum of 10 and a count of 8, releasing 3 returns false
    // and leaves 8.
    if (count > s->maximum - s->count)
        return false;
    s->count += count;
    if (s->waiters > 0) {
        if (count == 1)
            s->changed.notify_one();
        else
            s->changed.notify_all();
    }
    return true;
}

} // namespace jzr
