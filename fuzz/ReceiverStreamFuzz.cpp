// The receiver meets a hostile stream, split and coalesced at random: the
// first input bytes choose the framing (with or without an RPC value), the
// decryption hook's key and how much it shortens each body, and the sizes
// of the pieces in which the rest arrives on a socket. The packets handed to
// the application must be exactly those that the stream's own framing cuts
// out, in order, and a length field that cannot be a packet must close the
// connection with the framing reason. Runs without the select loop: the
// harness does what the loop would do around each receive.
#include "jzr/DataSocket.h"
#include "jzr/Receiver.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kMaxPacketLength = 4096;
constexpr uint32_t kLengthEnd = 2;
constexpr uint32_t kRpcPlain = 0x80000000u;

// Keeps what its hooks see; the decryption XORs the body and drops the
// chosen number of bytes from its end.
template <class Base>
class FuzzApp : public Base {
public:
    using Base::Base;
    void OnProcessData(jzr::DataSocket*, RPacket& packet) override
    {
        const auto* p = reinterpret_cast<const uint8_t*>(packet.GetPacketAddr());
        handed.emplace_back(p, p + packet.GetPacketLength());
    }
    void OnDecrypt(jzr::DataSocket*, char* bytes, uint32_t& length) override
    {
        for (uint32_t i = 0; i < length; ++i)
            bytes[i] ^= key;
        length -= std::min(length, shrink);
    }

    std::vector<Bytes> handed;
    char key = 0;
    uint32_t shrink = 0;
};

class PlainBase : public jzr::TcpClientApp {
public:
    PlainBase() : TcpClientApp(nullptr, nullptr, nullptr, false) { SetPktSize(0, 2, kMaxPacketLength, 100); }
};

class GameBase : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    GameBase() : TcpClientApp(this, nullptr, nullptr, false), RPCMGR(this) { SetPktSize(0, 2, kMaxPacketLength, 100); }
};

// What the framing cuts out of the whole stream: the packets the
// application must see, and whether a bad length ends the stream.
struct Expected {
    std::vector<Bytes> handed;
    bool framingError = false;
};

Expected CutReference(const Bytes& stream, bool rpc, char key, uint32_t shrink)
{
    Expected expected;
    const uint32_t head = kLengthEnd + (rpc ? 4 : 0);
    size_t at = 0;
    while (stream.size() - at >= kLengthEnd) {
        const uint32_t length = uint32_t(stream[at]) << 8 | stream[at + 1];
        if (length > kMaxPacketLength || length < kLengthEnd || (length > kLengthEnd && length < head + 2)) {
            expected.framingError = true;
            break;
        }
        if (stream.size() - at < length)
            break;
        if (length > kLengthEnd) {
            Bytes packet(stream.begin() + at, stream.begin() + at + length);
            const uint32_t value = rpc ? jzr::ReadBigEndian(&packet[2], 4) : 0;
            if (value == 0 || value == kRpcPlain) {
                for (uint32_t i = head; i < length; ++i)
                    packet[i] ^= static_cast<uint8_t>(key);
                packet.resize(length - std::min(length - head, shrink));
                expected.handed.push_back(std::move(packet));
            }
        }
        at += length;
    }
    return expected;
}

// Stops the run with what went wrong, so a finding says which check fired.
[[noreturn]] void Fail(const char* what, long value)
{
    std::fprintf(stderr, "receiver stream: %s (%ld)\n", what, value);
    __builtin_trap();
}

// What the select loop does once a close has been requested.
void CloseIfRequested(jzr::DataSocket* datasock)
{
    if (datasock->GetCloseReason() != 0) {
        datasock->m_dispatchFlag.Set(0);
        datasock->m_closing.Set(1);
    }
}

void ReceiveOnce(jzr::DataSocket* datasock)
{
    if (!datasock->ClaimReceive())
        Fail("the receive could not be claimed", 0);
    datasock->GetReceiver().Process();
    datasock->GetReceiver().Finish();
    CloseIfRequested(datasock);
}

// The loop receives again as long as an open socket stays readable: one
// receive may leave bytes, or the end of the stream, for the next.
void ReceiveWhileReadable(jzr::DataSocket* datasock)
{
    pollfd readable{datasock->GetSocket(), POLLIN, 0};
    do {
        ReceiveOnce(datasock);
    } while (!datasock->IsClosing() && ::poll(&readable, 1, 0) > 0);
}

template <class App>
void Run(App& app, const uint8_t* data, size_t size, uint32_t seed)
{
    app.handed.clear();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    jzr::DataSocket* datasock = jzr::DataSocketPool().Get();
    datasock->Attach(ends[0], "127.0.0.1", 1, &app);

    for (size_t at = 0; at < size;) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 16;
        const size_t piece = std::min<size_t>(size - at, 1 + r % ((r & 1) ? 7 : 700));
        const ssize_t sent = ::send(ends[1], data + at, piece, MSG_NOSIGNAL);
        if (sent != static_cast<ssize_t>(piece))
            Fail(sent < 0 ? "send failed, errno" : "short send, bytes", sent < 0 ? errno : sent);
        at += piece;
        ReceiveWhileReadable(datasock);
    }
    ::close(ends[1]);
    ReceiveWhileReadable(datasock);

    const Expected expected =
        CutReference(Bytes(data, data + size), app.GetRpc() != nullptr, app.key, app.shrink);
    if (app.handed != expected.handed)
        Fail("packets handed differ from the reference; close reason", datasock->GetCloseReason());
    const int32_t reason = datasock->GetCloseReason();
    if (expected.framingError ? reason != jzr::kReasonFraming : reason != jzr::kReasonPeerClosed)
        Fail(expected.framingError ? "no framing close; reason" : "no peer-closed close; reason", reason);
    datasock->Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp<PlainBase> plain;
    static FuzzApp<GameBase> game;
    if (size < 3)
        return 0;
    const uint8_t flags = data[0];
    auto setUp = [&](auto& app) {
        app.key = static_cast<char>(data[1]);
        app.shrink = (flags >> 1) & 3;
        Run(app, data + 3, size - 3, data[2]);
    };
    if (flags & 1)
        setUp(game);
    else
        setUp(plain);
    return 0;
}
