#pragma once
// One TCP connection: its socket, addresses and ports, traffic counters and
// timers, its sender and receiver, and its table of outstanding calls when
// the application uses RPC. Data sockets come from a pool; every packet
// handler receives the data socket its packet came from.
#include "jzr/PreAlloc.h"
#include "jzr/RunChain.h"
#include "jzr/Sync.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace jzr {

class Receiver;
class RpcCallTable;
class Sender;
class TcpCommApp;

class DataSocket : public PreAllocStru, public ChainNode {
public:
    explicit DataSocket(size_t size);
    ~DataSocket() override;

    // Binds the object to a connected, non-blocking socket.
    void Attach(int socket, const char* peerIp, uint16_t peerPort, TcpCommApp* app);

    // Rounded up to whole 1024-byte blocks, at least 4096; the size is kept
    // even when the system refuses it. Returns the setsockopt result.
    int SetSendBufSize(uint32_t bytes);
    int SetRecvBufSize(uint32_t bytes);

    // Taken from the pool: clean statistics, flags and timers.
    void Reset();
    // Given back to the pool: sender and receiver emptied, socket closed,
    // waiting callers woken, chain left.
    void Close();
    void OnGet() override { Reset(); }
    void OnFree() override { Close(); }
    // Emptying the application's chain returns its connections to the pool.
    void Dispose() override { Free(); }

    TcpCommApp* GetApp() const { return m_app; }
    const char* GetPeerIP() const { return m_peerIp; }
    const char* GetLocalIP() const { return m_localIp; }
    uint16_t GetPeerPort() const { return m_peerPort; }
    uint16_t GetLocalPort() const { return m_localPort; }
    int GetSocket() const { return m_socket; }
    uint32_t GetSendBufSize() const { return m_sendBufSize.load(std::memory_order_relaxed); }
    uint32_t GetRecvBufSize() const { return m_recvBufSize.load(std::memory_order_relaxed); }
    Sender& GetSender() { return *m_sender; }
    Receiver& GetReceiver() { return *m_receiver; }
    bool IsClosing() const { return m_closing.Get() != 0; }
    int32_t GetCloseReason() const { return m_closeReason.Get(); }

    // The call table stays alive while this lock is held; closing deletes it
    // under the same lock.
    Mutex& GetCallTableLock() { return m_callTableLock; }
    RpcCallTable* GetCallTable() const { return m_callTable.get(); }

    // Traffic since the last rate pass, in the order sent bytes, received
    // bytes, sent packets, received packets; the select loop takes them.
    enum Counter { kSentBytes, kRecvBytes, kSentPackets, kRecvPackets, kCounters };
    InterLockedLong m_sinceRate[kCounters];
    uint64_t m_totals[kCounters] = {};
    uint32_t m_rates[kCounters] = {};

    // Claim the sending or receiving flag for one run of the sender or the
    // receiver; the run's Finish gives it back. The run counts as a task of
    // the application meanwhile.
    bool ClaimSend();
    bool ClaimReceive();

    // Claimed by whoever starts the send or receive task.
    InterLockedLong m_sendFlag;
    InterLockedLong m_recvFlag;
    // Reports of an empty send queue: 1 while one waits in a pool's queue,
    // and the number not yet finished. The connection closes only once none
    // is left.
    InterLockedLong m_sendDoneQueued;
    InterLockedLong m_sendDoneTasks;
    // Received packets are handed on only while this is 1.
    InterLockedLong m_dispatchFlag;
    InterLockedLong m_lastSendTick;
    InterLockedLong m_lastRecvTick;
    // 0 while no close has been requested.
    InterLockedLong m_closeRequestTick;
    InterLockedLong m_closeDelay;
    InterLockedLong m_closing;
    InterLockedLong m_closeReason;

private:
    TcpCommApp* m_app = nullptr;
    std::unique_ptr<Sender> m_sender;
    std::unique_ptr<Receiver> m_receiver;
    // Any thread may set them while the connection's tasks read them.
    std::atomic<uint32_t> m_sendBufSize{0};
    std::atomic<uint32_t> m_recvBufSize{0};
    int m_socket = -1;
    char m_localIp[16] = {};
    char m_peerIp[16] = {};
    uint16_t m_localPort = 0;
    uint16_t m_peerPort = 0;
    Mutex m_callTableLock;
    std::unique_ptr<RpcCallTable> m_callTable;
};

// The pool of connection objects.
PreAllocHolder<DataSocket>& DataSocketPool();

} // namespace jzr
