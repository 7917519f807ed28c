/*
 * Drives a RecordingApp over loopback TCP and checks what its hooks recorded against the bytes,
 * reasons and counts seen from outside. A Session or a LoopbackPeer supplies the far end; the
 * app's own threads send and receive, so results are polled with a deadline, and a short wait that
 * must fail shows that nothing happened. Time limits run on a manual tick installed before the app
 * starts, while two tests measure real time. Descriptor and sleep counts read from /proc show
 * leaked sockets and busy loops.
 */
#include "jzr/DataSocket.h"
#include "jzr/Excp.h"
#include "jzr/PendingConnect.h"
#include "jzr/TcpCommApp.h"

#include "RecordingApp.h"
#include "platform/Tick.h"
#include "support/JzrTestSupport.h"
#include "support/WaitFor.h"
#include "tools/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using gixtools::LoopbackPeer;
using jzr::DataSocket;
using jzrtest::Bytes;
using jzrtest::GamePacket;
using jzrtest::RecordingApp;
using jzrtest::Session;
using testsupport::WaitFor;

namespace {

// The listing itself holds a descriptor open while it is read, so the number is one higher than
// without it. The same surplus is in each reading, so two readings can still be compared.
size_t OpenDescriptorCount()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// How often each thread of this process has gone to sleep of its own
// accord: every wait that ends, on a timer or a wake, counts once.
std::map<std::string, uint64_t> SleepsPerThread()
{
    std::map<std::string, uint64_t> sleeps;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // A thread may end between the listing and this open. The stream then yields no line and
        // the thread gets no entry.
        std::ifstream status(task.path() / "status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);) {
            // Matching at position 0 keeps out the line for nonvoluntary switches, which contains
            // the same words further in. std::stoull skips the tab before the number.
            if (line.rfind(key, 0) == 0)
                sleeps[task.path().filename().string()] = std::stoull(line.substr(key.size()));
        }
    }
    return sleeps;
}

// Sleeps taken since `before` by the threads that lived all along.
uint64_t SleepsSince(const std::map<std::string, uint64_t>& before)
{
    uint64_t count = 0;
    // A thread started after the first reading has no earlier count to subtract and is passed
    // over, and one that has ended since is no longer listed.
    for (const auto& [thread, now] : SleepsPerThread()) {
        const auto earlier = before.find(thread);
        if (earlier != before.end())
            count += now - earlier->second;
    }
    return count;
}

} // namespace

TEST(TcpCommApp, FramingSettingsAreCheckedAndKept)
{
    RecordingApp app;
    EXPECT_THROW(app.SetPktSize(0, 3, 4096, 10), jzr::excp);
    EXPECT_EQ(app.GetLengthWidth(), 3); // kept although refused
    // A queue limit of 5 reads back as 10, while 11 further down is taken as it is. With a length
    // width of 2 the head is 2 + 4 = 6 bytes, the four being the RPC value.
    app.SetPktSize(0, 2, 4096, 5);
    EXPECT_EQ(app.GetSendQueueLimit(), 10u);
    app.SetPktSize(0, 2, 4096, 11);
    EXPECT_EQ(app.GetSendQueueLimit(), 11u);
    EXPECT_EQ(app.GetHeadSize(), 6u);
    EXPECT_EQ(app.GetRecvTime(nullptr), 0xFFFFFFFFu);
}

TEST(TcpCommApp, BeginWorkRaisesShortTimeOutsAndZeroSwitchesThemOff)
{
    const struct { uint32_t seconds, ms; } kCases[] = {{3, 10000}, {0, 0}, {30, 30000}};
    // 3 seconds come back as 10000 ms, 30 seconds as 30000 ms unchanged, and 0 stays 0 instead of
    // being raised, because 0 means no time-out.
    for (const auto& c : kCases) {
        RecordingApp app;
        app.BeginWork(c.seconds, 0);
        EXPECT_EQ(app.GetRecvTimeout(), c.ms);
    }
}

TEST(TcpCommApp, ConnectRegistersTheConnection)
{
    LoopbackPeer peer;
    RecordingApp app;
    app.BeginWork(0, 0);
    DataSocket* datasock = app.Connect("127.0.0.1", peer.Port());
    ASSERT_NE(datasock, nullptr);
    EXPECT_EQ(app.connects, 1);
    EXPECT_EQ(app.GetSocketCount(), 1u);
    EXPECT_STREQ(datasock->GetPeerIP(), "127.0.0.1");
    // The kernel completes a loopback connect before the listener accepts it, so the peer's side
    // has to be waited for separately.
    EXPECT_TRUE(peer.WaitForClient());
    const int flags = ::fcntl(datasock->GetSocket(), F_GETFL);
    EXPECT_NE(flags & O_NONBLOCK, 0);
}

