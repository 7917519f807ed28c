#include "jzr/Sender.h"

#include "jzr/Buffers.h"
#include "jzr/DataSocket.h"
#include "jzr/LogStream.h"
#include "jzr/Packet.h"
#include "jzr/TcpCommApp.h"
#include "jzr/ThreadPool.h"
#include "platform/SocketError.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <cstring>
#include <sys/socket.h>

namespace jzr {
namespace {

// A chunk goes to the sending task at once when it is fuller than this share.
constexpr double kHandOffShare = 0.618;
// A packet whose chunk cannot be had after this many failed tries is dropped.
constexpr int kMaxMemoryRetries = 3;
constexpr uint32_t kBlockWaitMs = 100;

// Room for the encryption hook to grow a body: a tenth of the length, rounded up.
uint32_t WithHookReserve(uint32_t length) { return length + (length + 9) / 10; }

} // namespace

PreAllocHolder<SendChunk>& SendChunkPool()
{
    static PreAllocHolder<SendChunk> pool(1, 30);
    return pool;
}

PreAllocHolder<SendDoneTask>& SendDoneTaskPool()
{
    static PreAllocHolder<SendDoneTask> pool(1, 30);
    return pool;
}

void SendChunk::OnGet()
{
    packetCount = 0;
    filled = 0;
    next = nullptr;
}

void SendChunk::OnFree()
{
    buffer.Attach(nullptr);
    accepting = false;
}

void SendChunk::Init(DataSocket* owner, uint32_t size)
{
    buffer.Attach(PacketBufferHeap().Get(size));
    accepting = true;
    datasock = owner;
}

uint32_t SendChunk::GetCapacity() const { return buffer.HasBuffer() ? static_cast<uint32_t>(buffer.Get()->Size()) : 0; }

uint32_t SendChunk::GetRoom() const
{
    const uint32_t capacity = GetCapacity();
    return accepting && filled < capacity ? capacity - filled : 0;
}

SendChunk::AppendResult SendChunk::Append(WPacket& packet)
{
    const uint32_t length = packet.GetPacketLength();
    const bool raw = packet.IsRaw();
    const uint32_t need = raw ? length : WithHookReserve(length);
    if (GetRoom() < need) {
        accepting = false;
        return AppendResult::kNoRoom;
    }
    char* at = buffer.Get()->GetBytes() + filled;
    const uint32_t head = packet.GetHeadSize();
    if (raw) {
        packet.WriteLength();
        std::memcpy(at, packet.GetPacketAddr(), length);
    } else {
        // Only command and payload pass the hook, straight into the chunk.
        const uint32_t room = GetRoom() - head;
        uint32_t body = packet.GetPayloadLength() + 2;
        try {
            datasock->GetApp()->OnEncrypt(datasock, at + head, packet.GetCmdAddr(), body);
        } catch (...) {
        }
        // The result must fit the chunk and still be a packet the length
        // field can carry, or the stream would lose its framing.
        if (body > room || body < 2 || uint64_t(head) + body > packet.m_limit) {
            LogLine(g_commLog) << LogBegin << "SendChunk::Append: 加密钩子返回" << body << "字节,可用空间" << room
                               << "字节,PeerIP:" << datasock->GetPeerIP() << ",数据包被丢弃" << LogEnd;
            return AppendResult::kHookBrokeThePacket;
        }
        packet.m_payloadLength = static_cast<int32_t>(body - 2);
        packet.WriteLength();
        std::memcpy(at, packet.GetPacketAddr(), head);
    }
    filled += packet.GetPacketLength();
    ++packetCount;
    packet.SetBuffer(nullptr);
    return AppendResult::kAppended;
}

void SendDoneTask::Init(DataSocket* datasock, bool queued)
{
    m_datasock = datasock;
    m_queued = queued;
    datasock->m_sendDoneTasks.Increment();
    _Begin(datasock->GetApp());
}

// From here on an emptying queue needs a report of its own.
void SendDoneTask::_LeaveQueue()
{
    if (m_queued) {
        m_queued = false;
        m_datasock->m_sendDoneQueued.Decrement();
    }
}

int32_t SendDoneTask::Process()
{
    _LeaveQueue();
    try {
        m_app->OnSendQueueEmpty(m_datasock);
    } catch (...) {
    }
    return 0;
}

Task* SendDoneTask::Finish()
{
    _LeaveQueue();
    m_datasock->m_sendDoneTasks.Decrement();
    return CountedTask::Finish();
}

void Sender::Attach()
{
    m_app = m_datasock->GetApp();
    if (!m_semaphore.IsValid()) {
        const int32_t limit = static_cast<int32_t>(m_app->GetSendQueueLimit());
        m_semaphore.Create(limit, limit);
    }
}

void Sender::Close()
{
    MutexGuard writers(m_writersLock);
    MutexGuard chunks(m_chunkLock);
    if (SendChunk* sending = m_send.exchange(nullptr))
        sending->Free();
    SendChunk* chunk = m_head.exchange(nullptr);
    m_tail.store(nullptr);
    while (chunk) {
        SendChunk* next = chunk->next;
        chunk->Free();
        chunk = next;
    }
    m_semaphore.Close();
}

bool Sender::_IsDue(const SendChunk* chunk) const
{
    return chunk->filled > static_cast<uint32_t>(chunk->GetCapacity() * kHandOffShare);
}

// Under the chunk lock: claims the sending flag when the first chunk is due
// and nobody sends; the caller then starts the task outside the locks.
bool Sender::_ClaimForHandOff()
{
    const SendChunk* head = m_head.load();
    if (!head || !_IsDue(head) || m_send.load() || m_datasock->m_sendFlag.Get() != 0 || m_datasock->IsClosing())
        return false;
    return m_datasock->ClaimSend();
}

// Under the chunk lock.
void Sender::_LinkChunk(SendChunk* chunk)
{
    if (SendChunk* tail = m_tail.load()) {
        tail->next = chunk;
        m_tail.store(chunk);
    } else {
        m_head.store(chunk);
        m_tail.store(chunk);
    }
}

// A new chunk holding the packet, or null when the packet was dropped: the
// queue stayed full, or the encryption hook broke the packet.
SendChunk* Sender::_NewChunk(WPacket& packet)
{
    bool answer = true;
    bool obtained = m_semaphore.TryWait() == Semaphore::kWaitObject0;
    const bool mayWait = !m_app->IsLoopThread();
    while (!obtained && mayWait) {
        try {
            answer = m_app->OnSendBlock(m_datasock);
        } catch (...) {
        }
        // Once the application shuts down nothing more leaves anyway.
        if (m_datasock->IsClosing() || m_app->IsDisconnecting() || IsPoolStopping() || !answer)
            break;
        obtained = m_semaphore.Wait(kBlockWaitMs) == Semaphore::kWaitObject0;
    }
    if (!answer)
        m_app->DisconnectSocket(m_datasock, 0, kReasonSendBlocked);
    if (!obtained) {
        packet.SetBuffer(nullptr);
        return nullptr;
    }

    SendChunk* chunk = nullptr;
    try {
        chunk = SendChunkPool().Get();
        const uint32_t size = std::max(WithHookReserve(packet.GetPacketLength()), m_datasock->GetSendBufSize());
        chunk->Init(m_datasock, size);
    } catch (...) {
        if (chunk)
            chunk->Free();
        m_semaphore.Release(1);
        throw;
    }
    if (chunk->Append(packet) != SendChunk::AppendResult::kAppended) {
        chunk->Free();
        m_semaphore.Release(1);
        packet.SetBuffer(nullptr);
        m_app->DisconnectSocket(m_datasock, 0, kReasonFraming);
        return nullptr;
    }
    return chunk;
}

Sender& Sender::operator<<(WPacket& packet)
{
    if (!packet.HasBuffer())
        return *this;
    bool startTask = false;
    int failures = 0;
    {
        // The loop never waits for another writer: one may hold the lock
        // while it waits for room that only the loop can make. Its
        // keep-alive is dropped then, as data is on its way anyway.
        std::unique_lock<Mutex> writers(m_writersLock, std::defer_lock);
        if (!m_app->IsLoopThread())
            writers.lock();
        else if (!writers.try_lock())
            packet.SetBuffer(nullptr);
        while (packet.HasBuffer() && !m_datasock->IsClosing()) {
            try {
                MutexGuard chunks(m_chunkLock);
                SendChunk* tail = m_tail.load();
                if (tail && tail->GetRoom() != 0) {
                    // A packet that does not fit closes the chunk; the next
                    // round gives it a new one.
                    if (tail->Append(packet) == SendChunk::AppendResult::kHookBrokeThePacket) {
                        packet.SetBuffer(nullptr);
                        m_app->DisconnectSocket(m_datasock, 0, kReasonFraming);
                    }
                    startTask = _ClaimForHandOff() || startTask;
                    continue;
                }
                chunks.unlock();
                SendChunk* chunk = _NewChunk(packet);
                if (chunk) {
                    chunks.lock();
                    _LinkChunk(chunk);
                    startTask = _ClaimForHandOff() || startTask;
                }
            } catch (...) {
                LogLine(g_commLog) << LogBegin << "Sender::operator<<(WPacket &wpk) exception,PeerIP:"
                                   << m_datasock->GetPeerIP() << LogEnd;
                if (++failures >= kMaxMemoryRetries) {
                    packet.SetBuffer(nullptr);
                    m_app->DisconnectSocket(m_datasock, 0, kReasonSendBlocked);
                }
            }
        }
    }
    if (startTask)
        m_app->GetCommPool()->AddTask(this);
    else if (_ClaimForDirectSend())
        _SendDirectly();
    else if (HasData())
        m_app->WakeLoop();
    return *this;
}

void Sender::_SendDirectly()
{
    m_direct = true;
    Process();
    m_direct = false;
    Finish();
}

// While the select loop runs, a connection with nothing on its way sends a
// lone chunk at once from the caller's thread: the socket never blocks, so
// the caller does not wait, and a small packet saves the hand-offs to the
// loop and to a pool thread. While a chunk is being sent the packets keep
// gathering for the sending task.
bool Sender::_ClaimForDirectSend()
{
    if (!m_app->IsLoopRunning())
        return false;
    MutexGuard chunks(m_chunkLock);
    const SendChunk* head = m_head.load();
    if (!head || head != m_tail.load() || m_send.load() || m_datasock->m_sendFlag.Get() != 0 ||
        m_datasock->IsClosing())
        return false;
    return m_datasock->ClaimSend();
}

// Under the chunk lock. With onlyFull, an open last chunk is taken only once
// it is due; the select loop sends a fuller one on its next pass.
bool Sender::_TakeNext(bool onlyFull)
{
    if (m_send.load())
        return false;
    SendChunk* head = m_head.load();
    if (!head)
        return false;
    if (head != m_tail.load()) {
        m_send.store(head);
        m_head.store(head->next);
        return true;
    }
    if (!onlyFull || _IsDue(head)) {
        m_send.store(head);
        m_head.store(nullptr);
        m_tail.store(nullptr);
    }
    return m_send.load() != nullptr;
}

void Sender::_ChunkSent()
{
    SendChunk* chunk = m_send.load();
    m_datasock->m_sinceRate[DataSocket::kSentBytes].ExchangeAdd(static_cast<int32_t>(m_p));
    m_datasock->m_sinceRate[DataSocket::kSentPackets].ExchangeAdd(static_cast<int32_t>(chunk->packetCount));
    {
        MutexGuard chunks(m_chunkLock);
        m_send.store(nullptr);
    }
    chunk->Free();
    m_p = 0;
    m_semaphore.Release(1);
}

int32_t Sender::Process()
{
    try {
        for (;;) {
            if (m_datasock->IsClosing() || IsPoolStopping() || !HasData())
                break;
            {
                MutexGuard chunks(m_chunkLock);
                if (!m_send.load() && !_TakeNext(false))
                    break;
            }
            const SendChunk* chunk = m_send.load();
            ssize_t sent;
            do {
                sent = ::send(m_datasock->GetSocket(), chunk->buffer.Get()->GetBytes() + m_p, chunk->filled - m_p,
                              MSG_NOSIGNAL);
            } while (sent < 0 && errno == EINTR);
            if (sent < 0) {
                const int32_t error = platform::LastSocketError();
                if (error != platform::kWsaEWouldBlock)
                    m_app->DisconnectSocket(m_datasock, 0, error);
                break;
            }
            m_datasock->m_lastSendTick.Set(static_cast<int32_t>(m_app->GetTick()));
            m_p += static_cast<uint32_t>(sent);
            if (m_p != chunk->filled)
                break;
            _ChunkSent();
            bool more;
            {
                MutexGuard chunks(m_chunkLock);
                more = _TakeNext(true);
            }
            if (more)
                continue;
            _ReportQueueEmpty();
            break;
        }
    } catch (...) {
        _LogProcessException();
    }
    return 0;
}

// A pool's sending task without a process pool reports on its own thread;
// every other report goes to a pool, one queued report at a time.
void Sender::_ReportQueueEmpty()
{
    if (!m_app->WantsSendQueueEmpty())
        return;
    ThreadPool* pool = m_app->GetProcessPool();
    if (!pool && !m_direct) {
        SendDoneTask* done = SendDoneTaskPool().Get();
        done->Init(m_datasock, false);
        done->Process();
        done->Finish();
        return;
    }
    if (!m_datasock->m_sendDoneQueued.Claim())
        return;
    SendDoneTask* done = nullptr;
    try {
        done = SendDoneTaskPool().Get();
    } catch (...) {
        m_datasock->m_sendDoneQueued.Decrement();
        throw;
    }
    done->Init(m_datasock, true);
    (pool ? pool : m_app->GetCommPool())->AddTask(done);
}

// The connection may be freed as soon as the flag is released: what is
// needed afterwards is read first.
Task* Sender::Finish()
{
    const bool rearm = !m_datasock->IsClosing() && HasData();
    TcpCommApp* app = m_app;
    m_datasock->m_sendFlag.Decrement();
    // Data left behind (the socket was full) waits for the loop's write set,
    // which left this socket out while the task ran.
    if (rearm)
        app->WakeLoop();
    app->TaskEnded();
    return nullptr;
}

void Sender::_LogProcessException()
{
    LogLine(g_commLog) << LogBegin << "Sender::Process() exception,PeerIP:" << m_datasock->GetPeerIP() << " this=0x" << static_cast<const void*>(this)
                       << " m_datasock=0x" << static_cast<const void*>(m_datasock) << " m_send=0x"
                       << static_cast<const void*>(m_send.load()) << " m_head=0x"
                       << static_cast<const void*>(m_head.load()) << " m_tail=0x"
                       << static_cast<const void*>(m_tail.load()) << " m_p=" << m_p
                       << " m_datasock->m_sendflag=" << m_datasock->m_sendFlag.Get() << LogEnd;
}

} // namespace jzr
