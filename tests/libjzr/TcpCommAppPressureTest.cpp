// The application under pressure: a peer that floods it, a peer that stops
// reading, hooks that take their time, memory that runs out. Whatever the
// peer does, the select loop keeps carrying out closes and keep-alives, and
// the application may go at any moment without a hook running afterwards.
#include "jzr/Buffers.h"
#include "jzr/DataSocket.h"
#include "jzr/ThreadPool.h"

#include "RecordingApp.h"
#include "support/WaitFor.h"
#include "platform/Tick.h"
#include "tools/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>

using gixtools::LoopbackPeer;
using jzrtest::Bytes;
using jzrtest::RecordingApp;
using jzrtest::Session;
using jzrtest::ShutDownFirst;
using testsupport::WaitFor;

namespace {

using namespace std::chrono_literals;

// Eight-byte packets back to back: cutting and handing them on costs the
// receiver far more than sending them costs the peer, so the socket stays full.
Bytes FloodUnit()
{
    Bytes unit;
    const Bytes packet = jzrtest::GamePacket(0, 1);
    while (unit.size() < 64 * 1024)
        unit.insert(unit.end(), packet.begin(), packet.end());
    return unit;
}

// Counts packets instead of keeping them, for floods.
class CountingApp : public RecordingApp {
public:
    CountingApp() { SetPktSize(0, 2, 4096, 100); }
    void OnProcessData(jzr::DataSocket*, RPacket&) override { ++packets; }
    std::atomic<uint64_t> packets{0};
};

// Floods the connection after giving it a receive buffer far smaller than
// what the system holds for the socket: every read fills the buffer.
bool StartFlood(LoopbackPeer& peer, jzr::DataSocket* datasock)
{
    datasock->SetRecvBufSize(4096);
    const int systemBuffer = 1 << 20;
    ::setsockopt(datasock->GetSocket(), SOL_SOCKET, SO_RCVBUF, &systemBuffer, sizeof(systemBuffer));
    return peer.StartFlood(FloodUnit());
}

// A door the hooks wait at until the test opens it (or a long limit passes,
// so that a failing test still ends).
class Gate {
public:
    void Wait()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait_for(hold, 20s, [this] { return m_open; });
    }
    bool WaitForArrival()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, 5s, [this] { return m_arrived; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

// Opens the gate when the test ends, before the application goes.
struct OpenAtEnd {
    ~OpenAtEnd() { gate.Open(); }
    Gate& gate;
};

enum class Hook { kDecrypt, kPacket, kCall };

// One hook waits at the gate for the first packet that reaches it.
class SlowHookApp : public RecordingApp {
public:
    void OnDecrypt(jzr::DataSocket* datasock, char* bytes, uint32_t& length) override
    {
        _MaybeWait(Hook::kDecrypt);
        RecordingApp::OnDecrypt(datasock, bytes, length);
    }
    void OnProcessData(jzr::DataSocket* datasock, RPacket& packet) override
    {
        _MaybeWait(Hook::kPacket);
        RecordingApp::OnProcessData(datasock, packet);
    }
    WPacket OnCallRequest(jzr::DataSocket* datasock, RPacket& packet) override
    {
        _MaybeWait(Hook::kCall);
        return RecordingApp::OnCallRequest(datasock, packet);
    }

    Hook slow = Hook::kPacket;
    Gate gate;

private:
    void _MaybeWait(Hook hook)
    {
        if (hook == slow)
            gate.Wait();
    }
};

// Answers every packet with a large reply and waits whenever its send queue
// is full.
class ReplyingApp : public RecordingApp {
public:
    static constexpr uint16_t kReplyBody = 60000;
    static constexpr uint32_t kReplyLength = 8 + 2 + kReplyBody;

    void OnProcessData(jzr::DataSocket* datasock, RPacket& packet) override
    {
        RecordingApp::OnProcessData(datasock, packet);
        static const Bytes body(kReplyBody, 0x77);
        WPacket reply = GetWPacket();
        reply.WriteCmd(2);
        reply.WriteSequence(body.data(), kReplyBody);
        SendData(datasock, reply);
    }
    bool OnSendBlock(jzr::DataSocket*) override
    {
        ++blocks;
        return true;
    }

    std::atomic<int> blocks{0};
};

constexpr int kRequests = 400;

// The application answers the peer's requests until its queue is full and
// the peer reads nothing.
template <class Check>
void WithRepliesWaitingForRoom(uint32_t recvTimeoutSec, Check check)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kSilent);
    std::unique_ptr<ReplyingApp> app = std::make_unique<ShutDownFirst<ReplyingApp>>();
    // Ten chunks and a small socket buffer: the queue fills after a few replies.
    app->SetPktSize(0, 2, 0x10000, 10);
    app->BeginWork(recvTimeoutSec, 0);
    jzr::DataSocket* datasock = app->Connect("127.0.0.1", peer.Port());
    ASSERT_NE(datasock, nullptr);
    datasock->SetSendBufSize(4096);
    ASSERT_TRUE(peer.WaitForClient());
    for (int i = 0; i < kRequests; ++i)
        ASSERT_TRUE(peer.Send(jzrtest::GamePacket(0, 1)));
    ASSERT_TRUE(WaitFor([&] { return app->blocks.load() > 0; }, 20s));
    check(peer, app, datasock);
}

} // namespace

