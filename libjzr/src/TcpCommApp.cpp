#include "jzr/TcpCommApp.h"

#include "jzr/Buffers.h"
#include "jzr/DataSocket.h"
#include "jzr/Excp.h"
#include "jzr/LogStream.h"
#include "jzr/PendingConnect.h"
#include "jzr/ReceiveThread.h"
#include "jzr/RpcMgr.h"
#include "jzr/SelectLoop.h"
#include "jzr/Sender.h"
#include "jzr/ThreadPool.h"
#include "platform/Tick.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace jzr {
namespace {

constexpr uint32_t kMinSendQueueLimit = 10;
constexpr uint32_t kStopWaitMs = 1000;

// The client's own pool: three workers, one of them holding the select loop.
constexpr int32_t kCommWorkers = 3;
constexpr int32_t kCommQueueLength = 128;
constexpr int32_t kPriorityAboveNormal = 1;

// Polls `done` every millisecond for at most `limitMs` of real time.
template <class Done>
bool PollFor(Done done, uint32_t limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The IPv4 address of a dotted text or of a host name; false when neither.
bool ResolveHost(const char* host, in_addr& address)
{
    if (!host)
        return false;
    if (::inet_pton(AF_INET, host, &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// Waits without limit, as a blocking connect does: the system gives up on
// an unanswered peer by itself, and an abort ends the wait at once.
bool WaitForConnected(int socket)
{
    pollfd entry{socket, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, -1);
    } while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t size = sizeof(error);
    return ready == 1 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool MakeNonBlockingWithKeepAlive(int socket)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    const int on = 1;
    // Small packets leave as they are queued: the sender batches them itself.
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0;
}

} // namespace

int InitWinsock() { return 0; }

void CleanupWinsock() {}

TcpCommApp::TcpCommApp(RPCMGR* rpc, ThreadPool* processPool, ThreadPool* commPool, bool packetsAsTasks)
    : m_packetsAsTasks(packetsAsTasks), m_rpc(rpc), m_commPool(commPool), m_processPool(processPool)
{
    m_tick.Set(static_cast<int32_t>(platform::GetTickCount()));
    m_receiving = std::make_unique<ReceiveThread>(this);
    if (!m_commPool) {
        m_commPool = ThreadPool::CreatePool(kCommWorkers, kCommWorkers, kCommQueueLength, kPriorityAboveNormal);
        if (!m_commPool)
            JZR_THROW(excpMem, kHeapMemoryText);
        m_ownsCommPool = true;
    }
}

TcpCommApp::~TcpCommApp()
{
    if (m_ownsCommPool) {
        m_commPool->SetStopping();
        WakeLoop();
        m_commPool->DestroyPool();
    }
    m_sockets.Empty();
}

void TcpCommApp::WakeLoop() { m_wake.Signal(); }

uint32_t TcpCommApp::GetTick() const
{
    const auto tick = static_cast<uint32_t>(m_tick.Get());
    const uint32_t now = platform::GetTickCount();
    return static_cast<int32_t>(now - tick) > 0 ? now : tick;
}

bool TcpCommApp::OnConnect(DataSocket* /*datasock*/) { return true; }

void TcpCommApp::OnDisconnect(DataSocket* /*datasock*/, int32_t /*reason*/) {}

void TcpCommApp::OnSendQueueEmpty(DataSocket* /*datasock*/)
{
    m_wantsSendQueueEmpty.store(false, std::memory_order_relaxed);
}

bool TcpCommApp::OnSendBlock(DataSocket* /*datasock*/) { return false; }

void TcpCommApp::OnEncrypt(DataSocket* /*datasock*/, char* out, const char* in, uint32_t& length)
{
    std::memcpy(out, in, length);
}

void TcpCommApp::OnDecrypt(DataSocket* /*datasock*/, char* /*bytes*/, uint32_t& /*length*/) {}

void TcpCommApp::SetPktSize(uint32_t offset, uint8_t width, uint32_t maxPacketLength, int32_t sendQueueLimit)
{
    m_lengthOffset = offset;
    m_lengthWidth = width;
    m_maxPacketLength = maxPacketLength;
    m_sendQueueLimit = sendQueueLimit <= static_cast<int32_t>(kMinSendQueueLimit)
                           ? kMinSendQueueLimit
                           : static_cast<uint32_t>(sendQueueLimit);
    if (width != 1 && width != 2 && width != 4)
        JZR_THROW(excp, "包尺寸域得长度指定错误！");
}

WPacket TcpCommApp::GetWPacket()
{
    WPacket packet(this);
    packet.SetBuffer(PacketBufferHeap().Get(kPacketBlockSize));
    return packet;
}

void TcpCommApp::BeginWork(uint32_t recvTimeoutSec, uint32_t sleepMs)
{
    if (recvTimeoutSec >= 1 && recvTimeoutSec <= 9)
        recvTimeoutSec = 10;
    m_recvTimeoutMs = recvTimeoutSec * 1000;
    m_sleepMs = sleepMs;
    m_tick.Set(static_cast<int32_t>(platform::GetTickCount()));
    static std::once_flag prefilled;
    std::call_once(prefilled, [] { PacketBufferHeap().Prefill({100, 10}); });
    m_loopRunning.store(true, std::memory_order_release);
    m_commPool->AddTask(new RunTask(this));
}

DataSocket* TcpCommApp::Connect(const char* host, uint16_t port, PendingConnect* pending)
{
    if (m_closing.Get() != 0)
        return nullptr;
    m_connecting.Increment();
    struct Done {
        InterLockedLong& count;
        ~Done() { count.Decrement(); }
    } done{m_connecting};

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!ResolveHost(host, address.sin_addr))
        return nullptr;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    if (!MakeNonBlockingWithKeepAlive(socket) || !_ConnectAbortable(socket, address, pending)) {
        ::close(socket);
        return nullptr;
    }

    char peerIp[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, peerIp, sizeof(peerIp));
    DataSocket* datasock = DataSocketPool().Get();
    datasock->Attach(socket, peerIp, port, this);
    bool accepted = false;
    try {
        accepted = OnConnect(datasock);
    } catch (...) {
    }
    if (accepted && AddSocket(datasock))
        return datasock;
    datasock->Free();
    return nullptr;
}

// The socket is in the reach of an abort only from before the connect starts
// until it has ended, and never once this thread may close it.
bool TcpCommApp::_ConnectAbortable(int socket, const sockaddr_in& address, PendingConnect* pending)
{
    if (pending && !pending->_Register(socket))
        return false;
    bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // An abort that came before the connect started found no attempt to end.
    if (!connected && errno == EINPROGRESS && !(pending && pending->IsAborted()))
        connected = WaitForConnected(socket);
    const bool aborted = pending && pending->_Unregister();
    return connected && !aborted;
}

bool TcpCommApp::AddSocket(DataSocket* datasock)
{
    if (!datasock)
        return false;
    const auto now = static_cast<int32_t>(GetTick());
    datasock->m_lastRecvTick.Set(now);
    datasock->m_lastSendTick.Set(now);
    if (m_sockets.Add(datasock) == 0)
        return false;
    m_receiving->Wake();
    WakeLoop();
    return true;
}

bool TcpCommApp::RemoveSocket(DataSocket* datasock) { return datasock && m_sockets.Remove(datasock) != 0; }

void TcpCommApp::DisconnectSocket(DataSocket* datasock, uint32_t delayMs, int32_t reason)
{
    if (!datasock)
        return;
    datasock->m_closeReason.Set(reason);
    datasock->m_closeDelay.Set(static_cast<int32_t>(delayMs));
    // The tick goes last: it is what the select loop looks at.
    datasock->m_closeRequestTick.Set(static_cast<int32_t>(GetTick()));
    if (!IsLoopThread())
        WakeLoop();
}

int TcpCommApp::SendPacket(DataSocket* datasock, WPacket& packet)
{
    if (!datasock || datasock->IsClosing() || !packet.HasBuffer())
        return -1;
    datasock->GetSender() << packet;
    return 0;
}

int TcpCommApp::SendData(DataSocket* datasock, WPacket packet)
{
    return m_rpc ? m_rpc->Send(datasock, packet) : SendPacket(datasock, packet);
}

uint32_t TcpCommApp::GetRecvTime(DataSocket* datasock) const
{
    return datasock ? static_cast<uint32_t>(datasock->m_lastRecvTick.Get()) : 0xFFFFFFFFu;
}

// Polls `done` every millisecond for as long as it takes; one line on the
// transport log tells when it takes longer than `reportAfterMs`.
template <class Done>
void TcpCommApp::_WaitWithoutLimit(Done done, uint32_t reportAfterMs, const char* what)
{
    if (PollFor(done, reportAfterMs))
        return;
    LogLine(g_commLog) << LogBegin << "TcpCommApp::Disconnect: " << reportAfterMs << "毫秒后仍在等待" << what
                       << ",继续等待" << LogEnd;
    PollFor(done, 0xFFFFFFFFu);
}

void TcpCommApp::Disconnect(uint32_t waitMs)
{
    m_closing.Set(1);
    PollFor([this] { return m_connecting.Get() == 0; }, 0xFFFFFFFFu);
    {
        RunChain::ReadGuard walk(m_sockets);
        while (ChainNode* node = m_sockets.Next()) {
            auto* datasock = static_cast<DataSocket*>(node);
            ::shutdown(datasock->GetSocket(), SHUT_WR);
            DisconnectSocket(datasock, 0, kReasonAppDisconnect);
        }
    }
    // Only the run loop carries closes out: without it there is nothing to wait for.
    PollFor([this] { return GetSocketCount() == 0 || !IsLoopRunning(); }, waitMs);
    _WaitWithoutLimit([this] { return m_pendingCloses.Get() == 0; }, waitMs, "关闭任务结束");
    if (IsLoopRunning()) {
        m_stop.Set(1);
        WakeLoop();
        _WaitWithoutLimit([this] { return !IsLoopRunning(); }, kStopWaitMs, "运行循环结束");
    }
    // A task still under way may call a hook: the derived application must
    // outlive it.
    _WaitWithoutLimit([this] { return m_busyTasks.Get() == 0; }, waitMs, "任务结束");
}

} // namespace jzr
