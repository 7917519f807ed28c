#pragma once
// The base of every TCP application on the transport library, and its client
// form. The application owns what all its connections share: the packet
// framing, the link to an optional RPC manager, the thread pools, the chain
// of open connections, the tick and the traffic figures. It tells the
// derived application about connections, packets and back-pressure through
// its hooks, and lets it transform the bytes of every packet both ways.
//
// Errors on an open connection never reach the caller as exceptions: they
// become a close request with a reason, and the select loop finishes the
// close and reports it once through OnDisconnect.
//
// The select loop itself never runs a hook that may wait and never waits
// for room in a send queue: receiving, the packet hooks and the answers to
// calls run on the receiving thread, sending on the pool's other threads,
// so closes, keep-alives and time-outs keep their pace however fast a peer
// sends or however slowly it reads.
#include "jzr/Packet.h"
#include "jzr/RunChain.h"
#include "jzr/Sync.h"
#include "jzr/WakeEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct sockaddr_in;

namespace jzr {

class DataSocket;
class DisconnectTask;
class PendingConnect;
class ReceiveThread;
class RPCMGR;
class RunTask;
class ThreadPool;
struct SocketSets;

// Reasons that travel from a close request to OnDisconnect. A Windows
// Sockets error code (10054 for a reset, ...) or any value the application
// chooses may travel as well.
enum DisconnectReason : int32_t {
    kReasonAppDisconnect = 0xFFFF,
    kReasonSocketException = -1,
    kReasonSocketFailure = -2,
    kReasonPeerClosed = -3,
    // No memory for a receive buffer.
    kReasonNoMemory = -4,
    kReasonFraming = -5,
    kReasonSendBlocked = -7,
    kReasonRecvTimeout = -9,
};

// Per-second rate of `count` over `elapsedMs`, in 32-bit arithmetic that
// divides first when the product would overflow.
uint32_t RatePerSecond(uint32_t count, uint32_t elapsedMs);

// Kept for the game, which calls them once each; sockets need no start-up here.
int InitWinsock();
void CleanupWinsock();

class TcpCommApp {
public:
    TcpCommApp(RPCMGR* rpc, ThreadPool* processPool, ThreadPool* commPool, bool packetsAsTasks);
    // Does not disconnect: the derived application calls Disconnect first.
    virtual ~TcpCommApp();
    TcpCommApp(const TcpCommApp&) = delete;
    TcpCommApp& operator=(const TcpCommApp&) = delete;

    // Hooks, called on the threads named beside them.
    // The connecting thread; false refuses the connection.
    virtual bool OnConnect(DataSocket* datasock);
    // A pool thread, once per connection, before the connection is freed.
    virtual void OnDisconnect(DataSocket* datasock, int32_t reason);
    // The receiving thread, or the process pool; once per received packet.
    virtual void OnProcessData(DataSocket* datasock, RPacket& packet) = 0;
    // The base only notes that the application has no use for the report,
    // which then costs nothing from the next emptying on; an override
    // therefore does not call it.
    virtual void OnSendQueueEmpty(DataSocket* datasock);
    // The sending thread while the connection's send queue is full; false
    // drops the packet and closes the connection with kReasonSendBlocked.
    virtual bool OnSendBlock(DataSocket* datasock);
    // Writes the transformed command and payload of an outgoing packet to
    // `out` and their new length to `length`. It may lengthen them by at
    // most a tenth of the packet length.
    virtual void OnEncrypt(DataSocket* datasock, char* out, const char* in, uint32_t& length);
    // Transforms a received command and payload in place; it may shorten them.
    virtual void OnDecrypt(DataSocket* datasock, char* bytes, uint32_t& length);
    // The run loop of the application, on one thread of the communication pool.
    virtual int Run(RunTask* task) = 0;
    // Shuts the whole application down: no connect succeeds afterwards.
    // Waits up to `waitMs` for the connections to close, and then for as
    // long as it takes for the run loop and every task that may call a hook
    // to end, so that the derived application may go once it returns.
    virtual void Disconnect(uint32_t waitMs);

    // Framing. A width other than 1, 2 or 4 throws jzr::excp (the settings
    // stay stored); a send queue limit of 10 or less becomes 10.
    void SetPktSize(uint32_t offset, uint8_t width, uint32_t maxPacketLength, int32_t sendQueueLimit);
    uint32_t GetHeadSize() const { return m_lengthOffset + m_lengthWidth + (m_rpc ? 4 : 0); }
    uint32_t GetLengthOffset() const { return m_lengthOffset; }
    uint8_t GetLengthWidth() const { return m_lengthWidth; }
    uint32_t GetMaxPacketLength() const { return m_maxPacketLength; }
    uint32_t GetSendQueueLimit() const { return m_sendQueueLimit; }
    RPCMGR* GetRpc() const { return m_rpc; }
    bool PacketsAsTasks() const { return m_packetsAsTasks; }
    bool WantsSendQueueEmpty() const { return m_wantsSendQueueEmpty.load(std::memory_order_relaxed); }

    // A writer bound to this application with a fresh 1024-byte buffer.
    WPacket GetWPacket();

    // A receive time-out of 1 to 9 s becomes 10 s; 0 means neither time-out
    // nor keep-alive. Starts the run loop.
    void BeginWork(uint32_t recvTimeoutSec, uint32_t sleepMs);

