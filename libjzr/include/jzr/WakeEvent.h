#pragma once
// An event descriptor that ends another thread's poll wait. Signalling costs
// one write per wait at most: the waiter re-arms the event before it builds
// the list of its next wait, and drains it when the wait ended through it.
#include <atomic>

namespace jzr {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // -1 when the system gave no descriptor: the waiter then waits a short
    // time instead.
    int Fd() const { return m_fd; }
    void Signal();
    void Rearm() { m_pending.store(false); }
    void Drain();

private:
    int m_fd;
    std::atomic<bool> m_pending{false};
};

} // namespace jzr
