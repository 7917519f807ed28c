/*
 * Runs the peer on a serving thread that accepts a client, reads and frames its bytes, and closes
 * it before it accepts the next. The test's own thread calls the public methods, and a second
 * thread exists while a flood runs. m_lock guards the client's socket number, the replier and the
 * recorded packets, and m_changed wakes the waiting methods when a client or a packet comes or
 * goes; the mode, the counters and the stop flags are atomic. Only the serving thread closes the
 * client socket, and the others merely send on it or shut it down.
 */
#include "tools/LoopbackPeer.h"

#include "tools/AcceptClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gixtools {
namespace {

// The longest single wait in the serving loops, and so about how long they take to notice a stop
// or a new mode.
constexpr int kPollMs = 5;
constexpr size_t kReadSize = 256 * 1024;

// Reads the length with its highest byte first: 0x01 0x2C gives 300. Widths up to 4 fit the
// result.
uint32_t ReadLength(const uint8_t* p, uint8_t width)
{
    uint32_t value = 0;
    for (uint8_t i = 0; i < width; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Blocks until everything is sent, the connection fails or the peer stops;
// the socket's send time-out lets it look at the stop flag now and then.
bool SendAll(int socket, const uint8_t* bytes, size_t count, const std::atomic<bool>& stop)
{
    while (count > 0) {
        // A send may take only part of the bytes, so the loop goes on from where it ended.
        // MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would end
        // the process.
        const ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) && !stop)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

} // namespace

LoopbackPeer::LoopbackPeer() : LoopbackPeer(Framing{}) {}

// Port 0 lets the system choose, and getsockname reads the choice back. The thread starts last
// because it uses the listener at once.
LoopbackPeer::LoopbackPeer(Framing framing) : m_framing(framing)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listener, 4);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { _Serve(); });
}

LoopbackPeer::~LoopbackPeer()
{
    // The flood ends first, then the serving thread; the listener is closed only after the join,
    // since that thread polls it.
    StopFlood();
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void LoopbackPeer::SetMode(Mode mode) { m_mode = mode; }

// The replier runs with m_lock held, so it must not call Send, Received or another method that
// takes the lock.
void LoopbackPeer::SetReplier(Replier replier)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_replier = std::move(replier);
}

// The condition is tested under m_lock, and the result is its value at the end, so one that comes
// true right at the limit still counts.
template <class Pred>
bool LoopbackPeer::_WaitFor(Pred pred, int limitMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(limitMs), pred);
}

bool LoopbackPeer::WaitForClient(int limitMs)
{
    return _WaitFor([this] { return m_client >= 0; }, limitMs);
}

// The flag is false before the first client, becomes true when a connection ends for whatever
// reason, and is cleared by the next accept.
bool LoopbackPeer::WaitForClientGone(int limitMs)
{
    return _WaitFor([this] { return m_clientGone; }, limitMs);
}

// Packets are kept in record mode only and never removed, so the count covers the peer's whole
// life.
bool LoopbackPeer::WaitForPackets(size_t count, int limitMs)
{
    return _WaitFor([this, count] { return m_received.size() >= count; }, limitMs);
}

// Looks at the counter again and again because counting a packet does not signal m_changed in
// every mode.
bool LoopbackPeer::WaitForBytes(uint64_t bytes, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (m_bytes.load() < bytes) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

std::vector<Bytes> LoopbackPeer::Received()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
}

bool LoopbackPeer::Send(const Bytes& bytes)
{
    // The lock is held for the whole send, which keeps the serving thread from closing the socket
    // meanwhile.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_client >= 0 && SendAll(m_client, bytes.data(), bytes.size(), m_stop);
}

