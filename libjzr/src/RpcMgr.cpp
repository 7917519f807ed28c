#include "jzr/RpcMgr.h"

#include "jzr/DataSocket.h"
#include "jzr/Excp.h"
#include "jzr/TcpCommApp.h"
#include "jzr/ThreadPool.h"

namespace jzr {
namespace {

constexpr uint32_t kLastCallId = 0x7FFFFFFE;

// Takes a registered call back from its table unless the table's deletion
// has done so already (it clears the id under the record's lock); true when
// this caller took it while a reply could still arrive.
bool Withdraw(RpcCallTable& table, RpcCall& call, uint32_t id)
{
    MutexGuard hold(call.lock);
    if (call.id != id)
        return false;
    call.id = 0;
    return table.Remove(&call);
}

} // namespace

PreAllocHolder<RpcCall>& RpcCallPool()
{
    static PreAllocHolder<RpcCall> pool(1, 50);
    return pool;
}

PreAllocHolder<RpcCallTask>& RpcCallTaskPool()
{
    static PreAllocHolder<RpcCallTask> pool(1, 100);
    return pool;
}

PreAllocHolder<RpcReplyTask>& RpcReplyTaskPool()
{
    static PreAllocHolder<RpcReplyTask> pool(1, 100);
    return pool;
}

RpcCall::RpcCall(size_t size) : PreAllocStru(size) { done.Create(0, 1); }

void RpcCall::OnGet() { done.TryWait(); }

// Every field goes back to its first value: a record used by a synchronous
// call and reused for an asynchronous one must not keep the waiter's flag.
void RpcCall::OnFree()
{
    reply.Attach(nullptr);
    userValue = 0;
    next = nullptr;
    id = 0;
    savedRpc = 0;
    synchronous = false;
}

RpcCallTable::~RpcCallTable()
{
    for (;;) {
        RpcCall* call;
        {
            MutexGuard list(m_listLock);
            call = m_head;
        }
        if (!call)
            break;
        bool freeIt = false;
        {
            MutexGuard record(call->lock);
            if (call->id != 0 && Remove(call)) {
                if (call->synchronous) {
                    // The waiting caller wakes, finds the id changed and
                    // returns without a reply.
                    call->id = 0;
                    call->done.Release(1);
                } else {
                    freeIt = true;
                }
            }
        }
        if (freeIt)
            call->Free();
    }
}

uint32_t RpcCallTable::NextId()
{
    MutexGuard hold(m_idLock);
    const uint32_t id = m_nextId++;
    if (m_nextId > kLastCallId)
        m_nextId = 1;
    return id;
}

uint32_t RpcCallTable::Register(RpcCall* call)
{
    MutexGuard hold(m_listLock);
    call->id = NextId();
    call->next = m_head;
    m_head = call;
    return call->id;
}

bool RpcCallTable::Remove(RpcCall* call)
{
    bool found = false;
    {
        MutexGuard hold(m_listLock);
        for (RpcCall** link = &m_head; *link; link = &(*link)->next) {
            if (*link == call) {
                *link = call->next;
                found = true;
                break;
            }
        }
    }
    if (found)
        call->next = nullptr;
    return found;
}

RpcCall* RpcCallTable::Find(uint32_t id)
{
    for (RpcCall* call = m_head; call; call = call->next)
        if (call->id == id)
            return call;
    return nullptr;
}

RPCMGR::RPCMGR(TcpCommApp* app) : m_app(app)
{
    if (!app)
        JZR_THROW(excp, "必须提供通信应用对象");
}

WPacket RPCMGR::OnCallRequest(DataSocket* /*datasock*/, RPacket& /*packet*/) { return WPacket(); }

void RPCMGR::OnCallReply(DataSocket* /*datasock*/, RPacket& /*packet*/, uintptr_t /*userValue*/) {}

int RPCMGR::Send(DataSocket* datasock, WPacket& packet)
{
    packet.SetRpcId(kRpcPlain);
    return m_app->SendPacket(datasock, packet);
}

RPacket RPCMGR::SyncCall(DataSocket* datasock, WPacket packet, uint32_t timeoutMs)
{
    if (!datasock)
        return RPacket();
    RpcCall* call = RpcCallPool().Get();
    call->synchronous = true;
    RpcCallTable* table;
    uint32_t id;
    {
        MutexGuard hold(datasock->GetCallTableLock());
        table = datasock->GetCallTable();
        if (!table) {
            call->Free();
            return RPacket();
        }
        id = table->Register(call);
    }
    call->savedRpc = packet.GetRpcId();
    packet.SetRpcId(id);

    RPacket result;
    if (m_app->SendPacket(datasock, packet) == 0) {
        call->done.Wait(timeoutMs);
        // A reply that arrived between the time-out and here is still taken.
        if (Withdraw(*table, *call, id))
            result = call->reply;
    } else {
        Withdraw(*table, *call, id);
    }
    if (result.HasBuffer())
        result.SetRpcId(call->savedRpc);
    call->Free();
    return result;
}

bool RPCMGR::Dispatch(DataSocket* datasock, RPacket& packet)
{
    RpcCallTable* table = datasock->GetCallTable();
    if (!table)
        return false;
    const uint32_t value = packet.GetRpcId();
    if (value > kRpcPlain) {
        _DispatchReply(datasock, *table, packet, value - kRpcPlain);
        return true;
    }
    if (value != 0 && value != kRpcPlain) {
        RpcCallTask* task = RpcCallTaskPool().Get();
        task->Init(datasock, value, packet);
        _RunTask(task);
        return true;
    }
    return false;
}

// A reply nobody waits for any more (or with an unknown id) is dropped.
void RPCMGR::_DispatchReply(DataSocket* datasock, RpcCallTable& table, RPacket& packet, uint32_t id)
{
    MutexGuard list(table.ListLock());
    RpcCall* call = table.Find(id);
    if (!call)
        return;
    if (call->synchronous) {
        // The caller removes the record itself.
        call->reply = packet;
        call->done.Release(1);
        return;
    }
    table.Remove(call);
    list.unlock();
    packet.SetRpcId(call->savedRpc);
    if (call->userValue) {
        RpcReplyTask* task = RpcReplyTaskPool().Get();
        task->Init(datasock, packet, call->userValue);
        _RunTask(task);
    }
    call->Free();
}

// On the process pool when there is one, else at once on this thread.
void RPCMGR::_RunTask(PreAllocTask* task)
{
    if (ThreadPool* pool = m_app->GetProcessPool()) {
        pool->AddTask(task);
        return;
    }
    try {
        task->Process();
    } catch (...) {
    }
    try {
        task->Finish();
    } catch (...) {
    }
}

void RpcCallTask::Init(DataSocket* datasock, uint32_t id, const RPacket& packet)
{
    m_datasock = datasock;
    m_rpc = datasock->GetApp()->GetRpc();
    m_id = id;
    m_packet = packet;
    _Begin(datasock->GetApp());
}

int32_t RpcCallTask::Process()
{
    WPacket answer;
    try {
        answer = m_rpc->OnCallRequest(m_datasock, m_packet);
    } catch (...) {
    }
    if (answer.GetPayloadLength() == 0 || answer.GetCapacity() < answer.GetPacketLength()) {
        // An empty answer still goes out, with command 0 rather than
        // whatever an earlier packet left in the buffer.
        answer = m_app->GetWPacket();
        answer.WriteCmd(0);
    }
    answer.SetRpcId(m_id + kRpcPlain);
    try {
        if (m_app->SendPacket(m_datasock, answer) != 0)
            m_app->SendPacket(m_datasock, answer);
    } catch (...) {
    }
    m_id = 0;
    m_packet.Attach(nullptr);
    return 0;
}

void RpcReplyTask::Init(DataSocket* datasock, const RPacket& packet, uintptr_t userValue)
{
    m_datasock = datasock;
    m_rpc = datasock->GetApp()->GetRpc();
    m_packet = packet;
    m_userValue = userValue;
    _Begin(datasock->GetApp());
}

int32_t RpcReplyTask::Process()
{
    try {
        m_rpc->OnCallReply(m_datasock, m_packet, m_userValue);
    } catch (...) {
    }
    m_userValue = 0;
    m_packet.Attach(nullptr);
    return 0;
}

} // namespace jzr