TEST(TcpCommApp, ConnectFailuresReturnNullAndLeaveNoSocketOpen)
{
    RecordingApp app;
    jzr::PendingConnect pending;
    uint16_t freePort;
    {
        // The peer lives just long enough to be given a port. Once it is destroyed nobody listens
        // there, so the second connect below is refused.
        LoopbackPeer gone;
        freePort = gone.Port();
    }
    const size_t before = OpenDescriptorCount();
    // This one fails at the name and the next at the connect itself. Both must leave the
    // descriptor count as it was and no socket number behind in the PendingConnect.
    EXPECT_EQ(app.Connect("not a host name", 1, &pending), nullptr);
    EXPECT_EQ(app.Connect("127.0.0.1", freePort, &pending), nullptr);
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(pending.GetSocket(), -1);
    EXPECT_EQ(app.connects, 0);
    EXPECT_EQ(app.GetSocketCount(), 0u);
}

TEST(TcpCommApp, AConnectThatHangsCanBeAbortedFromAnotherThread)
{
    // A listener with a full accept queue leaves the next connect waiting.
    sockaddr_in address;
    const int listener = jzrtest::ListenOnLoopback(0, address);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    // This connection is never accepted, so it goes on occupying the listener's queue until the
    // end of the test.
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    RecordingApp app;
    jzr::PendingConnect pending;
    // Counted with the listener and the filler already open. Both are still open at the final
    // comparison, so a difference could come only from the connects.
    const size_t before = OpenDescriptorCount();
    std::atomic<bool> done{false};
    // Starts as a non-null dummy that is never dereferenced, so the null found after the join must
    // have been written by Connect.
    jzr::DataSocket* result = reinterpret_cast<jzr::DataSocket*>(1);
    std::thread connecting([&] {
        result = app.Connect("127.0.0.1", ntohs(address.sin_port), &pending);
        done = true;
    });
    // The abort is meant to hit a connect in progress, so the test waits until the socket has been
    // entered in pending. The 50 ms wait after it shows that the connect really hangs.
    ASSERT_TRUE(WaitFor([&] { return pending.GetSocket() != -1; }));
    EXPECT_FALSE(WaitFor([&] { return done.load(); }, std::chrono::milliseconds(50)));
    pending.Abort();
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    connecting.join();
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(pending.GetSocket(), -1);

    // An abort that comes before the connect starts is not lost: the next
    // connect gives up at once instead of waiting for the listener.
    EXPECT_EQ(app.Connect("127.0.0.1", ntohs(address.sin_port), &pending), nullptr);
    // The abort mark outlasts the connect that it ended, and Reset is what makes the object usable
    // again.
    pending.Reset();
    EXPECT_FALSE(pending.IsAborted());
    EXPECT_EQ(OpenDescriptorCount(), before);
    ::close(filler);
    ::close(listener);
}

