#include "NetFixture.h"

#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetCommands.h"
#include "platform/WinMsg.h"

#include "support/GateLink.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <string>
#include <vector>

using gixgate::Gate;
using gixgate::GateMessage;
using gixgate::GateOptions;
using gixgate::GatePacket;
using testsupport::ReadLog;

namespace {

constexpr uint8_t kLoginKey[PacketScrambler::kLoginKeyBytes] = {0x6B, 0x90, 0x01, 0xFE, 0x37, 0xC4};
const std::string kProjectScripts = GIX_SOURCE_DIR + "/gamedata/scripts/lua";

// The client's scripts in its working folder, with the project's apple.luc
// and the given pear.luc (the project's own by default).
void PlaceClientScripts(const std::string& pear = testsupport::ReadFile(kProjectScripts + "/pear.luc"))
{
    testsupport::WriteFile("scripts/lua/apple.luc", testsupport::ReadFile(kProjectScripts + "/apple.luc"));
    testsupport::WriteFile("scripts/lua/pear.luc", pear);
}

// With the account "sailor" of the given cipher level.
GateOptions ScramblingGate(int32_t level = 0)
{
    GateOptions options = testsupport::SampleGateOptions();
    options.scriptFolder = kProjectScripts;
    gixgate::GateAccount sailor("secret");
    sailor.cipherLevel = level;
    options.accounts = {{"sailor", sailor}};
    return options;
}

// The gate's own login answer with a ping (11, 22, 33, 44, 55) right
// behind it, which leaves after the gate's scrambler has switched.
void SendPingBehindLoginReply(Gate& gate)
{
    gate.OnCommand(CMD_CS_LOGIN, [&gate](GatePacket& packet) {
        std::vector<GateMessage> replies = gate.AnswerLogin(packet);
        replies.push_back(GateMessage(CMD_SC_PING).Long(11).Long(22).Long(33).Long(44).Long(55));
        return replies;
    });
}

// An echo of every say request, so that each one is a packet each way.
void EchoSays(Gate& gate)
{
    gate.OnCommand(CMD_CS_SAY, [](GatePacket& packet) {
        return std::vector<GateMessage>{GateMessage(CMD_SC_SAY).Raw(packet.Fields())};
    });
}

std::vector<uint8_t> Payload(int i)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(i * 7919 % 301));
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(i * 31 + k * 7);
    return bytes;
}

class NetScramblerTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        PlaceClientScripts();
        RemakeNet();
    }

    bool Login(Gate& gate, int32_t level)
    {
        if (!ConnectTo(gate) || !WaitForState(Connection::kConnected))
            return false;
        Net().SetLoginCipher(level, kLoginKey);
        gate.SetLoginCipher(level, kLoginKey);
        return true;
    }

    // The login road itself: the challenge, the proof, and the reply that
    // turns both scramblers on with the gate's session key.
    bool RealLogin(Gate& gate)
    {
        if (!CS_Connect("127.0.0.1", gate.Port(), 5000) || !WaitForState(Connection::kConnected))
            return false;
        g_Config.m_szMD5Pass[0] = '\0';
        CS_Login("sailor", "secret", "");
        return testsupport::PumpLinkUntil(Net(), [&] { return Net().IsCipherOn(); });
    }

    // Each call carries a payload up and the echo carries it back; the
    // number of payloads that did not come back intact.
    int EchoThousandPackets()
    {
        int broken = 0;
        for (int i = 0; i < 1000; ++i) {
            const std::vector<uint8_t> payload = Payload(i);
            WPacket call = Net().GetWPacket();
            call.WriteCmd(CMD_CS_SAY);
            call.WriteSequence(payload.data(), static_cast<uint16_t>(payload.size()));
            RPacket reply = Net().SyncRequest(call, 10000);
            if (!reply.HasBuffer())
                return broken + 1000 - i;
            uint16_t count = 0;
            const char* back = reply.ReadSequence(count);
            broken += !back || std::vector<uint8_t>(back, back + count) != payload;
        }
        return broken;
    }
};

} // namespace

// Every call carries a payload up and the gate's handler carries it back:
// both directions scrambled, seeded by the gate's challenge.
TEST_F(NetScramblerTest, ClientAndGateExchangeAThousandPacketsEachWayIntact)
{
    Gate gate(ScramblingGate());
    EchoSays(gate);
    ASSERT_TRUE(Login(gate, 1));
    ASSERT_TRUE(Net().IsCipherOn());
    EXPECT_EQ(EchoThousandPackets(), 0);
    EXPECT_TRUE(gate.Faults().empty());
}

