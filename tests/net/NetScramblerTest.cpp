#include "NetFixture.h"

#include "net/NetCommands.h"
#include "platform/WinMsg.h"

#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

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

GateOptions ScramblingGate()
{
    GateOptions options;
    options.scriptFolder = kProjectScripts;
    return options;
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
};

} // namespace

// Every call carries a payload up and the gate's handler carries it back:
// both directions scrambled, seeded by the gate's challenge.
TEST_F(NetScramblerTest, ClientAndGateExchangeAThousandPacketsEachWayIntact)
{
    Gate gate(ScramblingGate());
    gate.OnCommand(CMD_CS_SAY, [](GatePacket& packet) {
        return std::vector<GateMessage>{GateMessage(CMD_SC_SAY).Raw(packet.Fields())};
    });
    ASSERT_TRUE(Login(gate, 1));
    ASSERT_TRUE(Net().IsCipherOn());

    int broken = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::vector<uint8_t> payload = Payload(i);
        WPacket call = Net().GetWPacket();
        call.WriteCmd(CMD_CS_SAY);
        call.WriteSequence(payload.data(), static_cast<uint16_t>(payload.size()));
        RPacket reply = Net().SyncRequest(call, 10000);
        ASSERT_TRUE(reply.HasBuffer()) << "packet " << i;
        uint16_t count = 0;
        const char* back = reply.ReadSequence(count);
        broken += !back || std::vector<uint8_t>(back, back + count) != payload;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(gate.Faults().empty());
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
