#pragma once
// Small helpers shared by the transport tests: applications with the game's
// framing, readers over given bytes, and connected loopback sockets.
#include "jzr/Buffers.h"
#include "jzr/Packet.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace jzrtest {

using Bytes = std::vector<uint8_t>;

// An application without RPC: 2-byte length, no RPC value (header 2 bytes).
class PlainApp : public jzr::TcpClientApp {
public:
    PlainApp() : TcpClientApp(nullptr, nullptr, nullptr, true) { SetPktSize(0, 2, 0x10000, 100); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override {}
};

// The game client's framing: 2-byte length and an RPC value (header 6 bytes).
class GameApp : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    GameApp() : TcpClientApp(this, nullptr, nullptr, true), RPCMGR(this) { SetPktSize(0, 2, 0x10000, 100); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override {}
};

// The packet's bytes as the sender would put them on the wire.
inline Bytes WireBytes(WPacket& packet)
{
    packet.WriteLength();
    const auto* p = reinterpret_cast<const uint8_t*>(packet.GetPacketAddr());
    return Bytes(p, p + packet.GetPacketLength());
}

// A reader over exactly these bytes (a buffer of their size, so any read past
// them shows under the address sanitizer), its length read from its field.
class ExactReader {
public:
    ExactReader(jzr::TcpCommApp& app, const Bytes& bytes) : m_heap(1), packet(&app)
    {
        if (bytes.empty())
            return;
        jzr::rbuf* buffer = m_heap.Get(bytes.size());
        std::memcpy(buffer->GetBytes(), bytes.data(), bytes.size());
        packet.SetBuffer(buffer);
        packet.ReadLength();
    }

private:
    jzr::PreAllocHeap<jzr::rbuf> m_heap;

public:
    RPacket packet;
};

// A reader over these bytes in a pooled packet buffer, which may outlive the
// caller (a reply kept by a waiting call).
inline RPacket ReaderOf(jzr::TcpCommApp& app, const Bytes& bytes)
{
    RPacket packet(&app);
    jzr::rbuf* buffer = jzr::PacketBufferHeap().Get(bytes.size());
    std::memcpy(buffer->GetBytes(), bytes.data(), bytes.size());
    packet.SetBuffer(buffer);
    packet.ReadLength();
    return packet;
}

// A socket listening on 127.0.0.1 with a free port, which it returns in `address`.
inline int ListenOnLoopback(int backlog, sockaddr_in& address)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener, backlog);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    return listener;
}

// A port on 127.0.0.1 that nothing listens on.
inline uint16_t ClosedPort()
{
    sockaddr_in address;
    ::close(ListenOnLoopback(1, address));
    return ntohs(address.sin_port);
}

// Two connected TCP sockets on 127.0.0.1: `client` as the library's end,
// `peer` as the far end the test reads and writes.
struct LoopbackPair {
    LoopbackPair()
    {
        sockaddr_in address;
        const int listener = ListenOnLoopback(1, address);
        port = ntohs(address.sin_port);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    ~LoopbackPair()
    {
        if (peer >= 0)
            ::close(peer);
    }

    // Reads `count` bytes from the peer end within the time limit.
    Bytes ReadFromPeer(size_t count, int limitMs = 5000)
    {
        Bytes bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{peer, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            uint8_t chunk[4096];
            const ssize_t n = ::recv(peer, chunk, std::min(sizeof(chunk), count - bytes.size()), 0);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    int client = -1;
    int peer = -1;
    uint16_t port = 0;
};

} // namespace jzrtest