TEST_F(NetScramblerTest, AfterARealLoginAtLevelOneAThousandPacketsEachWayStayInStep)
{
    Gate gate(ScramblingGate(1));
    EchoSays(gate);
    ASSERT_TRUE(RealLogin(gate));
    EXPECT_EQ(Net().GetCipherLevel(), 1);
    EXPECT_EQ(EchoThousandPackets(), 0);
    EXPECT_TRUE(gate.Faults().empty());
}

// The ping leaves the gate scrambled right behind the login reply, before
// the client's main thread has taken the reply: the receiver holds it until
// the scrambler is on, and the answer goes out scrambled too.
TEST_F(NetScramblerTest, APingRightBehindTheLoginReplyIsReadAndAnsweredScrambled)
{
    Gate gate(ScramblingGate(1));
    SendPingBehindLoginReply(gate);
    ASSERT_TRUE(RealLogin(gate));
    std::optional<GatePacket> answer = gate.WaitForCommand(15);
    ASSERT_TRUE(answer);
    for (uint32_t value : {11u, 22u, 33u, 44u, 55u})
        EXPECT_EQ(answer->Long(), value);
    EXPECT_TRUE(gate.Faults().empty());
}

TEST_F(NetScramblerTest, ALoginReplyNeverTakenClosesTheLinkWhenTheHoldRunsOut)
{
    Gate gate(ScramblingGate(1));
    SendPingBehindLoginReply(gate);
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected));
    DrainAppMessages();
    CS_Login("sailor", "secret", "");
    // The main thread never takes the reply; the hold's bound ends it.
    platform::MSG msg;
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return platform::PeekMessage(&msg, nullptr, APP_MSG_DISCONNECT, APP_MSG_DISCONNECT, platform::PM_REMOVE); },
        std::chrono::seconds(60)));
    EXPECT_NE(ReadLog("protocol").find("the login reply was not taken"), std::string::npos);
    EXPECT_FALSE(gate.WaitForCommand(15, 200)) << "the held ping is dropped, not answered";
}

// After the gate drops a scrambled link, the next login connects anew and
// gets the gate's challenge.
TEST_F(NetScramblerTest, AfterTheGateDropsTheLinkTheNextConnectGetsAFreshChallenge)
{
    Gate gate(ScramblingGate(1));
    ASSERT_TRUE(RealLogin(gate));
    DrainAppMessages();
    gate.CloseSession();
    ASSERT_TRUE(WaitForAppMessage(APP_MSG_DISCONNECT).has_value()) << "the gate drops the link";
    const std::string first = gate.Challenge();
    ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000));
    EXPECT_TRUE(WaitForState(Connection::kConnected)) << ReadLog("connect");
    EXPECT_NE(gate.Challenge(), first);
}

TEST_F(NetScramblerTest, AtLevelZeroTheWireCarriesPlainBytes)
{
    Gate gate(ScramblingGate());
    ASSERT_TRUE(ConnectTo(gate));
    ASSERT_TRUE(WaitForState(Connection::kConnected));
    // Only the client goes on: the gate reads what stands on the wire.
    Net().SetLoginCipher(0, kLoginKey);
    EXPECT_TRUE(Net().IsCipherOn());
    WPacket say = Net().GetWPacket();
    say.WriteCmd(CMD_CS_SAY);
    say.WriteString("plain words on the wire");
    Net().SendData(say);
    std::optional<GatePacket> heard = gate.WaitForCommand(CMD_CS_SAY);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->String(), "plain words on the wire");
}

TEST_F(NetScramblerTest, AScriptFailingWhileSendingClosesTheLinkWithItsNotice)
{
    PlaceClientScripts("function apple_eat2(data, length, outgoing) error('broken') end\n");
    RemakeNet();
    Gate gate(ScramblingGate());
    ASSERT_TRUE(Login(gate, 1));
    DrainAppMessages();

    WPacket say = Net().GetWPacket();
    say.WriteCmd(CMD_CS_SAY);
    say.WriteString("never read");
    Net().SendData(say);
    EXPECT_TRUE(WaitForAppMessage(APP_MSG_DISCONNECT));
    EXPECT_NE(ReadLog("dec").find("could not be scrambled"), std::string::npos);
    EXPECT_FALSE(Net().IsCipherOn());
    EXPECT_FALSE(gate.WaitForCommand(CMD_CS_SAY, 200)) << "nothing scrambled halfway reaches the gate";
}
