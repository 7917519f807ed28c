// Over loopback against the test peer, side by side: this library's client,
// a plain blocking-socket client and a client on standalone Asio, all on the
// game's framing (2-byte length, RPC value, command). Round trips per second
// of 64-byte packets with one in flight, and one-way throughput of 1 KiB
// packets.
#include "jzr/DataSocket.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"
#include "tools/LoopbackPeer.h"

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using gixtools::LoopbackPeer;

// Runs the same two exchanges over three clients, each benchmark with its own LoopbackPeer. In the
// round-trip runs the peer echoes, and the next packet leaves only after the wait for the previous
// reply. In the throughput runs the peer counts, and a round of 2000 packets ends when
// WaitForBytes returns for the running byte total, so the time covers more than handing data to
// the socket. Connecting and building the raw packets happen before the timed loop, while the
// library client builds a new packet for each send.
constexpr uint32_t kSmall = 64;
constexpr uint32_t kLarge = 1024;
constexpr int kPacketsPerRound = 2000;

// Writes the header by hand, high byte first: length 1024 becomes 04 00 and 64 becomes 00 40, and
// the length counts the header itself. Bytes 2 to 5 hold the RPC value and 6 and 7 the command, so
// length must be at least 8.
std::vector<uint8_t> FramedPacket(uint32_t length)
{
    std::vector<uint8_t> bytes(length, 0x5A);
    bytes[0] = static_cast<uint8_t>(length >> 8);
    bytes[1] = static_cast<uint8_t>(length);
    bytes[2] = 0x80;
    bytes[3] = bytes[4] = bytes[5] = 0;
    bytes[6] = 0x01;
    bytes[7] = 0x02;
    return bytes;
}

class BenchApp : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    BenchApp() : TcpClientApp(this, nullptr, nullptr, true), RPCMGR(this) { SetPktSize(0, 2, 0x10000, 100); }
    // Disconnecting here, before the bases are destroyed, keeps the counter and the overrides
    // alive while the connection goes down.
    ~BenchApp() override { Disconnect(2000); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override { received.fetch_add(1, std::memory_order_release); }
    // Throughput runs wait for room instead of dropping the connection.
    bool OnSendBlock(jzr::DataSocket*) override { return true; }

    WPacket Make(uint32_t length)
    {
        WPacket packet = GetWPacket();
        packet.WriteCmd(0x0102);
        // Starts at 8 because length, RPC value and command take 2 + 4 + 2 bytes; a 64-byte packet
        // thus gets 56 filler bytes, as in FramedPacket.
        for (uint32_t i = 8; i < length; ++i)
            packet.WriteChar(0x5A);
        return packet;
    }

    std::atomic<uint64_t> received{0};
};

jzr::DataSocket* ConnectLikeTheGame(BenchApp& app, uint16_t port)
{
    jzr::DataSocket* datasock = app.Connect("127.0.0.1", port);
    datasock->SetSendBufSize(0x10000);
    datasock->SetRecvBufSize(0x10000);
    return datasock;
}

void BM_RoundTrip_Library(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kEcho);
    BenchApp app;
    app.BeginWork(0, 0);
    jzr::DataSocket* datasock = ConnectLikeTheGame(app, peer.Port());
    for (auto _ : state) {
        // Taken before sending, since the reply may be counted before SendData returns; a target
        // read afterwards could wait for a reply that never comes.
        const uint64_t target = app.received.load() + 1;
        app.SendData(datasock, app.Make(kSmall));
        while (app.received.load(std::memory_order_acquire) < target)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Throughput_Library(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kCount);
    BenchApp app;
    app.BeginWork(0, 0);
    jzr::DataSocket* datasock = ConnectLikeTheGame(app, peer.Port());
    uint64_t expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPacketsPerRound; ++i)
            app.SendData(datasock, app.Make(kLarge));
        // The target is a running total over the rounds: 2,048,000 bytes after the first,
        // 4,096,000 after the second.
        expected += uint64_t(kPacketsPerRound) * kLarge;
        peer.WaitForBytes(expected, 60000);
    }
    state.SetBytesProcessed(state.iterations() * kPacketsPerRound * kLarge);
}

// The caller owns the returned descriptor and closes it.
int ConnectBlocking(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    return s;
}

