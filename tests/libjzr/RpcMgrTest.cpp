/*
 * Hands an application packets as if they had arrived and reads what it sends from the other end
 * of a loopback pair. Sent data waits in the connection's sender until Flush pushes it out, so a
 * test that blocks in SyncCall needs other threads to flush the request and dispatch the reply.
 * The 4-byte rpc value in the header steers the handling: 0 and 0x80000000 mark a plain packet, 1
 * to 0x7FFFFFFF a call, and 0x80000000 plus a call's id the reply to it.
 */
#include "jzr/DataSocket.h"
#include "jzr/Excp.h"
#include "jzr/RpcMgr.h"
#include "jzr/Sender.h"

#include "support/JzrTestSupport.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using jzr::DataSocket;
using jzr::RpcCall;
using jzr::RpcCallTable;
using jzrtest::Bytes;
using jzrtest::ReaderOf;
using jzrtest::GameApp;
using jzrtest::LoopbackPair;

namespace {

// The game application answering calls with a fixed payload and recording
// what reached its packet handler.
class AnsweringApp : public GameApp {
public:
    WPacket OnCallRequest(DataSocket*, RPacket& packet) override
    {
        requests = packet.ReadCmd();
        WPacket answer = GetWPacket();
        answer.WriteCmd(0x0909);
        answer.WriteChar(0x55);
        return answer;
    }
    void OnCallReply(DataSocket*, RPacket& packet, uintptr_t user) override
    {
        replyUser = user;
        replyRpc = packet.GetRpcId();
    }
    // The command of the last request, not a count: 0x0808 after a call with that command.
    std::atomic<int> requests{0};
    uintptr_t replyUser = 0;
    uint32_t replyRpc = 0;
};

// A data socket of the application on a loopback pair; the test plays the peer.
struct Connection {
    explicit Connection(jzr::TcpCommApp& app) : datasock(jzr::DataSocketPool().Get())
    {
        // The pair is declared before the data socket, so its client end is open by the time it is
        // attached here.
        datasock->Attach(pair.client, "127.0.0.1", pair.port, &app);
    }
    ~Connection() { datasock->Free(); }

    // Sends what the sender holds, as the select loop would have it do.
    void Flush()
    {
        // Sending has to be claimed before Process and Finish; if the claim fails, the ASSERT
        // leaves Flush alone and the test goes on.
        ASSERT_TRUE(datasock->ClaimSend());
        datasock->GetSender().Process();
        datasock->GetSender().Finish();
    }