// A loop that read on while each read filled its buffer took seconds here.
constexpr int kPromptMs = 1000;

TEST(TcpCommApp, CloseIsCarriedOutPromptlyWhileThePeerKeepsSending)
{
    Session<CountingApp> s;
    ASSERT_TRUE(StartFlood(s.peer, s.datasock));
    ASSERT_TRUE(WaitFor([&] { return s.app.packets.load() > 10000; }));
    s.app.DisconnectSocket(s.datasock, 0, 4321);
    ASSERT_TRUE(s.app.WaitForReasons(1, kPromptMs));
    EXPECT_EQ(s.app.Reasons()[0], 4321);
    EXPECT_TRUE(s.peer.WaitForClientGone());
}

TEST(TcpCommApp, KeepAliveGoesOutPromptlyWhileThePeerKeepsSending)
{
    platform::ScopedManualTick tick(1000);
    Session<CountingApp> s(10);
    ASSERT_TRUE(StartFlood(s.peer, s.datasock));
    ASSERT_TRUE(WaitFor([&] { return s.app.packets.load() > 10000; }));
    tick.Advance(2001);
    ASSERT_TRUE(s.peer.WaitForPackets(1, kPromptMs));
    EXPECT_EQ(s.peer.Received()[0], (Bytes{0x00, 0x02}));
}

TEST(TcpCommApp, TheApplicationMayGoWhileThePeerKeepsSending)
{
    LoopbackPeer peer;
    std::unique_ptr<CountingApp> app = std::make_unique<ShutDownFirst<CountingApp>>();
    app->BeginWork(0, 0);
    jzr::DataSocket* datasock = app->Connect("127.0.0.1", peer.Port());
    ASSERT_NE(datasock, nullptr);
    ASSERT_TRUE(peer.WaitForClient());
    ASSERT_TRUE(StartFlood(peer, datasock));
    ASSERT_TRUE(WaitFor([&] { return app->packets.load() > 10000; }));
    app.reset(); // a hook called from here on would touch freed memory
    EXPECT_TRUE(peer.WaitForClientGone());
}