bool SendAll(int s, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // send may accept only part of the data, so the loop goes on from the first unsent byte.
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the process.
        const ssize_t sent = ::send(s, p, n, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        p += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

bool RecvAll(int s, uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(s, p, n, 0);
        // Zero means the peer closed the stream, so a partly filled buffer also gives false. If 40
        // of 64 bytes arrive first, the next pass asks for the other 24.
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

void BM_RoundTrip_Blocking(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kEcho);
    const int s = ConnectBlocking(peer.Port());
    const auto packet = FramedPacket(kSmall);
    std::vector<uint8_t> reply(kSmall);
    for (auto _ : state) {
        SendAll(s, packet.data(), packet.size());
        RecvAll(s, reply.data(), reply.size());
    }
    ::close(s);
    state.SetItemsProcessed(state.iterations());
}

void BM_Throughput_Blocking(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kCount);
    const int s = ConnectBlocking(peer.Port());
    const auto packet = FramedPacket(kLarge);
    uint64_t expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPacketsPerRound; ++i)
            SendAll(s, packet.data(), packet.size());
        expected += uint64_t(kPacketsPerRound) * kLarge;
        peer.WaitForBytes(expected, 60000);
    }
    ::close(s);
    state.SetBytesProcessed(state.iterations() * kPacketsPerRound * kLarge);
}

// An asynchronous Asio client driven by the benchmark thread.
class AsioClient {
public:
    explicit AsioClient(uint16_t port) : m_socket(m_io)
    {
        m_socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port));
    }

    void RoundTrip(const std::vector<uint8_t>& packet, std::vector<uint8_t>& reply)
    {
        asio::async_write(m_socket, asio::buffer(packet), [](const asio::error_code&, size_t) {});
        asio::async_read(m_socket, asio::buffer(reply), [](const asio::error_code&, size_t) {});
        // run returns once both operations have finished and leaves the context stopped; without
        // restart the next call would return at once. The buffers are only borrowed, which holds
        // because run ends before this method does.
        m_io.restart();
        m_io.run();
    }

    void SendMany(const std::vector<uint8_t>& packet, int count)
    {
        m_left = count;
        _WriteNext(packet);
        m_io.restart();
        m_io.run();
    }

private:
    void _WriteNext(const std::vector<uint8_t>& packet)
    {
        // With a count of 2, the tests see 2 and 1 and start writes, then see 0 and stop, which
        // leaves run without work.
        if (m_left-- <= 0)
            return;
        // The next write starts from the completion handler, so two writes never interleave on the
        // stream. The handler keeps a reference to packet, which SendMany's caller holds until run
        // returns; an error ends the chain early.
        asio::async_write(m_socket, asio::buffer(packet), [this, &packet](const asio::error_code& error, size_t) {
            if (!error)
                _WriteNext(packet);
        });
    }

    // Declared before m_socket, which is built on it and must be destroyed first.
    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
    int m_left = 0;
};

void BM_RoundTrip_Asio(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kEcho);
    AsioClient client(peer.Port());
    const auto packet = FramedPacket(kSmall);
    std::vector<uint8_t> reply(kSmall);
    for (auto _ : state)
        client.RoundTrip(packet, reply);
    state.SetItemsProcessed(state.iterations());
}

void BM_Throughput_Asio(benchmark::State& state)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kCount);
    AsioClient client(peer.Port());
    const auto packet = FramedPacket(kLarge);
    uint64_t expected = 0;
    for (auto _ : state) {
        client.SendMany(packet, kPacketsPerRound);
        expected += uint64_t(kPacketsPerRound) * kLarge;
        peer.WaitForBytes(expected, 60000);
    }
    state.SetBytesProcessed(state.iterations() * kPacketsPerRound * kLarge);
}

} // namespace

BENCHMARK(BM_RoundTrip_Library)->UseRealTime();
BENCHMARK(BM_RoundTrip_Blocking)->UseRealTime();
BENCHMARK(BM_RoundTrip_Asio)->UseRealTime();
BENCHMARK(BM_Throughput_Library)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Throughput_Blocking)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Throughput_Asio)->UseRealTime()->Unit(benchmark::kMillisecond);
