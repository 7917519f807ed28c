/*
 * Checks the life of the client's link against a gate run by the test: connecting, the challenge,
 * time-outs, refusals, loss and requests. Connect returns before the link is up, and the challenge
 * counts once the main thread has taken it from the packet queue, so the tests wait for a state
 * before they check it. Time-outs run on a manual tick that must be in place before the interface
 * is remade. Where no wire is needed, built packets go straight to DispatchPacket, and log
 * channels show what left no other trace.
 */
#include "NetFixture.h"

#include "net/CProCirculate.h"
#include "net/NetCommands.h"
#include "platform/Tick.h"

#include "support/SampleGateWorld.h"
#include "support/ScopedLogDir.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <algorithm>

using gixgate::Gate;
using gixgate::GateMessage;
using gixgate::GateOptions;
using testsupport::ReadLog;
using testsupport::WaitFor;

namespace {

// With no challenge and no keep-alive from the gate, a connect stays in kConnecting until the test
// sends the challenge itself or lets the time run out.
GateOptions Silent()
{
    GateOptions options = testsupport::SampleGateOptions();
    options.sendChallenge = false;
    options.keepAliveMs = 0;
    return options;
}

GateMessage Challenge(const std::string& text) { return GateMessage(CMD_SC_CHALLENGE).String(text); }

} // namespace

using NetIFTest = NetFixture;

TEST_F(NetIFTest, TheChallengeMakesTheLinkConnectedAndASecondConnectIsRefused)
{
    Gate gate(Silent());
    ASSERT_TRUE(ConnectTo(gate));
    EXPECT_FALSE(ConnectTo(gate)) << "refused while connecting";
    ASSERT_TRUE(gate.WaitForSession());
    // The gate may see the session before the client has stored its socket, so the client's side
    // is awaited separately. Otherwise the next checks might still run in the earlier phase of the
    // connect.
    ASSERT_TRUE(WaitFor([&] { return Net().GetConnection().GetDataSocket() != nullptr; }));
    EXPECT_EQ(Net().GetConnectState(), Connection::kConnecting) << "an open socket without the challenge";
    EXPECT_FALSE(ConnectTo(gate)) << "refused while a socket exists";

    ASSERT_TRUE(gate.Send(Challenge("Ab3dEf9h")));
    ASSERT_TRUE(WaitForState(Connection::kConnected));
    EXPECT_TRUE(Net().IsConnected());
    EXPECT_STREQ(Net().GetChallenge(), "Ab3dEf9h");
    EXPECT_FALSE(ConnectTo(gate)) << "refused while connected";
    EXPECT_EQ(Net().GetAveragePing(), 1u) << "no ping sample is ever taken";
}

TEST_F(NetIFTest, AGateGreetsEverySessionWithAFreshPrintableChallenge)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(ConnectTo(gate));
    ASSERT_TRUE(WaitForState(Connection::kConnected));
    const std::string challenge = Net().GetChallenge();
    EXPECT_EQ(challenge, gate.Challenge());
    EXPECT_GE(challenge.size(), 4u);
    // The range leaves out the space, control characters and 127. Bytes above 127 fail too,
    // whether char is signed or not.
    EXPECT_TRUE(std::all_of(challenge.begin(), challenge.end(), [](char c) { return c > ' ' && c < 127; }));
}