// The flood sends on a descriptor of its own, so the serving thread may
// close the connection's while the flood still runs.
bool LoopbackPeer::StartFlood(const Bytes& unit)
{
    // An earlier flood has to be joined first, as assigning over a running std::thread ends the
    // program.
    StopFlood();
    int socket;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        socket = m_client >= 0 ? ::dup(m_client) : -1;
    }
    if (socket < 0)
        return false;
    m_floodStop = false;
    // The unit is copied into the thread, so the caller's bytes may go away. SendAll watches
    // m_floodStop, which lets StopFlood end even a send that is stuck.
    m_flood = std::thread([this, socket, unit] {
        while (!m_floodStop && !m_stop && SendAll(socket, unit.data(), unit.size(), m_floodStop)) {
        }
        ::close(socket);
    });
    return true;
}

void LoopbackPeer::StopFlood()
{
    m_floodStop = true;
    if (m_flood.joinable())
        m_flood.join();
}

// Shuts the connection down from here; the serving thread closes the socket,
// so its number is never reused under a call still in progress.
void LoopbackPeer::CloseClient()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_client >= 0)
        ::shutdown(m_client, SHUT_RDWR);
}

void LoopbackPeer::ResetClient()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_client < 0)
        return;
    // Closed with a zero linger time, the socket sends a reset; the serving
    // thread closes it once its reading ends.
    const linger abort{1, 0};
    ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    ::shutdown(m_client, SHUT_RD);
}

void LoopbackPeer::_Serve()
{
    while (!m_stop) {
        const int client = AcceptClient(m_listener, kPollMs);
        if (client < 0)
            continue;
        // 50 ms: a send to a client that does not read returns this often, so that SendAll can
        // check its stop flag.
        const timeval sendWait{0, 50 * 1000};
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof(sendWait));
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_client = client;
            m_clientGone = false;
        }
        m_changed.notify_all();
        _ServeClient(client);
        {
            // The number is withdrawn and the socket closed under one lock, so no other method can
            // pick up a closed descriptor.
            std::lock_guard<std::mutex> hold(m_lock);
            m_client = -1;
            m_clientGone = true;
            ::close(client);
        }
        m_changed.notify_all();
    }
}

// Cuts the stream into packets whose length field counts the whole packet, header included. With a
// 2-byte field at offset 0, the bytes 00 05 a b c 00 04 give one packet of 5; the last two wait in
// pending until the other two have come.
void LoopbackPeer::_ServeClient(int client)
{
    const uint32_t lengthEnd = m_framing.offset + m_framing.width;
    Bytes pending;
    std::vector<uint8_t> chunk(kReadSize);
    while (!m_stop) {
        // Nothing is read here, so the end of the connection also goes unnoticed until the mode
        // changes.
        if (m_mode == Mode::kSilent) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const ssize_t received = ::recv(client, chunk.data(), chunk.size(), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return;
        pending.insert(pending.end(), chunk.begin(), chunk.begin() + received);

        size_t used = 0;
        while (pending.size() - used >= lengthEnd) {
            const uint32_t length = ReadLength(&pending[used + m_framing.offset], m_framing.width);
            if (length < lengthEnd)
                return; // not this framing: drop the connection
            if (pending.size() - used < length)
                break;
            _OnPacket(client, &pending[used], length);
            used += length;
        }
        // Echoes all complete packets of this read in one send and leaves the unfinished rest for
        // later.
        if (m_mode == Mode::kEcho && used > 0 && !SendAll(client, pending.data(), used, m_stop))
            return;
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
}

// Both counters rise in every mode that reads. Waiting tests are woken before the reply goes out,
// so a recorded packet does not mean that its reply was sent. The reply is sent without the lock,
// so a slow client does not hold up the other methods.
void LoopbackPeer::_OnPacket(int client, const uint8_t* packet, uint32_t length)
{
    ++m_packets;
    m_bytes += length;
    if (m_mode != Mode::kRecord)
        return;
    Bytes bytes(packet, packet + length);
    Bytes reply;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_replier)
            reply = m_replier(bytes);
        m_received.push_back(std::move(bytes));
    }
    m_changed.notify_all();
    if (!reply.empty())
        SendAll(client, reply.data(), reply.size(), m_stop);
}

} // namespace gixtools
