#pragma once
// The client's receiving thread: it waits until one of the application's
// connections is readable and runs that connection's receiver itself, so a
// packet reaches the hooks with one thread woken, by the socket. It waits
// without a time limit; a new connection, a close that the select loop must
// finish and the end of the loop wake it through its own event descriptor.
//
// The hooks run on this thread and may take their time: the select loop,
// which carries out closes, keep-alives and sending, goes on meanwhile.
#include "jzr/WakeEvent.h"

#include <atomic>
#include <poll.h>
#include <thread>
#include <vector>

namespace jzr {

class DataSocket;
class TcpCommApp;

class ReceiveThread {
public:
    explicit ReceiveThread(TcpCommApp* app);
    ~ReceiveThread();
    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;

    // False, with a line on the transport log, when the system refuses the
    // thread; the caller tries again later.
    bool Start();
    bool IsRunning() const { return m_thread.joinable(); }
    // Waits for the hooks under way to return.
    void Stop();
    // Ends the current wait; one wake per wait at most.
    void Wake() { m_wake.Signal(); }

private:
    void _Run();
    void _Pass();
    void _ClaimReadable();
    void _ReleaseAll();

    TcpCommApp* m_app;
    std::thread m_thread;
    WakeEvent m_wake;
    std::atomic<bool> m_stop{false};
    // The connections whose receiving flag this pass holds, and beside
    // them, one entry each, what the wait looks at; the wake descriptor last.
    std::vector<DataSocket*> m_claimed;
    std::vector<pollfd> m_fds;
};

} // namespace jzr