TEST_F(NetIFTest, WithoutAChallengeTheDrivenTickTimesTheConnectOut)
{
    // The limit asked for is raised to at least 1000 ms: 0 and 500 act as 1000, while 1500 stays
    // as it is.
    const struct {
        uint32_t asked;
        uint32_t acting;
    } kCases[] = {{0, 1000}, {500, 1000}, {1000, 1000}, {1500, 1500}};
    // The connect log keeps growing over the rounds, so the number of OnDisconnect lines must
    // match the rounds done, not 1.
    size_t closes = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.asked);
        platform::ScopedManualTick tick(1000);
        RemakeNet();
        Gate gate(Silent());
        ASSERT_TRUE(ConnectTo(gate, c.asked));
        ASSERT_TRUE(gate.WaitForSession());
        ASSERT_TRUE(WaitFor([&] { return Net().GetConnection().GetDataSocket() != nullptr; }));
        // The limit must be exceeded, not just reached. For 500 asked, the link is still
        // connecting after 1000 ms and timed out after 1001.
        tick.Advance(c.acting);
        EXPECT_EQ(Net().GetConnectState(), Connection::kConnecting) << "the time-out itself is not over";
        tick.Advance(1);
        EXPECT_EQ(Net().GetConnectState(), Connection::kTimedOut);
        EXPECT_EQ(Net().GetConnection().GetDataSocket(), nullptr);
        EXPECT_TRUE(gate.WaitForSessionEnd()) << "the socket was closed";

        RPacket late = ReceivedPacket(Net(), Challenge("late"));
        // The 1 says that a parser took the packet, not that it had an effect; the state check
        // below covers that.
        EXPECT_EQ(Net().DispatchPacket(nullptr, late), 1);
        EXPECT_EQ(Net().GetConnectState(), Connection::kTimedOut) << "a late challenge changes nothing";
        ++closes;
        // The closed socket is reported later, from outside this thread. Without waiting for its
        // log line, the checks below could pass before the report had a chance to change anything.
        ASSERT_TRUE(WaitFor([&] { return testsupport::CountOf(ReadLog("connect"), "OnDisconnect") == closes; }));
        EXPECT_EQ(Net().GetConnectState(), Connection::kTimedOut) << "the given-up socket's close changes nothing";
        platform::MSG msg;
        EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, APP_MSG_DISCONNECT, APP_MSG_DISCONNECT, platform::PM_REMOVE))
            << "nor tells anybody";
    }
}

TEST_F(NetIFTest, AConnectStillWaitingAtTheTimeOutIsAbortedAndItsFailureLeavesTheTimeOut)
{
    FullListener listener;
    ASSERT_TRUE(listener.IsFilled());
    platform::ScopedManualTick tick(1000);
    RemakeNet();
    ASSERT_TRUE(Net().GetConnection().Connect("127.0.0.1", listener.Port(), 1000));
    // The time-out must strike a connect that is already blocked in the kernel. Advancing the tick
    // earlier could catch one that had not begun, which is a different case.
    ASSERT_TRUE(WaitFor([&] { return listener.HasWaitingConnect(); }));
    tick.Advance(1001);
    EXPECT_EQ(Net().GetConnectState(), Connection::kTimedOut);
    // The state turns to kTimedOut before the aborted connect has returned. Once it is no longer
    // busy its failure has been handled, so the second state check proves that the failure did not
    // overwrite the time-out.
    ASSERT_TRUE(WaitFor([&] { return !Net().GetConnection().IsBusy(); })) << "the blocking connect ended";
    EXPECT_EQ(Net().GetConnectState(), Connection::kTimedOut);

    gixgate::Gate gate{testsupport::SampleGateOptions()};
    EXPECT_TRUE(ConnectTo(gate)) << "a timed-out connection may start again";
    EXPECT_TRUE(WaitForState(Connection::kConnected));
}

TEST_F(NetIFTest, ARefusedPortFailsAndMayBeTriedAgain)
{
    ASSERT_TRUE(Net().GetConnection().Connect("127.0.0.1", ClosedPort(), 5000));
    EXPECT_TRUE(WaitForState(Connection::kFailed));
    // kFailed can show before the attempt has fully ended, so the retry waits until the connection
    // is free again.
    ASSERT_TRUE(WaitFor([&] { return !Net().GetConnection().IsBusy(); }));
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    EXPECT_TRUE(ConnectTo(gate));
    EXPECT_TRUE(WaitForState(Connection::kConnected));
}

TEST_F(NetIFTest, AHostLongerThanTheFieldIsRefusedWithALogLine)
{
    // One character over the limit, which is 129 here, as the expected log line names 130. The
    // refusal comes before any attempt starts, so the state stays kIdle.
    const std::string host(Connection::kMaxHostLength + 1, 'a');
    EXPECT_FALSE(Net().GetConnection().Connect(host.c_str(), 1973, 1000));
    EXPECT_EQ(Net().GetConnectState(), Connection::kIdle);
    EXPECT_NE(ReadLog("connect").find("130 characters"), std::string::npos);
}