// The packet hooks and the answers to calls run on the receive task, apart
// from the loop, which carries on while they take their time.
TEST(TcpCommApp, SlowHooksDoNotHoldUpTheLoop)
{
    const struct { const char* what; Hook hook; uint32_t rpc; } kCases[] = {
        {"decryption", Hook::kDecrypt, 0x80000000},
        {"packet handler", Hook::kPacket, 0x80000000},
        {"answer to a call", Hook::kCall, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        platform::ScopedManualTick tick(1000);
        Session<SlowHookApp> s(10);
        OpenAtEnd open{s.app.gate};
        s.app.slow = c.hook;
        s.peer.Send(jzrtest::GamePacket(c.rpc, 1));
        ASSERT_TRUE(s.app.gate.WaitForArrival());
        tick.Advance(2001);
        ASSERT_TRUE(s.peer.WaitForPackets(1));
        EXPECT_EQ(s.peer.Received()[0], (Bytes{0x00, 0x02}));
    }
}

TEST(TcpCommApp, OnSendQueueEmptyRunsOnceAfterTheQueueDrainsButNotInSendData)
{
    class DrainApp : public RecordingApp {
    public:
        void OnSendQueueEmpty(jzr::DataSocket*) override
        {
            std::lock_guard<std::mutex> hold(lock);
            thread = std::this_thread::get_id();
            ++reports;
        }
        std::mutex lock;
        std::thread::id thread;
        std::atomic<int> reports{0};
    };
    Session<DrainApp> s; // no keep-alives
    ASSERT_EQ(s.app.SendData(s.datasock, s.app.Make(0x0102, {1})), 0);
    ASSERT_TRUE(WaitFor([&] { return s.app.reports.load() == 1; }));
    EXPECT_TRUE(s.peer.WaitForPackets(1));
    {
        std::lock_guard<std::mutex> hold(s.app.lock);
        EXPECT_NE(s.app.thread, std::this_thread::get_id());
    }
    EXPECT_FALSE(WaitFor([&] { return s.app.reports.load() > 1; }, 50ms));
}

TEST(TcpCommApp, RepliesWaitingForRoomAllArriveOnceThePeerReads)
{
    WithRepliesWaitingForRoom(0, [](LoopbackPeer& peer, std::unique_ptr<ReplyingApp>& app, jzr::DataSocket*) {
        peer.SetMode(LoopbackPeer::Mode::kCount);
        EXPECT_TRUE(peer.WaitForBytes(uint64_t(kRequests) * ReplyingApp::kReplyLength, 60000));
        EXPECT_EQ(peer.CountPackets(), uint64_t(kRequests));
        EXPECT_EQ(app->Packets().size(), size_t(kRequests));
        EXPECT_TRUE(app->Reasons().empty());
    });
}

// The writer waiting for room holds the connection's writers' lock.
TEST(TcpCommApp, AKeepAliveDueWhileRepliesWaitForRoomDoesNotHoldUpTheLoop)
{
    platform::ScopedManualTick tick(1000);
    WithRepliesWaitingForRoom(10, [&](LoopbackPeer&, std::unique_ptr<ReplyingApp>& app, jzr::DataSocket* datasock) {
        tick.Advance(2001);
        app->DisconnectSocket(datasock, 0, 99);
        ASSERT_TRUE(app->WaitForReasons(1, kPromptMs));
        EXPECT_EQ(app->Reasons()[0], 99);
    });
}

TEST(TcpCommApp, TheApplicationMayGoWhileRepliesWaitForRoom)
{
    WithRepliesWaitingForRoom(0, [](LoopbackPeer& peer, std::unique_ptr<ReplyingApp>& app, jzr::DataSocket*) {
        app.reset(); // a hook called from here on would touch freed memory
        peer.SetMode(LoopbackPeer::Mode::kCount);
        EXPECT_TRUE(peer.WaitForClientGone());
    });
}

TEST(TcpCommApp, AFailedReceiveBufferClosesThatConnectionAndTheLoopGoesOn)
{
    LoopbackPeer starvedPeer;
    LoopbackPeer healthyPeer;
    RecordingApp app;
    app.BeginWork(0, 0);
    jzr::DataSocket* starved = app.Connect("127.0.0.1", starvedPeer.Port());
    ASSERT_NE(starved, nullptr);
    ASSERT_TRUE(starvedPeer.WaitForClient());
    // A receive buffer the packet-buffer pool does not make.
    starved->SetRecvBufSize(uint32_t(jzr::kLargestPacketBuffer + jzr::kPacketBlockSize));
    starvedPeer.Send(jzrtest::GamePacket(0, 1));
    ASSERT_TRUE(app.WaitForReasons(1));
    EXPECT_EQ(app.Reasons()[0], jzr::kReasonNoMemory);

    jzr::DataSocket* healthy = app.Connect("127.0.0.1", healthyPeer.Port());
    ASSERT_NE(healthy, nullptr);
    ASSERT_TRUE(healthyPeer.WaitForClient());
    healthyPeer.Send(jzrtest::GamePacket(0, 2));
    EXPECT_TRUE(app.WaitForPackets(1));
    EXPECT_EQ(app.SendData(healthy, app.Make(3)), 0);
    EXPECT_TRUE(healthyPeer.WaitForPackets(1));
}

TEST(TcpCommApp, DisconnectAfterTheLoopHasEndedReturnsAtOnce)
{
    jzr::ThreadPool* pool = jzr::ThreadPool::CreatePool(3, 3, 128, 1);
    ASSERT_NE(pool, nullptr);
    {
        LoopbackPeer peer;
        RecordingApp app(pool);
        app.BeginWork(0, 0);
        ASSERT_NE(app.Connect("127.0.0.1", peer.Port()), nullptr);
        ASSERT_TRUE(peer.WaitForClient());
        pool->SetStopping(); // the loop ends with its pool
        ASSERT_TRUE(WaitFor([&] { return !app.IsLoopRunning(); }));

        std::atomic<bool> returned{false};
        std::thread disconnecting([&] {
            app.Disconnect(20000);
            returned = true;
        });
        EXPECT_TRUE(WaitFor([&] { return returned.load(); }, 10s));
        disconnecting.join();
    }
    pool->DestroyPool();
}