    // Blocking connect on the caller's thread; null on any failure. Another
    // thread may end a connect that takes too long through `pending`; the
    // socket itself is closed by this call or by the connection, never by
    // the aborting thread.
    DataSocket* Connect(const char* host, uint16_t port, PendingConnect* pending = nullptr);

    bool AddSocket(DataSocket* datasock);
    bool RemoveSocket(DataSocket* datasock);
    uint32_t GetSocketCount() { return m_sockets.Count(); }
    // Asks for the close of one connection after `delayMs`; the select loop
    // carries it out. A second request overwrites the first.
    void DisconnectSocket(DataSocket* datasock, uint32_t delayMs, int32_t reason);

    // -1 for a missing or closing connection or an empty packet.
    int SendPacket(DataSocket* datasock, WPacket& packet);
    // Through the RPC manager when there is one, which stamps the packet as plain.
    int SendData(DataSocket* datasock, WPacket packet);

    // The application tick, brought up to the clock: the loop moves it only
    // when it wakes, and a stamp taken between its wakes must not lag.
    uint32_t GetTick() const;
    ThreadPool* GetCommPool() const { return m_commPool; }
    ThreadPool* GetProcessPool() const { return m_processPool; }
    // The connection's last receive tick, 0xFFFFFFFF for none.
    uint32_t GetRecvTime(DataSocket* datasock) const;
    uint32_t GetRecvTimeout() const { return m_recvTimeoutMs; }
    uint32_t GetSleepMs() const { return m_sleepMs; }

    // The select loop's steps, public for the run loop of derived applications.
    void CheckSockets(SocketSets& sets);
    void ServeReadySockets(SocketSets& sets);

    // Close tasks call these when they finish.
    void OnCloseTaskDone() { m_pendingCloses.Decrement(); }
    // Every other task that may call a hook or touch the application counts
    // itself from the moment it is queued until its Finish.
    void TaskStarted() { m_busyTasks.Increment(); }
    void TaskEnded() { m_busyTasks.Decrement(); }
    bool IsDisconnecting() const { return m_closing.Get() != 0; }

    // Ends the select loop's current wait, so that data queued below the
    // hand-off mark leaves at once instead of at the loop's next deadline.
    // Cheap when called often: one wake per loop pass at most.
    void WakeLoop();
    // True from BeginWork until the run loop has ended; connections then
    // send small packets from the caller's thread, which saves the loop's
    // hand-off.
    bool IsLoopRunning() const { return m_loopRunning.load(std::memory_order_acquire); }
    // True on the thread that runs this application's loop, which must never wait.
    bool IsLoopThread() const;

protected:
    friend class TcpClientApp;
    friend class RunTask;
    friend class ReceiveThread;

    // Stop flag of the run loop: set by Disconnect, cleared by the loop when it ends.
    InterLockedLong m_stop{0};
    std::atomic<bool> m_loopRunning{false};

    // For the run loop: forgets earlier wakes at the start of a pass, and
    // the descriptor to wait on beside the sockets.
    void _ResetWake() { m_wake.Rearm(); }
    int _WakeFd() const { return m_wake.Fd(); }
    void _DrainWake() { m_wake.Drain(); }
    // The loop's last touch of the application.
    void _LoopEnded() { m_loopRunning.store(false, std::memory_order_release); }

private:
    uint32_t _AdvanceTick(SocketSets& sets);
    static bool _ConnectAbortable(int socket, const sockaddr_in& address, PendingConnect* pending);

    template <class Done>
    void _WaitWithoutLimit(Done done, uint32_t reportAfterMs, const char* what);
    void _KeepAliveOrTimeOut(DataSocket* datasock, uint32_t now, SocketSets& sets);
    bool _FinishClose(DataSocket* datasock, uint32_t now, SocketSets& sets);
    DisconnectTask* _NewCloseTask();
    void _PutIntoSets(DataSocket* datasock, SocketSets& sets);

    uint32_t m_sendQueueLimit = 10;
    uint32_t m_lengthOffset = 0;
    uint32_t m_maxPacketLength = 4096;
    uint8_t m_lengthWidth = 2;
    bool m_packetsAsTasks;
    RPCMGR* m_rpc;
    RunChain m_sockets;
    // Sent bytes, received bytes, sent packets, received packets, summed
    // over all connections: per second at the last rate pass, and since
    // start. Only the run loop writes them.
    uint32_t m_rateTick = 0;
    uint32_t m_rates[4] = {};
    uint64_t m_totals[4] = {};
    ThreadPool* m_commPool;
    bool m_ownsCommPool = false;
    ThreadPool* m_processPool;
    InterLockedLong m_tick{0};
    uint32_t m_sleepMs = 0;
    uint32_t m_recvTimeoutMs = 10000;
    InterLockedLong m_closing{0};
    InterLockedLong m_connecting{0};
    InterLockedLong m_pendingCloses{0};
    InterLockedLong m_busyTasks{0};
    // In the loop's wait beside the sockets. Without it the loop looks
    // every 2 ms, as it must then find queued data and requests by itself.
    WakeEvent m_wake;
    std::unique_ptr<ReceiveThread> m_receiving;
    std::atomic<bool> m_wantsSendQueueEmpty{true};
};

// The client form: its run loop is the select loop.
class TcpClientApp : public TcpCommApp {
public:
    using TcpCommApp::TcpCommApp;

    int Run(RunTask* task) override;

private:
    void _RunPass(SocketSets& sets);
};

} // namespace jzr
