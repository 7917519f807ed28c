#include "jzr/Receiver.h"

#include "jzr/Buffers.h"
#include "jzr/DataSocket.h"
#include "jzr/LogStream.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"
#include "jzr/ThreadPool.h"
#include "platform/SocketError.h"
#include "platform/Tick.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace jzr {

PreAllocHolder<PacketTask>& PacketTaskPool()
{
    static PreAllocHolder<PacketTask> pool(1, 30);
    return pool;
}

void PacketTask::Init(DataSocket* datasock, const RPacket& packet)
{
    m_datasock = datasock;
    m_packet = packet;
    _Begin(datasock->GetApp());
}

int32_t PacketTask::Process()
{
    try {
        m_app->OnProcessData(m_datasock, m_packet);
    } catch (...) {
    }
    m_packet.Attach(nullptr);
    return 0;
}

void Receiver::Attach()
{
    m_app = m_datasock->GetApp();
    m_lengthEnd = m_app->GetLengthOffset() + m_app->GetLengthWidth();
    m_recv = RPacket(m_app);
    m_byteCount = 0;
}

void Receiver::Close() { m_recv = RPacket(); }

uint32_t Receiver::GetRoom() const
{
    if (!m_recv.HasBuffer())
        return 0;
    const uint64_t used = uint64_t(m_recv.GetStartOffset()) + m_byteCount;
    const uint64_t capacity = m_recv.Get()->Size();
    return capacity > used ? static_cast<uint32_t>(capacity - used) : 0;
}

// Large enough for the largest packet, so a packet always fits in one buffer.
uint32_t Receiver::_BufferSize() const { return std::max(m_datasock->GetRecvBufSize(), m_app->GetMaxPacketLength()); }

int32_t Receiver::Process()
{
    int32_t reason;
    try {
        reason = _Receive();
    } catch (...) {
        LogLine(g_commLog) << LogBegin << "Receiver::Process: 接收缓冲区内存分配失败,PeerIP:" << m_datasock->GetPeerIP()
                           << ",连接被关闭" << LogEnd;
        reason = kReasonNoMemory;
    }
    return _End(reason);
}

// The end of the stream is a close by the peer, unless the peer reset the
// link: a socket reports its reset once, to whichever call comes first, and
// when the sending thread took it the receiver reads only the end. A closed
// peer leaves the socket waiting for our close; a reset leaves it closed.
int32_t Receiver::_EndOfStreamReason() const
{
    tcp_info info{};
    socklen_t size = sizeof(info);
    if (::getsockopt(m_datasock->GetSocket(), IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_CLOSE)
        return platform::ToWinsockError(ECONNRESET);
    return kReasonPeerClosed;
}

// Only the pool's buffer requests throw here.
int32_t Receiver::_Receive()
{
    for (;;) {
        if (m_datasock->IsClosing() || IsPoolStopping())
            return 0;
        if (GetRoom() == 0) {
            m_recv.SetBuffer(PacketBufferHeap().Get(_BufferSize()));
            m_byteCount = 0;
        }
        ssize_t received;
        do {
            received = ::recv(m_datasock->GetSocket(), m_recv.GetPacketAddr() + m_byteCount, GetRoom(), 0);
        } while (received < 0 && errno == EINTR);
        if (received == 0)
            return _EndOfStreamReason();
        if (received < 0)
            return platform::LastSocketError();
        m_recv.SetRecvTick(platform::GetTickCount());
        m_datasock->m_lastRecvTick.Set(static_cast<int32_t>(m_app->GetTick()));
        m_byteCount += static_cast<uint32_t>(received);
        const int32_t reason = _CutPackets();
        // A buffer used up to its end: the start of the next packet moves to a
        // fresh one and the socket is read again.
        if (reason != 0 || m_datasock->IsClosing() || GetRoom() != 0)
            return reason;
        _MoveToFreshBuffer();
    }
}

// Cuts every complete packet; returns kReasonFraming for a length field
// that cannot be a packet, else 0.
int32_t Receiver::_CutPackets()
{
    const uint32_t shortest = m_recv.GetHeadSize() + 2;
    while (!m_datasock->IsClosing()) {
        if (m_recv.GetPacketLength() == 0) {
            if (m_byteCount < m_lengthEnd)
                return 0;
            m_recv.ReadLength();
            const uint32_t length = m_recv.GetPacketLength();
            // Only the keep-alive packet may be shorter than a header and a command.
            if (length > m_app->GetMaxPacketLength() || length < m_lengthEnd ||
                (length > m_lengthEnd && length < shortest))
                return kReasonFraming;
        }
        const uint32_t length = m_recv.GetPacketLength();
        if (m_byteCount < length)
            return 0;
        m_datasock->m_sinceRate[DataSocket::kRecvPackets].Increment();
        m_datasock->m_sinceRate[DataSocket::kRecvBytes].ExchangeAdd(static_cast<int32_t>(length));
        if (length > m_lengthEnd && m_datasock->m_dispatchFlag.Get() != 0)
            _HandOn();
        m_recv.SetStartOffset(m_recv.GetStartOffset() + length);
        m_byteCount -= length;
        m_recv.SetPacketLength(0);
    }
    return 0;
}

// Decrypts the packet in place and hands it to the RPC manager or to the
// application. Nothing thrown on the way stops the cutting of the next packet.
void Receiver::_HandOn()
{
    try {
        RPacket packet(m_recv);
        const uint32_t before = packet.GetBodyLength();
        uint32_t body = before;
        try {
            m_app->OnDecrypt(m_datasock, packet.GetCmdAddr(), body);
        } catch (...) {
            body = before;
        }
        // The packet's bytes end where they end: a hook can only shorten it.
        packet.DiscardTail(before - std::min(body, before));
        if (RPCMGR* rpc = m_app->GetRpc(); rpc && rpc->Dispatch(m_datasock, packet))
            return;
        PacketTask* task = PacketTaskPool().Get();
        task->Init(m_datasock, packet);
        ThreadPool* pool = m_app->GetProcessPool();
        if (m_app->PacketsAsTasks() && pool) {
            pool->AddTask(task);
            return;
        }
        task->Process();
        task->Finish();
    } catch (...) {
    }
}

void Receiver::_MoveToFreshBuffer()
{
    rbuf* fresh = PacketBufferHeap().Get(_BufferSize());
    std::memcpy(fresh->GetBytes(), m_recv.GetPacketAddr(), m_byteCount);
    const uint32_t length = m_recv.GetPacketLength();
    m_recv.SetBuffer(fresh);
    m_recv.SetPacketLength(length);
}

// A failure other than "would block" asks for the close.
int32_t Receiver::_End(int32_t reason)
{
    if (m_datasock->IsClosing())
        return 0;
    if (reason != 0 && reason != platform::kWsaEWouldBlock)
        m_app->DisconnectSocket(m_datasock, 0, reason);
    return reason;
}

// The connection may be freed as soon as the flag is released: what is
// needed afterwards is read first.
Task* Receiver::Finish()
{
    TcpCommApp* app = m_app;
    m_datasock->m_recvFlag.Decrement();
    app->TaskEnded();
    return nullptr;
}

} // namespace jzr
