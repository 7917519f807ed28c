// The network interface inside the running application: the start-up makes
// it, the loop hands it the packets, the scenes decide what a send reports.
#include "NetFixture.h"
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "base/FramePacer.h"
#include "base/LG.h"
#include "net/NetCommands.h"
#include "platform/MessageBox.h"
#include "scene/CGameScene.h"
#include "scene/CLoginScene.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/WaitFor.h"

#include <chrono>
#include <string>
#include <vector>

using gixgate::Gate;
using gixgate::GateMessage;

namespace {

gixgate::GateOptions NoChallenge()
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.sendChallenge = false;
    return options;
}

// The boxes shown while it lives, the log's developer boxes switched on.
struct BoxCounter {
    BoxCounter()
    {
        platform::SetMessageBoxPresenter([this](const char*, const char*, uint32_t) {
            ++count;
            return platform::IDOK;
        });
        LG_EnableMsgBox(true);
    }
    ~BoxCounter() { platform::SetMessageBoxPresenter(nullptr); }
    BoxCounter(const BoxCounter&) = delete;
    BoxCounter& operator=(const BoxCounter&) = delete;

    int count = 0;
};

} // namespace

class NetAppTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(StartApp(m_app));
        ASSERT_NE(g_pNetIF, nullptr);
    }
    void TearDown() override
    {
        m_app.End();
        EXPECT_EQ(g_pNetIF, nullptr) << "the application's end deletes it";
        AppFixture::TearDown();
        DrainAppMessages();
    }

    CGameApp m_app;
};

TEST_F(NetAppTest, TheLoopDispatchesGatePacketsInOrderAndDropsTheRest)
{
    Gate gate(NoChallenge());
    ASSERT_TRUE(g_pNetIF->GetConnection().Connect("127.0.0.1", gate.Port(), 10000));
    ASSERT_TRUE(gate.WaitForSession());

    const std::vector<uint16_t> kSent = {CMD_SC_CHALLENGE, 502, 512, 513, 514, 518, 527, 528, 529, 530, 545, 809,
                                         CMD_CS_NPC_SUB_TALK, CMD_CS_NPC_SUB_FUNCTION, CMD_CS_NPC_SUB_ITEM,
                                         CMD_CS_NPC_SUB_MISSION, CMD_SC_CHALLENGE, CMD_SC_CHALLENGE};
    const char* kChallenges[] = {"first", "second", "last"};
    gixgate::Bytes burst;
    int challenges = 0;
    for (uint16_t cmd : kSent) {
        GateMessage message(cmd);
        message.String(cmd == CMD_SC_CHALLENGE ? kChallenges[challenges++] : "x");
        const gixgate::Bytes frame = message.Frame();
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // One burst, cut in two in the middle of a packet.
    const size_t cut = burst.size() / 2 + 3;
    ASSERT_TRUE(gate.SendRaw(gixgate::Bytes(burst.begin(), burst.begin() + static_cast<long>(cut))));
    ASSERT_TRUE(gate.SendRaw(gixgate::Bytes(burst.begin() + static_cast<long>(cut), burst.end())));

    auto scene = std::make_unique<CountingScene>();
    std::vector<std::string> seen;
    int stateAtLast = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    scene->onFrame = [&] {
        if (seen.empty() || seen.back() != g_pNetIF->GetChallenge())
            seen.push_back(g_pNetIF->GetChallenge());
        if (seen.back() == "last")
            stateAtLast = g_pNetIF->GetConnectState();
        if (seen.back() == "last" || std::chrono::steady_clock::now() > deadline)
            m_app.SetIsRun(false);
    };
    apptest::EnterScene(std::move(scene));
    GetFramePacer().SetFPS(200);
    m_app.MainLoop();
    GetFramePacer().SetFPS(30);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "last");
    EXPECT_EQ(stateAtLast, Connection::kConnected);
    std::vector<int> expected(kSent.begin(), kSent.end());
    EXPECT_EQ(LoggedCommands(), expected) << "every packet arrived, in order";
    EXPECT_EQ(ReadLog("net_error"), "");
    const std::string protocol = ReadLog("protocol");
    for (const uint16_t cmd : kSent) {
        if (cmd != CMD_SC_CHALLENGE) {
            EXPECT_NE(protocol.find("packet " + std::to_string(cmd) + " of 12 bytes: no reader takes this command"),
                      std::string::npos)
                << cmd;
        }
    }
}

