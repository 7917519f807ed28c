/*
 * Ties one TCP connection to a pooled object that can serve again for a later one. Attach binds an
 * open socket and its application, records addresses and buffer sizes, and then attaches the
 * receiver and sender, which the constructor made; Close releases the socket and the call table,
 * and Reset returns counters and flags to their starting values. Sending and receiving are claimed
 * separately, and a successful claim also counts a running task on the application, so Attach must
 * come before any claim.
 */
#include "jzr/DataSocket.h"

#include "jzr/Buffers.h"
#include "jzr/Receiver.h"
#include "jzr/RpcMgr.h"
#include "jzr/Sender.h"
#include "jzr/TcpCommApp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

namespace jzr {
namespace {

constexpr uint32_t kMinSocketBuffer = 4096;

// A failed query gives 0, so a recorded size of 0 means that the size is unknown.
uint32_t ReadBufferSize(int socket, int option)
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(socket, SOL_SOCKET, option, &value, &length) != 0 || value < 0)
        return 0;
    return static_cast<uint32_t>(value);
}

// Rounds up to whole packet blocks, in 64 bits so that adding block - 1 cannot wrap. A request of
// 0 becomes 4096, and 0xFFFFFFFF becomes 0x7FFFFC00, which still fits the signed int that
// setsockopt takes.
uint32_t RoundedBufferSize(uint32_t bytes)
{
    const uint64_t block = kPacketBlockSize;
    const uint64_t rounded = (uint64_t(bytes) + block - 1) / block * block;
    return rounded <= kMinSocketBuffer ? kMinSocketBuffer : static_cast<uint32_t>(std::min<uint64_t>(rounded, 0x7FFFFC00));
}

// Keeps the rounded size even when the system refuses it.
int SetBufferSize(int socket, int option, uint32_t bytes, std::atomic<uint32_t>& kept)
{
    const uint32_t size = RoundedBufferSize(bytes);
    kept.store(size, std::memory_order_relaxed);
    const int value = static_cast<int>(size);
    return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof(value));
}

} // namespace

PreAllocHolder<DataSocket>& DataSocketPool()
{
    static PreAllocHolder<DataSocket> pool(1, 100);
    return pool;
}

DataSocket::DataSocket(size_t size)
    : PreAllocStru(size), m_sender(std::make_unique<Sender>(this)), m_receiver(std::make_unique<Receiver>(this))
{
}

DataSocket::~DataSocket() = default;

void DataSocket::Attach(int socket, const char* peerIp, uint16_t peerPort, TcpCommApp* app)
{
    m_socket = socket;
    m_app = app;
    if (app->GetRpc()) {
        // A second try when the first allocation fails; without a table the
        // connection simply runs without calls.
        RpcCallTable* table = new (std::nothrow) RpcCallTable;
        if (!table)
            table = new (std::nothrow) RpcCallTable;
        // The table is allocated before the lock is taken, so the lock covers only the pointer
        // swap.
        MutexGuard hold(m_callTableLock);
        m_callTable.reset(table);
    }
    m_peerPort = peerPort;
    std::strncpy(m_peerIp, peerIp ? peerIp : "", sizeof(m_peerIp) - 1);
    m_sendBufSize.store(ReadBufferSize(socket, SO_SNDBUF), std::memory_order_relaxed);
    m_recvBufSize.store(ReadBufferSize(socket, SO_RCVBUF), std::memory_order_relaxed);

    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        ::inet_ntop(AF_INET, &local.sin_addr, m_localIp, sizeof(m_localIp));
        m_localPort = ntohs(local.sin_port);
    }
    m_receiver->Attach();
    m_sender->Attach();
}

// The flag is claimed first, so a caller that loses leaves the task count alone. Each success
// needs one matching TaskEnded, or the application's Disconnect keeps waiting.
bool DataSocket::ClaimSend()
{
    if (!m_sendFlag.Claim())
        return false;
    m_app->TaskStarted();
    return true;
}

bool DataSocket::ClaimReceive()
{
    if (!m_recvFlag.Claim())
        return false;
    m_app->TaskStarted();
    return true;
}

int DataSocket::SetSendBufSize(uint32_t bytes) { return SetBufferSize(m_socket, SO_SNDBUF, bytes, m_sendBufSize); }

int DataSocket::SetRecvBufSize(uint32_t bytes) { return SetBufferSize(m_socket, SO_RCVBUF, bytes, m_recvBufSize); }

void DataSocket::Reset()
{
    ChainNode::ClearLinks();
    for (int i = 0; i < kCounters; ++i) {
        m_sinceRate[i].Set(0);
        m_totals[i] = 0;
        m_rates[i] = 0;
    }
    m_sendFlag.Set(0);
    m_recvFlag.Set(0);
    m_sendDoneQueued.Set(0);
    m_sendDoneTasks.Set(0);
    m_closeRequestTick.Set(0);
    m_closeDelay.Set(0);
    m_closing.Set(0);
    m_closeReason.Set(0);
    m_dispatchFlag.Set(1);
    m_sender->Reset();
    m_receiver->Reset();
}

void DataSocket::Close()
{
    m_receiver->Close();
    m_sender->Close();
    // The -1 keeps a second Close from closing a descriptor number that the system may have given
    // to another socket since.
    if (m_socket != -1) {
        ::close(m_socket);
        m_socket = -1;
    }
    {
        MutexGuard hold(m_callTableLock);
        m_callTable.reset();
    }
    ChainNode::Leave();
}

} // namespace jzr
