#pragma once
// Request and reply matching on top of the packet framing. Every packet of
// an application with an RPC manager carries a 4-byte RPC value:
//   0 or 0x80000000       plain traffic (0x80000000 on every plain packet sent)
//   1 .. 0x7FFFFFFF        a call from the peer, with its call id
//   above 0x80000000       the reply to our call with id value - 0x80000000
// The manager numbers outgoing calls per connection, lets a thread wait for
// the matching reply, and answers the peer's calls.
#include "jzr/CountedTask.h"
#include "jzr/Packet.h"
#include "jzr/Sync.h"

#include <cstdint>

namespace jzr {

class DataSocket;
class TcpCommApp;

inline constexpr uint32_t kRpcPlain = 0x80000000u;

// The record of one outstanding call.
class RpcCall : public PreAllocStru {
public:
    explicit RpcCall(size_t size);
    // Takes a count left over from an earlier use off the semaphore.
    void OnGet() override;
    void OnFree() override;

    uint32_t id = 0;
    uint32_t savedRpc = 0;
    bool synchronous = false;
    RPacket reply;
    uintptr_t userValue = 0;
    Semaphore done;
    Mutex lock;
    RpcCall* next = nullptr;
};

// One per connection. Deleting it wakes every caller still waiting.
class RpcCallTable {
public:
    // Ids start at `firstId` (1 on a new connection).
    explicit RpcCallTable(uint32_t firstId = 1) : m_nextId(firstId) {}
    ~RpcCallTable();
    RpcCallTable(const RpcCallTable&) = delete;
    RpcCallTable& operator=(const RpcCallTable&) = delete;

    uint32_t Register(RpcCall* call);
    bool Remove(RpcCall* call);
    // 1, 2, ..., 0x7FFFFFFE, then 1 again.
    uint32_t NextId();

    Mutex& ListLock() { return m_listLock; }
    // Under the list lock.
    RpcCall* Find(uint32_t id);

private:
    Mutex m_idLock;
    uint32_t m_nextId;
    Mutex m_listLock;
    RpcCall* m_head = nullptr;
};

class RPCMGR {
public:
    // Throws jzr::excp without an application.
    explicit RPCMGR(TcpCommApp* app);
    virtual ~RPCMGR() = default;
    RPCMGR(const RPCMGR&) = delete;
    RPCMGR& operator=(const RPCMGR&) = delete;

    // The answer to a call from the peer; the default is an empty writer.
    virtual WPacket OnCallRequest(DataSocket* datasock, RPacket& packet);
    // The completion of an asynchronous call.
    virtual void OnCallReply(DataSocket* datasock, RPacket& packet, uintptr_t userValue);

    // Stamps the packet as plain and queues it: 0, or -1 when refused.
    int Send(DataSocket* datasock, WPacket& packet);
    // Sends the packet as a call and waits up to `timeoutMs` for its reply;
    // a reader without a buffer when none came. The reply carries the RPC
    // value the request had before the call.
    RPacket SyncCall(DataSocket* datasock, WPacket packet, uint32_t timeoutMs);
    // True when the packet was a call or a reply and has been taken care of.
    bool Dispatch(DataSocket* datasock, RPacket& packet);

    TcpCommApp* GetApp() const { return m_app; }

private:
    void _DispatchReply(DataSocket* datasock, RpcCallTable& table, RPacket& packet, uint32_t id);
    void _RunTask(PreAllocTask* task);

    TcpCommApp* m_app;
};

// Answers one call of the peer.
class RpcCallTask : public CountedTask {
public:
    using CountedTask::CountedTask;
    void Init(DataSocket* datasock, uint32_t id, const RPacket& packet);
    int32_t Process() override;

private:
    RPCMGR* m_rpc = nullptr;
    DataSocket* m_datasock = nullptr;
    uint32_t m_id = 0;
};

// Completes one asynchronous call.
class RpcReplyTask : public CountedTask {
public:
    using CountedTask::CountedTask;
    void Init(DataSocket* datasock, const RPacket& packet, uintptr_t userValue);
    int32_t Process() override;

private:
    RPCMGR* m_rpc = nullptr;
    DataSocket* m_datasock = nullptr;
    uintptr_t m_userValue = 0;
};

PreAllocHolder<RpcCall>& RpcCallPool();
PreAllocHolder<RpcCallTask>& RpcCallTaskPool();
PreAllocHolder<RpcReplyTask>& RpcReplyTaskPool();

} // namespace jzr