    LoopbackPair pair;
    DataSocket* datasock;
};

Bytes Packet(uint32_t rpc, uint16_t cmd, std::initializer_list<uint8_t> payload = {})
{
    Bytes bytes(8 + payload.size());
    // Only the low byte of the length is written, so a packet may have 255 bytes at most, 247 of
    // them payload. Packet(0x80000001, 0x0302, {0x66}) gives 00 09 80 00 00 01 03 02 66.
    bytes[1] = static_cast<uint8_t>(bytes.size());
    jzr::WriteBigEndian(&bytes[2], rpc, 4);
    jzr::WriteBigEndian(&bytes[6], cmd, 2);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

} // namespace

TEST(RPCMGR, RequiresAnApplication)
{
    EXPECT_THROW(jzr::RPCMGR(nullptr), jzr::excp);
}

TEST(RpcCallTable, IdsRunFromOneAndWrapBeforeTheTopBit)
{
    RpcCallTable fresh;
    EXPECT_EQ(fresh.NextId(), 1u);
    EXPECT_EQ(fresh.NextId(), 2u);
    // The argument is the first id handed out. After 0x7FFFFFFE the count goes back to 1, not 0,
    // because an rpc value of 0 would mark a plain packet.
    RpcCallTable late(0x7FFFFFFD);
    EXPECT_EQ(late.NextId(), 0x7FFFFFFDu);
    EXPECT_EQ(late.NextId(), 0x7FFFFFFEu);
    EXPECT_EQ(late.NextId(), 1u);
}

TEST(RPCMGR, PlainPacketsGoToOrdinaryHandling)
{
    GameApp app;
    Connection c(app);
    for (uint32_t rpc : {0u, 0x80000000u}) {
        RPacket r = ReaderOf(app, Packet(rpc, 1));
        // False leaves the packet to the caller, while calls and replies are used up by Dispatch
        // and give true.
        EXPECT_FALSE(app.Dispatch(c.datasock, r));
    }
}

TEST(RPCMGR, SendStampsThePacketAsPlain)
{
    GameApp app;
    Connection c(app);
    WPacket packet = app.GetWPacket();
    packet.WriteCmd(0x0102);
    EXPECT_EQ(app.SendData(c.datasock, packet), 0);
    c.Flush();
    EXPECT_EQ(c.pair.ReadFromPeer(8), (Bytes{0x00, 0x08, 0x80, 0, 0, 0, 0x01, 0x02}));
}

TEST(RPCMGR, SyncCallReturnsTheMatchingReplyWithTheRequestsRpcValue)
{
    GameApp app;
    Connection c(app);
    WPacket request = app.GetWPacket();
    request.WriteCmd(0x0301);
    // This value must not reach the peer: the call's id takes its place on the wire, and the reply
    // gets it back before SyncCall returns.
    request.SetRpcId(0x12345678);

    std::thread peer([&] {
        // The first call on a new connection carries id 1.
        const Bytes sent = c.pair.ReadFromPeer(8);
        EXPECT_EQ(sent, (Bytes{0x00, 0x08, 0, 0, 0, 1, 0x03, 0x01}));
        RPacket reply = ReaderOf(app, Packet(0x80000001, 0x0302, {0x66}));
        EXPECT_TRUE(app.Dispatch(c.datasock, reply));
    });
    // SyncCall blocks the test's own thread once the request is queued, so the flushing has to be
    // done from here.
    std::thread flusher([&] {
        testsupport::WaitFor([&] { return c.datasock->GetSender().HasData(); });
        c.Flush();
    });
    RPacket reply = app.SyncCall(c.datasock, request, 5000);
    peer.join();
    flusher.join();
    ASSERT_TRUE(reply.HasBuffer());
    EXPECT_EQ(reply.ReadCmd(), 0x0302);
    EXPECT_EQ(reply.ReadChar(), 0x66);
    EXPECT_EQ(reply.GetRpcId(), 0x12345678u);
}

TEST(RPCMGR, SyncCallTimesOutAndALateReplyIsDropped)
{
    GameApp app;
    Connection c(app);
    // Taken before the calls, so that a record lost by either timeout shows up as a lower count at
    // the end.
    const uint32_t freeCalls = jzr::RpcCallPool().Heap().CountFree();
    RPacket none = app.SyncCall(c.datasock, app.GetWPacket(), 20);
    EXPECT_FALSE(none.HasBuffer());
    RPacket zero = app.SyncCall(c.datasock, app.GetWPacket(), 0);
    EXPECT_FALSE(zero.HasBuffer());
    // Answers the first call, id 1, whose record is already gone. Dispatch must still give true,
    // or the stray reply would pass for an ordinary packet.
    RPacket late = ReaderOf(app, Packet(0x80000001, 1));
    EXPECT_TRUE(app.Dispatch(c.datasock, late));
    EXPECT_EQ(jzr::RpcCallPool().Heap().CountFree(), freeCalls);
}

TEST(RPCMGR, RefusedSendFreesTheCallRecord)
{
    GameApp app;
    Connection c(app);
    const uint32_t freeCalls = jzr::RpcCallPool().Heap().CountFree();
    // Makes the connection refuse the request, so no reply can come and SyncCall itself has to
    // give the record back.
    c.datasock->m_closing.Set(1);
    RPacket none = app.SyncCall(c.datasock, app.GetWPacket(), 5000);
    EXPECT_FALSE(none.HasBuffer());
    EXPECT_EQ(jzr::RpcCallPool().Heap().CountFree(), freeCalls);
    EXPECT_FALSE(app.SyncCall(nullptr, app.GetWPacket(), 10).HasBuffer());
}

TEST(RPCMGR, ClosingTheConnectionWakesAWaitingCaller)
{
    GameApp app;
    Connection c(app);
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        // The limit is this long so that a timeout cannot be mistaken for the wake-up by Close.
        RPacket reply = app.SyncCall(c.datasock, app.GetWPacket(), 60000);
        EXPECT_FALSE(reply.HasBuffer());
        returned = true;
    });
    // Data in the sender shows that the caller has queued its request; closing before that would
    // test a refused send instead.
    ASSERT_TRUE(testsupport::WaitFor([&] { return c.datasock->GetSender().HasData(); }));
    c.datasock->Close();
    EXPECT_TRUE(testsupport::WaitFor([&] { return returned.load(); }));
    caller.join();
}

