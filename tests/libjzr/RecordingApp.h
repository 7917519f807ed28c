#pragma once
// A client application with the game's framing that records what its hooks
// see, for the tests that run it against the loopback peer.
#include "jzr/DataSocket.h"
#include "jzr/PKQueue.h"
#include "jzr/RpcMgr.h"
#include "jzr/TcpCommApp.h"

#include "support/WaitFor.h"
#include "tools/LoopbackPeer.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace jzrtest {

using gixtools::Bytes;

class RecordingApp : public jzr::TcpClientApp, public jzr::RPCMGR {
public:
    enum class Refusal { kNone, kFalse, kThrow };

    explicit RecordingApp(jzr::ThreadPool* commPool = nullptr)
        : TcpClientApp(this, nullptr, commPool, true), RPCMGR(this)
    {
        SetPktSize(0, 2, 0x10000, 100);
    }
    // The hooks must not run once this object is half destroyed.
    ~RecordingApp() override { Disconnect(2000); }

    bool OnConnect(jzr::DataSocket*) override
    {
        ++connects;
        if (refusal == Refusal::kThrow)
            throw std::runtime_error("refused");
        return refusal == Refusal::kNone;
    }
    void OnDisconnect(jzr::DataSocket*, int32_t reason) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reasons.push_back(reason);
    }
    void OnProcessData(jzr::DataSocket*, RPacket& packet) override
    {
        const auto* p = reinterpret_cast<const uint8_t*>(packet.GetPacketAddr());
        std::lock_guard<std::mutex> hold(m_lock);
        m_packets.emplace_back(p, p + packet.GetPacketLength());
    }
    // With a key, the body of every packet is XORed both ways.
    void OnEncrypt(jzr::DataSocket* datasock, char* out, const char* in, uint32_t& length) override
    {
        TcpClientApp::OnEncrypt(datasock, out, in, length);
        for (uint32_t i = 0; i < length; ++i)
            out[i] ^= key;
        length += grow;
    }
    void OnDecrypt(jzr::DataSocket*, char* bytes, uint32_t& length) override
    {
        if (throwInDecrypt)
            throw std::runtime_error("decrypt");
        for (uint32_t i = 0; i < length; ++i)
            bytes[i] ^= key;
    }

    std::vector<int32_t> Reasons()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_reasons;
    }
    std::vector<Bytes> Packets()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_packets;
    }
    bool WaitForReasons(size_t count, int limitMs = 5000)
    {
        return testsupport::WaitFor([&] { return Reasons().size() >= count; }, std::chrono::milliseconds(limitMs));
    }
    bool WaitForPackets(size_t count, int limitMs = 5000)
    {
        return testsupport::WaitFor([&] { return Packets().size() >= count; }, std::chrono::milliseconds(limitMs));
    }

    // A writer of a plain packet with this command and payload.
    WPacket Make(uint16_t cmd, const Bytes& payload = {})
    {
        WPacket packet = GetWPacket();
        packet.WriteCmd(cmd);
        for (uint8_t b : payload)
            packet.WriteChar(b);
        return packet;
    }

    std::atomic<int> connects{0};
    Refusal refusal = Refusal::kNone;
    char key = 0;
    uint32_t grow = 0;
    std::atomic<bool> throwInDecrypt{false};

private:
    std::mutex m_lock;
    std::vector<int32_t> m_reasons;
    std::vector<Bytes> m_packets;
};

// The most derived class shuts the application down first, as the game's
// network interface does: hooks of a derived test application then never
// run while it is being destroyed.
template <class App>
class ShutDownFirst final : public App {
public:
    using App::App;
    ~ShutDownFirst() override { this->Disconnect(2000); }
};

// A recording application, or one derived from it, with its run loop
// started and connected to a peer.
template <class App = RecordingApp>
struct Session {
    explicit Session(uint32_t recvTimeoutSec = 0)
    {
        app.BeginWork(recvTimeoutSec, 0);
        datasock = app.Connect("127.0.0.1", peer.Port());
        peer.WaitForClient();
    }
    gixtools::LoopbackPeer peer;
    ShutDownFirst<App> app;
    jzr::DataSocket* datasock = nullptr;
};

// A plain packet of the game's framing as the peer sends it.
inline Bytes GamePacket(uint32_t rpc, uint16_t cmd, const Bytes& payload = {})
{
    Bytes bytes(8 + payload.size());
    jzr::WriteBigEndian(&bytes[0], static_cast<uint32_t>(bytes.size()), 2);
    jzr::WriteBigEndian(&bytes[2], rpc, 4);
    jzr::WriteBigEndian(&bytes[6], cmd, 2);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

} // namespace jzrtest