TEST_F(NetIFTest, PingsAreAnsweredOnTheNetworkThreadsWhileTheMainThreadIsHeld)
{
    GateOptions options = testsupport::SampleGateOptions();
    // A short schedule makes the gate send its own checks and pings while the main thread is held,
    // so the answers to those can be awaited below.
    options.scheduleMs = 20;
    Gate gate(options);
    ASSERT_TRUE(ConnectTo(gate));
    ASSERT_TRUE(WaitForState(Connection::kConnected));

    // From here on the main thread takes no packet.
    const uint32_t kValues[] = {0xFEEDFACEu, 0xFFFFFFFFu, 0x80000000u, 0, 0x01020304u};
    GateMessage ping(CMD_SC_PING);
    for (uint32_t value : kValues)
        ping.Long(value);
    ASSERT_TRUE(gate.Send(ping));
    // The schedule's own pings are answered as well: find the answer to ours.
    std::optional<gixgate::GatePacket> answer;
    for (int i = 0; i < 1000; ++i) {
        answer = gate.WaitForCommand(CMD_CS_PING);
        // The value is read from a copy, so the read position of the answer itself stays at its
        // first field for the checks below. The first value, 0xFEEDFACE, marks our ping among the
        // scheduled ones.
        if (!answer || gixgate::GatePacket(*answer).Long() == kValues[0])
            break;
    }
    ASSERT_TRUE(answer);
    // Five values of four bytes each, with nothing added or cut off.
    EXPECT_EQ(answer->Fields().size(), 20u);
    for (uint32_t value : kValues)
        EXPECT_EQ(answer->Long(), value);
    EXPECT_TRUE(gate.WaitForCommand(CMD_CS_CHECK));
    EXPECT_TRUE(gate.WaitForCommand(CMD_CP_PING));
    const std::vector<std::string> faults = gate.Faults();
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(Net().GetCount(), 0) << "nothing reached the queue";

    const std::vector<int> logged = LoggedCommands();
    // Pings are answered without a log entry, while the other commands taken on the network
    // threads do leave one.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), CMD_SC_PING), 0);
    for (int cmd : {CMD_SC_CHALLENGE, CMD_SC_CHECK, CMD_PC_PING})
        EXPECT_NE(std::find(logged.begin(), logged.end(), cmd), logged.end()) << cmd;
}

TEST_F(NetIFTest, OnlyIdsWithAParserAreDispatchedAndShortFieldsReadEmpty)
{
    const uint16_t kDropped[] = {502, 512, 513, 514, 518, 527, 528, 529, 530, 545, 809,
                                 CMD_CS_NPC_SUB_TALK, CMD_CS_NPC_SUB_FUNCTION, CMD_CS_NPC_SUB_ITEM,
                                 CMD_CS_NPC_SUB_MISSION, CMD_SC_PING, CMD_SC_CHECK, CMD_PC_PING, 0, 65535};
    for (uint16_t cmd : kDropped) {
        SCOPED_TRACE(cmd);
        // The fields are the same for each id, which is why the log lines expected below all give
        // one size, 16 bytes.
        RPacket packet = ReceivedPacket(Net(), GateMessage(cmd).Long(7).String("x"));
        EXPECT_EQ(Net().DispatchPacket(nullptr, packet), 0);
    }
    RPacket none(&Net());
    EXPECT_EQ(Net().DispatchPacket(nullptr, none), 0) << "a packet without a buffer";

    RPacket challenge = ReceivedPacket(Net(), Challenge("first"));
    EXPECT_EQ(Net().DispatchPacket(nullptr, challenge), 1);
    EXPECT_STREQ(Net().GetChallenge(), "first");
    EXPECT_EQ(Net().GetConnectState(), Connection::kIdle) << "a challenge without a connect changes nothing";
    // A dropped command is noted on the protocol channel and raises no error elsewhere.
    for (const char* channel : {"error", "net_error", "connect"})
        EXPECT_EQ(ReadLog(channel), "") << channel;
    const std::string protocol = ReadLog("protocol");
    for (uint16_t cmd : kDropped) {
        EXPECT_NE(protocol.find("packet " + std::to_string(cmd) + " of 16 bytes: no reader takes this command"),
                  std::string::npos)
            << cmd;
    }
    // A missing string reads empty: a challenge outside 4 to 99 characters
    // is refused and the link let go.
    for (const std::string& refused : {std::string(), std::string("abc"), std::string(100, 'x')}) {
        SCOPED_TRACE(refused.size());
        // The lengths 0, 3 and 100 fall outside the range, the last two by one. The empty case is
        // sent with no string field at all, to cover a field that is missing rather than blank.
        // Each is still dispatched with 1, but the challenge stored before stays.
        RPacket cut = ReceivedPacket(Net(), refused.empty() ? GateMessage(CMD_SC_CHALLENGE) : Challenge(refused.c_str()));
        EXPECT_EQ(Net().DispatchPacket(nullptr, cut), 1);
        EXPECT_STREQ(Net().GetChallenge(), "first");
    }
    EXPECT_NE(ReadLog("protocol").find("a login challenge of 100 characters is refused"), std::string::npos);
}