// A gate that speaks out of turn: game packets before its challenge, or
// after it but before a login has succeeded, are dropped with a line each
// and reach no handler (no game window, no other scene, no box); the
// challenge and the login reply pass.
TEST_F(NetAppTest, GamePacketsBeforeASuccessfulLoginAreDroppedWithALine)
{
    BoxCounter boxes;
    Gate gate(NoChallenge());
    ASSERT_TRUE(g_pNetIF->GetConnection().Connect("127.0.0.1", gate.Port(), 10000));
    ASSERT_TRUE(gate.WaitForSession());
    const char* const kBeforeChallenge = "came before the login challenge";
    const char* const kBeforeLogin = "came before a login succeeded";
    const struct {
        uint16_t cmd;
        const char* dropped;
    } kSent[] = {
        {CMD_SC_GUILD_INFO, kBeforeChallenge}, {CMD_SC_MISLOG_LIST, kBeforeChallenge},
        {CMD_SC_END_PLAY, kBeforeChallenge},   {CMD_SC_LOGIN, kBeforeChallenge},
        {CMD_PC_TEAM, kBeforeChallenge},       {CMD_SC_CHALLENGE, nullptr},
        {CMD_SC_GUILD_INFO, kBeforeLogin},     {CMD_SC_MISLOG_LIST, kBeforeLogin},
        {CMD_SC_END_PLAY, kBeforeLogin},       {CMD_PC_TEAM, kBeforeLogin},
        {CMD_SC_LOGIN, nullptr},               {CMD_SC_GUILD_INFO, kBeforeLogin},
    };
    gixgate::Bytes burst;
    for (const auto& sent : kSent) {
        GateMessage message(sent.cmd);
        // A refused login (error 1) and a well-framed body for the rest.
        if (sent.cmd == CMD_SC_LOGIN)
            message.Short(1).String("refused");
        else
            message.String(sent.cmd == CMD_SC_CHALLENGE ? "Ab3dEf9h" : "x").Short(0).Long(64);
        const gixgate::Bytes frame = message.Frame();
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(gate.SendRaw(burst));

    auto scene = std::make_unique<CountingScene>();
    CGameScene* const shown = scene.get();
    // The last packet's line is the second of its text.
    const std::string lastLine = "]packet " + std::to_string(CMD_SC_GUILD_INFO) + " " + kBeforeLogin;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    scene->onFrame = [&] {
        const std::string protocol = ReadLog("protocol");
        const size_t first = protocol.find(lastLine);
        if ((first != std::string::npos && protocol.find(lastLine, first + 1) != std::string::npos) ||
            std::chrono::steady_clock::now() > deadline)
            m_app.SetIsRun(false);
    };
    apptest::EnterScene(std::move(scene));
    GetFramePacer().SetFPS(200);
    m_app.MainLoop();
    GetFramePacer().SetFPS(30);

    EXPECT_EQ(CGameApp::GetCurScene(), shown) << "no scene switch";
    EXPECT_EQ(boxes.count, 0);
    const std::string protocol = ReadLog("protocol");
    size_t at = 0;
    for (const auto& sent : kSent) {
        if (!sent.dropped)
            continue;
        const std::string line = "]packet " + std::to_string(sent.cmd) + " " + sent.dropped + "; dropped\n";
        at = protocol.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << protocol;
        ++at;
    }
    const std::string select = ReadLog("select");
    EXPECT_EQ(select.find("NetEndPlay"), std::string::npos) << select;
    EXPECT_EQ(select.find("NetLoginFailure"), select.rfind("NetLoginFailure")) << "only the login reply after the challenge";
    EXPECT_NE(select.find("NetLoginFailure - Errno:1"), std::string::npos) << select;
}

// A challenge read while the blocking connect still waits for its socket
// does not yet make the connection usable: sending stays silent until the
// socket is handed over, and the hand-over completes the connect.
TEST_F(NetAppTest, AChallengeAheadOfTheSocketConnectsOnlyWithTheSocket)
{
    FullListener listener;
    ASSERT_TRUE(listener.IsFilled());
    ASSERT_TRUE(g_pNetIF->GetConnection().Connect("127.0.0.1", listener.Port(), 60000));
    ASSERT_TRUE(testsupport::WaitFor([&] { return listener.HasWaitingConnect(); }));
    RPacket challenge = ReceivedPacket(*g_pNetIF, GateMessage(CMD_SC_CHALLENGE).String("early"));
    g_pNetIF->DispatchPacket(nullptr, challenge);
    EXPECT_FALSE(g_pNetIF->IsConnected());

    const std::string before = ReadLog("error");
    WPacket say = g_pNetIF->GetWPacket();
    say.WriteCmd(CMD_CS_SAY);
    g_pNetIF->SendData(say);
    EXPECT_EQ(ReadLog("error"), before) << "nothing to send on, and nothing said";

    listener.AcceptFiller();
    EXPECT_TRUE(testsupport::WaitFor([] { return g_pNetIF->IsConnected(); }));
    EXPECT_NE(g_pNetIF->GetConnection().GetDataSocket(), nullptr);
}

namespace {

// A scene of a kind, as the scene scripts make them: the login kind is the
// login scene.
std::unique_ptr<CGameScene> SceneOfKind(int kind)
{
    SceneDesc desc;
    desc.strName = "kind" + std::to_string(kind);
    desc.nType = kind;
    if (kind == 0)
        return std::make_unique<CLoginScene>(desc);
    return std::make_unique<CGameScene>(desc);
}

} // namespace

TEST_F(NetAppTest, ServerDataRaisesNoDeveloperBox)
{
    BoxCounter boxes;
    apptest::EnterScene(SceneOfKind(1));
    // A link past its login, where the team's packet is in turn.
    Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(testsupport::LogInAtGate(gate.Port()));
    RPacket packet = ReceivedPacket(*g_pNetIF, GateMessage(CMD_PC_TEAM).Byte(99).Byte(0));
    g_pNetIF->ProcessPacket(nullptr, packet);
    EXPECT_NE(ReadLog("protocol").find("[MSG]NetPCTeam unknown kind:99"), std::string::npos);
    EXPECT_EQ(boxes.count, 0);
    LG("protocol", "msgfrom the program itself\n");
    EXPECT_EQ(boxes.count, 1);
}
