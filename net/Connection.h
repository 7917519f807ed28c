#pragma once
// The link to the gate server. A connect request runs the blocking TCP
// connect as a task on the transport's pool; the link counts as connected
// only once the gate's challenge has arrived. Three transitions race: the
// connect result (pool thread), the challenge and the time-out check (main
// thread). Each exchanges the state under the connection's lock and puts
// back the value that must win: a challenge beats a late time-out, a
// time-out beats a late socket or a late challenge.
#include "jzr/PendingConnect.h"
#include "jzr/Sync.h"
#include "jzr/Task.h"

#include <atomic>
#include <cstdint>

class NetIF;

namespace jzr {
class DataSocket;
}

class Connection : public jzr::Task {
public:
    enum State : int32_t {
        kIdle = 0,
        kConnecting = 1,
        kFailed = 2,
        kConnected = 3,
        kTimedOut = 4,
    };
    static constexpr size_t kMaxHostLength = 129;
    static constexpr uint32_t kMinTimeOutMs = 1000;
    // The close reason of a socket given up by the time-out; it is only
    // logged, since such a socket is no longer the connection's.
    static constexpr int32_t kReasonGivenUp = 1000;

    explicit Connection(NetIF* owner);

    // Main thread. Refused while a socket exists, while connecting or
    // connected, while an earlier attempt is still ending, and for a host
    // longer than kMaxHostLength. A time-out of 1000 ms or less acts as 1000.
    bool Connect(const char* host, uint16_t port, uint32_t timeOutMs);
    // Pool thread: the blocking connect.
    int32_t Process() override;
    // The task lives inside NetIF: nothing to free.
    jzr::Task* Finish() override;

    // Main thread, from the challenge parser.
    void OnHandshake();
    // Main thread, every frame: gives up a connect that took longer than
    // its time-out and returns the state as it now stands.
    int CheckTimeout();
    // Main thread: asks the transport to close the socket with the reason.
    void Disconnect(int reason);
    // Transport thread, from NetIF::OnDisconnect: forgets the socket and
    // goes idle, but only when the socket is still this connection's
    // (false otherwise, and nothing changes).
    bool Reset(jzr::DataSocket* datasock);
    // Ends a blocking connect still under way; NetIF's shut-down calls it
    // first, since the transport waits for every connect to return.
    void AbortPending();

    bool IsConnected() const { return m_state.Get() == kConnected; }
    int GetState() const { return m_state.Get(); }
    jzr::DataSocket* GetDataSocket() const { return m_pDataSocket.load(); }
    bool IsBusy() const { return m_bBusy.load(); }

private:
    void _CloseSocket(jzr::DataSocket* datasock);

    jzr::Mutex m_lock;
    NetIF* m_pOwner;
    jzr::InterLockedLong m_state{kIdle};
    std::atomic<jzr::DataSocket*> m_pDataSocket{nullptr};
    uint32_t m_dwTimeOut = 0;
    uint32_t m_dwStartTick = 0;
    jzr::PendingConnect m_pending;
    // From the post of the task until its Finish: the task object is queued
    // or running and must not be posted again.
    std::atomic<bool> m_bBusy{false};
    // The challenge came before the pool thread had handed over the socket
    // it arrived on; the hand-over completes the connect.
    bool m_bHandshakeEarly = false;
    char m_szHost[kMaxHostLength + 1] = {};
    uint16_t m_wPort = 0;
};