TEST_F(NetIFTest, LosingTheLinkPostsTheReasonAndTheOfflineSenderTakesOver)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    // Starting from the online sender gives the CProCirculateCC check below its meaning: the loss
    // itself must have swapped the sender.
    Net().SetCurSender(std::make_unique<CProCirculateCS>(&Net()));
    ASSERT_TRUE(ConnectTo(gate));
    ASSERT_TRUE(WaitForState(Connection::kConnected));
    gate.CloseSession();

    const std::optional<platform::MSG> lost = WaitForAppMessage(APP_MSG_DISCONNECT);
    ASSERT_TRUE(lost);
    const int reason = static_cast<int>(lost->wParam);
    // The reason's number is not fixed here; the message and the log just have to agree on it.
    EXPECT_NE(ReadLog("connect").find("OnDisconnect, Reason:" + std::to_string(reason) + ","), std::string::npos);
    EXPECT_EQ(lost->lParam, 0);
    EXPECT_EQ(Net().GetConnectState(), Connection::kIdle);
    EXPECT_FALSE(Net().IsCipherOn());
    EXPECT_NE(dynamic_cast<CProCirculateCC*>(Net().GetCurSender()), nullptr);

    WPacket say = Net().GetWPacket();
    say.WriteCmd(CMD_CS_SAY);
    Net().SendData(say);
    // Without a link the call comes back with an empty packet, which callers must test with
    // HasBuffer before reading.
    EXPECT_EQ(Net().SyncRequest(say, 100).HasBuffer(), false);
    EXPECT_EQ(ReadLog("error"), "") << "sending while not connected is silent";
}

TEST_F(NetIFTest, RequestsReachTheGateAndACallGetsItsReply)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    // The handler's reply to the logout call is what SyncRequest returns below, command 932 with
    // the value 77.
    gate.OnCommand(CMD_CS_LOGOUT, [](gixgate::GatePacket&) {
        return std::vector<GateMessage>{GateMessage(932).Long(77)};
    });
    ASSERT_TRUE(ConnectTo(gate));
    ASSERT_TRUE(WaitForState(Connection::kConnected));

    WPacket say = Net().GetWPacket();
    say.WriteCmd(CMD_CS_SAY);
    say.WriteString("hello");
    Net().SendData(say);
    std::optional<gixgate::GatePacket> heard = gate.WaitForCommand(CMD_CS_SAY);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->Rpc(), gixgate::kRpcPlain);
    EXPECT_EQ(heard->String(), "hello");

    WPacket logout = Net().GetWPacket();
    logout.WriteCmd(CMD_CS_LOGOUT);
    RPacket reply = Net().SyncRequest(logout, 10000);
    ASSERT_TRUE(reply.HasBuffer());
    EXPECT_EQ(reply.ReadCmd(), 932);
    EXPECT_EQ(reply.ReadLong(), 77u);

    WPacket unanswered = Net().GetWPacket();
    unanswered.WriteCmd(CMD_CS_CANCEL_EXIT);
    // The request does go out, as the gate's receipt below shows; with no reply the call gives up
    // after 200 ms.
    EXPECT_FALSE(Net().SyncRequest(unanswered, 200).HasBuffer()) << "empty after its limit";
    EXPECT_TRUE(gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
}