TEST(TcpCommApp, AnAbortNeverReachesASocketTheConnectHasClosed)
{
    // Each refused connect closes its socket, whose number the other
    // thread's next link is likely to get; aborts race both all along.
    RecordingApp app;
    const uint16_t closedPort = jzrtest::ClosedPort();
    jzr::PendingConnect pending;
    std::atomic<bool> stop{false};
    std::atomic<int> brokenLinks{0};
    std::thread aborting([&] {
        while (!stop.load()) {
            pending.Abort();
            std::this_thread::yield();
        }
    });
    std::thread linking([&] {
        while (!stop.load()) {
            int ends[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
            char byte = 1;
            // A byte goes through the fresh pair. If an abort shut down a descriptor number that
            // now belongs to this pair, the send or the receive would fail and be counted.
            if (::send(ends[0], &byte, 1, MSG_NOSIGNAL) != 1 || ::recv(ends[1], &byte, 1, 0) != 1)
                ++brokenLinks;
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Without the reset, the first abort would make the remaining rounds give up at once, and
        // hardly a socket would be opened and closed for the race.
        pending.Reset();
        // Null is right whether the port refused the connect or an abort got there first, so the
        // result does not depend on who wins.
        EXPECT_EQ(app.Connect("127.0.0.1", closedPort, &pending), nullptr);
    }
    stop = true;
    aborting.join();
    linking.join();
    EXPECT_EQ(brokenLinks.load(), 0);
}

TEST(TcpCommApp, RefusedConnectionLeavesTheChainAndClosesTheSocket)
{
    // The hook can turn a connection down by returning false or by throwing. Either way it has
    // been called once, yet the socket count is back at 0.
    for (auto refusal : {RecordingApp::Refusal::kFalse, RecordingApp::Refusal::kThrow}) {
        LoopbackPeer peer;
        RecordingApp app;
        app.refusal = refusal;
        EXPECT_EQ(app.Connect("127.0.0.1", peer.Port()), nullptr);
        EXPECT_EQ(app.connects, 1);
        EXPECT_EQ(app.GetSocketCount(), 0u);
        // The peer sees the connection closed (the number itself may be reused at once).
        EXPECT_TRUE(peer.WaitForClientGone());
    }
}

TEST(TcpCommApp, PacketsTravelBothWaysThroughTheHooks)
{
    Session s;
    ASSERT_NE(s.datasock, nullptr);
    s.app.key = 0x5A;
    EXPECT_EQ(s.app.SendData(s.datasock, s.app.Make(0x0102, {1, 2})), 0);
    // The length 0x000A counts the whole packet: 2 length bytes, 4 of RPC value, 2 of command and
    // 2 of payload.
    ASSERT_TRUE(s.peer.WaitForPackets(1));
    // Only command and payload pass the hook; header and RPC value do not.
    EXPECT_EQ(s.peer.Received()[0], (Bytes{0x00, 0x0A, 0x80, 0, 0, 0, 0x01 ^ 0x5A, 0x02 ^ 0x5A, 1 ^ 0x5A, 2 ^ 0x5A}));

    // The peer sends command and payload already XORed with the key, the command with 0x5A5A since
    // both of its bytes are covered. The app's hook turns them back into 0x0304 and 7.
    s.peer.Send(GamePacket(0x80000000, 0x0304 ^ 0x5A5A, {7 ^ 0x5A}));
    ASSERT_TRUE(s.app.WaitForPackets(1));
    EXPECT_EQ(s.app.Packets()[0], GamePacket(0x80000000, 0x0304, {7}));
}

TEST(TcpCommApp, SplitAndCoalescedPacketsArriveWhole)
{
    Session s;
    // Packet a has 8 + 3 = 11 bytes. The first send carries half of its length field, the second
    // stops at byte 5, and the last brings the remaining 6 together with b (8 bytes) and c (9
    // bytes).
    const Bytes a = GamePacket(0, 1, {1, 2, 3}), b = GamePacket(0, 2), c = GamePacket(0, 3, {9});
    s.peer.Send(Bytes(a.begin(), a.begin() + 1));
    s.peer.Send(Bytes(a.begin() + 1, a.begin() + 5));
    EXPECT_FALSE(s.app.WaitForPackets(1, 20));
    Bytes rest(a.begin() + 5, a.end());
    rest.insert(rest.end(), b.begin(), b.end());
    rest.insert(rest.end(), c.begin(), c.end());
    s.peer.Send(rest);
    ASSERT_TRUE(s.app.WaitForPackets(3));
    EXPECT_EQ(s.app.Packets(), (std::vector<Bytes>{a, b, c}));
}

TEST(TcpCommApp, ManyPacketsAcrossReceiveBufferEndsKeepTheirBytes)
{
    Session s;
    // 3000-byte packets straddle the end of every receive buffer sooner or later.
    std::vector<Bytes> sent;
    Bytes stream;
    for (int i = 0; i < 150; ++i) {
        // 8 bytes of head and command plus 2992 of payload make 3000, and 150 packets make 450000
        // bytes. Command and filling both carry i, so a byte taken from a neighbouring packet
        // would show.
        sent.push_back(GamePacket(0, static_cast<uint16_t>(i), Bytes(2992, static_cast<uint8_t>(i))));
        stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    }
    s.peer.Send(stream);
    ASSERT_TRUE(s.app.WaitForPackets(sent.size()));
    EXPECT_EQ(s.app.Packets(), sent);
}

TEST(TcpCommApp, CloseRequestReachesOnDisconnectOnceWithItsReason)
{
    Session s;
    s.app.DisconnectSocket(s.datasock, 0, 1234);
    ASSERT_TRUE(s.app.WaitForReasons(1));
    EXPECT_TRUE(s.peer.WaitForClientGone());
    EXPECT_EQ(s.app.GetSocketCount(), 0u);
    // The second wait is expected to run out: a close reported twice would turn up within these 50
    // ms.
    EXPECT_FALSE(s.app.WaitForReasons(2, 50));
    EXPECT_EQ(s.app.Reasons(), std::vector<int32_t>{1234});
}

TEST(TcpCommApp, BadInputFromThePeerClosesWithTheRightReason)
{
    // A packet with a command needs at least 2 + 4 + 2 = 8 bytes, so a length of 5 is refused.
    // 0x0020 announces 32 bytes and 0xFFFE announces 65534; neither is wrong in itself, so the app
    // waits for the rest until the peer closes.
    const struct {
        const char* what;
        Bytes bytes;
        int32_t reason;
    } kCases[] = {
        {"length 0", {0x00, 0x00}, jzr::kReasonFraming},
        {"length 1", {0x00, 0x01, 0xAA}, jzr::kReasonFraming},
        {"length below a header and command", {0x00, 0x05, 1, 2, 3}, jzr::kReasonFraming},
        {"closed mid-packet", {0x00, 0x20, 1, 2, 3}, jzr::kReasonPeerClosed},
        {"garbage, then closed", {0xFF, 0xFE, 0x12, 0x34, 0x56}, jzr::kReasonPeerClosed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.peer.Send(c.bytes);
        // In the framing cases the peer keeps its end open, so the close has to come from the app.
        if (c.reason == jzr::kReasonPeerClosed)
            s.peer.CloseClient();
        ASSERT_TRUE(s.app.WaitForReasons(1));
        EXPECT_EQ(s.app.Reasons()[0], c.reason);
        EXPECT_TRUE(s.app.Packets().empty());
    }
}

// The sending and the receiving thread both meet a reset; whichever takes
// the socket's one error report, the connection closes with the reset
// (10054), never as closed by the peer.
TEST(TcpCommApp, APeerResetWhileSendingIsReportedAsAResetEveryTime)
{
    // Which thread meets the reset first changes from run to run, so one round would prove little.
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Session s;
        ASSERT_NE(s.datasock, nullptr);
        s.peer.SetMode(LoopbackPeer::Mode::kCount);
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            // The loop ends by itself once the closing connection refuses a packet; stop covers
            // the case where that does not happen.
            while (!stop && s.app.SendData(s.datasock, s.app.Make(0x0102, Bytes(512, 7))) == 0) {
            }
        });
        // Packets here are 8 + 512 = 520 bytes long, so 4096 bytes mean that the eighth is under
        // way and the sender is in full flow when the reset comes.
        ASSERT_TRUE(s.peer.WaitForBytes(4096));
        s.peer.ResetClient();
        // Kept in a variable because a failing ASSERT returns from the test at once, and
        // destroying a std::thread that was not joined ends the process. The assertion therefore
        // follows the join.
        const bool closed = s.app.WaitForReasons(1);
        stop = true;
        sender.join();
        ASSERT_TRUE(closed);
        EXPECT_EQ(s.app.Reasons(), std::vector<int32_t>{10054});
    }
}

TEST(TcpCommApp, KeepAliveGoesOutOnAnIdleConnection)
{
    // The manual tick is installed before the Session, so the times that the app notes for the
    // connection are on this clock from the start.
    platform::ScopedManualTick tick(1000);
    Session s(10);
    s.app.key = 0x33; // the keep-alive passes no hook
    // With a time-out of 10 s, an idle time of exactly 2000 ms is not enough and 2001 ms is. The
    // next keep-alive is counted from the one sent, hence 2001 again further down.
    tick.Advance(2000);
    EXPECT_FALSE(s.peer.WaitForPackets(1, 50));
    tick.Advance(1);
    ASSERT_TRUE(s.peer.WaitForPackets(1));
    // A keep-alive is a bare length field: the 2 counts its own two bytes, with no RPC value or
    // command behind it.
    EXPECT_EQ(s.peer.Received()[0], (Bytes{0x00, 0x02}));
    tick.Advance(2001);
    ASSERT_TRUE(s.peer.WaitForPackets(2));
    EXPECT_TRUE(s.app.Reasons().empty());
}

TEST(TcpCommApp, KeepAliveKeepsToTheClockWhileTheLoopSleepsBetweenDeadlines)
{
    // Taken before the connection exists, so the measured time cannot come out shorter than the
    // idle time, however slowly the Session starts.
    const auto start = std::chrono::steady_clock::now();
    Session s(10);
    ASSERT_TRUE(s.peer.WaitForPackets(1, 10000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(s.peer.Received()[0], (Bytes{0x00, 0x02}));
    EXPECT_TRUE(s.app.Reasons().empty());
}

TEST(TcpCommApp, AnIdleConnectionLetsTheLoopSleepAndARequestStillLeavesAtOnce)
{
    // A bare listener: no serving thread of the test wakes meanwhile.
    sockaddr_in address;
    const int listener = jzrtest::ListenOnLoopback(1, address);
    RecordingApp app;
    // A time-out of 0 also means no keep-alive, which would otherwise wake the loop and make the
    // peer's end readable during the measurement.
    app.BeginWork(0, 0);
    DataSocket* datasock = app.Connect("127.0.0.1", ntohs(address.sin_port));
    ASSERT_NE(datasock, nullptr);
    const int client = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(client, 0);

    // Half a second of standing still: a loop that looked every 2 ms would
    // sleep and wake some 250 times; the pool's idle worker wakes ten times.
    const auto before = SleepsPerThread();
    pollfd peer{client, POLLIN, 0};
    // A result of 0 means that poll ran out with nothing to read, so this call is both the half
    // second of rest and the check that nothing was sent.
    EXPECT_EQ(::poll(&peer, 1, 500), 0);
    EXPECT_LT(SleepsSince(before), 40u);

    EXPECT_EQ(app.SendData(datasock, app.Make(3)), 0);
    EXPECT_EQ(::poll(&peer, 1, 10000), 1);
    ::close(client);
    ::close(listener);
}

TEST(TcpCommApp, SilentPeerIsClosedAfterTheReceiveTimeOut)
{
    platform::ScopedManualTick tick(1000);
    Session s(10);
    // Exactly 10000 ms of silence is still allowed; the millisecond after it closes the
    // connection.
    tick.Advance(10000);
    EXPECT_FALSE(s.app.WaitForReasons(1, 50));
    tick.Advance(1);
    ASSERT_TRUE(s.app.WaitForReasons(1));
    EXPECT_EQ(s.app.Reasons()[0], jzr::kReasonRecvTimeout);
}

TEST(TcpCommApp, WithoutTimeOutAnIdleConnectionIsLeftAlone)
{
    platform::ScopedManualTick tick(1000);
    Session s(0);
    // A minute of silence, six times the limit used above, brings neither a keep-alive nor a
    // close.
    tick.Advance(60000);
    EXPECT_FALSE(s.peer.WaitForPackets(1, 50));
    EXPECT_TRUE(s.app.Reasons().empty());
}

TEST(TcpCommApp, DelayedCloseStopsHandingPacketsOnButKeepsReading)
{
    platform::ScopedManualTick tick(1000);
    Session s;
    s.app.DisconnectSocket(s.datasock, 3000, 77);
    // The request takes effect on another thread. A packet sent before the flag has dropped could
    // still be handed on and spoil the check.
    EXPECT_TRUE(WaitFor([&] { return s.datasock->m_dispatchFlag.Get() == 0; }));
    s.peer.Send(GamePacket(0, 1));
    EXPECT_FALSE(s.app.WaitForPackets(1, 50));
    // The delay is over at 3000 ms exactly: 2999 is too early and one more closes. The receive
    // time-out, in contrast, has to be exceeded.
    tick.Advance(2999);
    EXPECT_FALSE(s.app.WaitForReasons(1, 30));
    tick.Advance(1);
    ASSERT_TRUE(s.app.WaitForReasons(1));
    EXPECT_EQ(s.app.Reasons()[0], 77);
    EXPECT_TRUE(s.app.Packets().empty());
}

TEST(TcpCommApp, TickNeverGoesBack)
{
    platform::ScopedManualTick tick(50000);
    RecordingApp app;
    app.BeginWork(0, 0);
    const uint32_t before = app.GetTick();
    // The source jumps back from 50000 to 100. The app's tick must still pass the earlier value by
    // at least 2, so one that stands still or creeps on by a single step fails.
    tick.Set(100);
    EXPECT_TRUE(WaitFor([&] { return app.GetTick() > before + 1; }));
}

TEST(TcpCommApp, FullSendQueueClosesTheConnectionWhenTheHookSaysSo)
{
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kSilent);
    RecordingApp app;
    app.SetPktSize(0, 2, 0x10000, 10);
    app.BeginWork(0, 0);
    DataSocket* datasock = app.Connect("127.0.0.1", peer.Port());
    ASSERT_NE(datasock, nullptr);
    // 60000 fits the uint16_t length of WriteSequence and leaves room for the head and command
    // below the packet limit of 0x10000.
    const Bytes payload(60000, 0xAB);
    // The peer does not read, so the kernel's buffers fill first and the app's queue of 10 after
    // them. How many packets that takes depends on the system; 1000 is just an upper bound, and
    // the loop leaves as soon as the close shows.
    for (int i = 0; i < 1000 && app.Reasons().empty() && !datasock->IsClosing(); ++i) {
        WPacket packet = app.GetWPacket();
        packet.WriteCmd(1);
        packet.WriteSequence(payload.data(), static_cast<uint16_t>(payload.size()));
        app.SendData(datasock, packet);
    }
    ASSERT_TRUE(app.WaitForReasons(1));
    EXPECT_EQ(app.Reasons()[0], jzr::kReasonSendBlocked);
}

TEST(TcpCommApp, EncryptionHookGrowingTooFarDropsThePacketAndCloses)
{
    Session s;
    // The hook asks for 1 << 20 = 1048576 extra bytes for a packet of 11. No part of the packet
    // may reach the peer.
    s.app.grow = 1 << 20;
    s.app.SendData(s.datasock, s.app.Make(1, {1, 2, 3}));
    ASSERT_TRUE(s.app.WaitForReasons(1));
    EXPECT_EQ(s.app.Reasons()[0], jzr::kReasonFraming);
    EXPECT_TRUE(s.peer.Received().empty());
}

TEST(TcpCommApp, DecryptionHookExceptionStillDeliversThePacket)
{
    Session s;
    s.app.throwInDecrypt = true;
    s.peer.Send(GamePacket(0, 5));
    EXPECT_TRUE(s.app.WaitForPackets(1));
}

TEST(TcpCommApp, SyncCallRoundTripAndTimeOutAgainstThePeer)
{
    Session s;
    // Bytes 2 to 5 of a request hold the call's id. Only id 1 is answered, with the same id and
    // the top bit set; for others the empty result leaves the caller waiting, so the second call
    // runs into its 50 ms.
    s.peer.SetReplier([](const Bytes& request) {
        const uint32_t id = jzr::ReadBigEndian(&request[2], 4);
        return id == 1 ? GamePacket(0x80000000 | id, 0x0202, {42}) : Bytes{};
    });
    RPacket reply = s.app.SyncCall(s.datasock, s.app.Make(0x0201), 5000);
    ASSERT_TRUE(reply.HasBuffer());
    EXPECT_EQ(reply.ReadCmd(), 0x0202);
    EXPECT_EQ(reply.ReadChar(), 42);
    EXPECT_FALSE(s.app.SyncCall(s.datasock, s.app.Make(0x0201), 50).HasBuffer());
    EXPECT_TRUE(s.app.Packets().empty()); // replies never reach the packet handler
}

TEST(TcpCommApp, DisconnectClosesEverythingAndRefusesLaterConnects)
{
    // A peer that read the shutdown would close its end at once, and the
    // receive could report that close as the reason before Disconnect
    // records its own: this peer never reads.
    LoopbackPeer peer;
    peer.SetMode(LoopbackPeer::Mode::kSilent);
    RecordingApp app;
    app.BeginWork(0, 0);
    ASSERT_NE(app.Connect("127.0.0.1", peer.Port()), nullptr);
    ASSERT_TRUE(peer.WaitForClient());
    app.Disconnect(2000);
    EXPECT_EQ(app.GetSocketCount(), 0u);
    EXPECT_EQ(app.Reasons(), std::vector<int32_t>{jzr::kReasonAppDisconnect});
    // The peer is still listening, so the null comes from the app, which takes no new connection
    // after Disconnect.
    EXPECT_EQ(app.Connect("127.0.0.1", peer.Port()), nullptr);
}

TEST(TcpCommApp, RatesDivideFirstOnlyWhenTheProductWouldOverflow)
{
    // 1000 in 1500 ms gives 1000000 / 1500 = 666, where dividing first would give 0. 5000000 *
    // 1000 does not fit in 32 bits, so there the division comes first; 4294966 * 1000 still fits.
    // An elapsed time of 0 gives 0 instead of a division by zero.
    const struct { uint32_t count, elapsed, rate; } kCases[] = {
        {5000000, 1000, 5000000}, {1000, 1500, 666}, {0, 1000, 0}, {4294966, 1000, 4294966}, {7, 0, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(jzr::RatePerSecond(c.count, c.elapsed), c.rate) << c.count << "/" << c.elapsed;
}