TEST(RPCMGR, APeersCallIsAnsweredWithItsIdInTheReplyRange)
{
    AnsweringApp app;
    Connection c(app);
    RPacket call = ReaderOf(app, Packet(5, 0x0808));
    EXPECT_TRUE(app.Dispatch(c.datasock, call));
    EXPECT_EQ(app.requests, 0x0808);
    c.Flush();
    EXPECT_EQ(c.pair.ReadFromPeer(9), (Bytes{0x00, 0x09, 0x80, 0, 0, 5, 0x09, 0x09, 0x55}));
}

TEST(RPCMGR, AnEmptyAnswerStillGoesOutWithCommandZero)
{
    GameApp app; // the default answer is an empty writer
    Connection c(app);
    // The highest id a call can carry: 0x80000000 + 0x7FFFFFFF is 0xFFFFFFFF, which still fits the
    // 32-bit field.
    RPacket call = ReaderOf(app, Packet(0x7FFFFFFF, 0x0808));
    EXPECT_TRUE(app.Dispatch(c.datasock, call));
    c.Flush();
    EXPECT_EQ(c.pair.ReadFromPeer(8), (Bytes{0x00, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
}

namespace {

// Registers the record as an asynchronous call and lets its reply arrive.
void ReplyToAsynchronousCall(AnsweringApp& app, Connection& c, RpcCall* call)
{
    // The table chooses the id, so the reply has to be built from what Register returns; id 1 is
    // answered with 0x80000001.
    const uint32_t id = c.datasock->GetCallTable()->Register(call);
    RPacket reply = ReaderOf(app, Packet(0x80000000 + id, 1));
    EXPECT_TRUE(app.Dispatch(c.datasock, reply));
}

} // namespace

TEST(RPCMGR, AsynchronousReplyReachesOnCallReplyWithTheSavedValue)
{
    AnsweringApp app;
    Connection c(app);
    RpcCall* call = jzr::RpcCallPool().Get();
    call->savedRpc = 0xABCD;
    call->userValue = 42;
    ReplyToAsynchronousCall(app, c, call);
    EXPECT_EQ(app.replyUser, 42u);
    EXPECT_EQ(app.replyRpc, 0xABCDu);
}

// A record reused for an asynchronous call after a synchronous one must not
// keep the waiter's flag: its reply would go to a waiter that is gone.
TEST(RPCMGR, ARecordReusedAfterASyncCallCompletesAnAsynchronousCall)
{
    AnsweringApp app;
    Connection c(app);
    EXPECT_FALSE(app.SyncCall(c.datasock, app.GetWPacket(), 0).HasBuffer());

    // The pool may hand out the very record the call above gave back, so each field is checked
    // before it is set again. A savedRpc left over would also show in replyRpc below.
    RpcCall* call = jzr::RpcCallPool().Get();
    EXPECT_FALSE(call->synchronous);
    EXPECT_EQ(call->savedRpc, 0u);
    EXPECT_EQ(call->id, 0u);
    EXPECT_EQ(call->userValue, 0u);
    EXPECT_FALSE(call->reply.HasBuffer());
    call->userValue = 7;
    ReplyToAsynchronousCall(app, c, call);
    EXPECT_EQ(app.replyUser, 7u);
    EXPECT_EQ(app.replyRpc, 0u);
}
