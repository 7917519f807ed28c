// The login scene against the test gate on 127.0.0.1: the connection of the
// form road and of the direct login, and what the scene does when the gate
// accepts, refuses or never answers.
#include "LoginSceneFixture.h"
#include "support/JzrTestSupport.h"

#include "app/CommandLine.h"
#include "base/CChallengeAuth.h"
#include "base/Md5Text.h"
#include "base/MessageFormat.h"
#include "gui/controls/CEdit.h"
#include "gui/core/CForm.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "scene/CSelectChaScene.h"
#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ShownBox.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"

#include <optional>
#include <string>

using namespace LoginForms;

using jzrtest::ClosedPort;

namespace {

class LoginSceneNetTest : public LoginSceneFixture {
protected:
    void SetUp() override
    {
        LoginSceneFixture::SetUp();
    }

    // The login request as the gate read it.
    struct LoginOnWire {
        std::string ticket;
        std::string account;
        std::string proof;
        std::string adapter;
        uint16_t tag = 0;
        uint16_t version = 0;
    };
    static LoginOnWire ReadLogin(gixgate::GatePacket packet)
    {
        LoginOnWire login;
        login.ticket = packet.String();
        login.account = packet.String();
        const uint16_t length = packet.Short();
        for (uint16_t i = 0; i < length; ++i)
            login.proof.push_back(static_cast<char>(packet.Byte()));
        login.adapter = packet.String();
        login.tag = packet.Short();
        login.version = packet.Short();
        EXPECT_FALSE(packet.IsShort());
        return login;
    }

    // Frames of the scene, with the packets the gate sent, until its
    // connect state is `state`.
    bool RunUntilState(int state)
    {
        return testsupport::PumpLinkUntil([&] {
            Scene()->FrameMove(platform::GetTickCount());
            return Scene()->GetConnectState() == state;
        });
    }

    // The account form of the first region's first server, filled in.
    void FillAccountForm()
    {
        Scene()->FillServerList(0);
        Scene()->ShowAccountForm();
        edtID->SetCaption("sailor");
        edtPassword->SetCaption("secret");
    }

    testsupport::SavedValue<SDirectLoginInfo> m_direct{DirectLoginInfo, SDirectLoginInfo{}};
};

} // namespace

TEST_F(LoginSceneNetTest, AConnectedGateGetsTheLoginRequestWithAccountAndTicket)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    g_Config.m_nGatePort = gate.Port();
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    FillAccountForm();
    ASSERT_TRUE(Scene()->StartLogin());
    EXPECT_EQ(Scene()->GetConnectState(), CLoginScene::kConnecting);
    ASSERT_TRUE(RunUntilState(CLoginScene::kLoginSent));
    const std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(431);
    ASSERT_TRUE(packet);
    const LoginOnWire login = ReadLogin(*packet);
    EXPECT_EQ(login.account, "sailor");
    EXPECT_EQ(login.ticket, "gknjhk");
    EXPECT_FALSE(login.adapter.empty());
    EXPECT_EQ(login.tag, 911);
    EXPECT_EQ(login.version, 133);
    // The proof is the challenge enciphered under the password's digest.
    char digest[kMd5HexSize] = {};
    GetMD5Hex("secret", digest);
    CChallengeAuth auth(digest);
    EXPECT_TRUE(auth.Verify("sailor", gate.Challenge().c_str(), login.proof.data(), login.proof.size(), digest));
    EXPECT_EQ(login.proof.find("secret"), std::string::npos);
    // The password never reaches a log.
    for (const char* channel : {"connect", "scene memory", "error"})
        EXPECT_EQ(ReadLog(channel).find("secret"), std::string::npos) << channel;
}

TEST_F(LoginSceneNetTest, ARefusedConnectionShowsTheFailureAndTheServerForm)
{
    g_Config.m_nGatePort = ClosedPort();
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    FillAccountForm();
    ASSERT_TRUE(Scene()->StartLogin());
    ASSERT_TRUE(RunUntilState(CLoginScene::kIdle));
    EXPECT_EQ(TakeMsgBox(), Text(169));
    EXPECT_TRUE(frmServer->GetIsShow());
    EXPECT_FALSE(frmAccount->GetIsShow());
}

// A gate that sends no challenge, silent or sending bytes that are none,
// is given up at the time-out; the box names the given-up link's reason.
TEST_F(LoginSceneNetTest, AGateWithoutAChallengeEndsInTheTimeOutBoxWithTheLinksReason)
{
    const struct {
        const char* name;
        gixgate::Bytes sent;
    } kGates[] = {{"silent", {}}, {"garbage", {0x00, 0x08, 0xde, 0xad, 0xbe, 0xef, 0x13, 0x37}}};
    for (const auto& g : kGates) {
        SCOPED_TRACE(g.name);
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.sendChallenge = false;
        options.keepAliveMs = 0;
        gixgate::Gate gate(options);
        g_Config.m_nGatePort = gate.Port();
        ASSERT_TRUE(StartProgram());
        ASSERT_NE(Scene(), nullptr);
        platform::ScopedManualTick tick(1000);
        FillAccountForm();
        ASSERT_TRUE(Scene()->StartLogin());
        ASSERT_TRUE(gate.WaitForSession());
        if (!g.sent.empty()) {
            ASSERT_TRUE(gate.SendRaw(g.sent));
        }
        Scene()->FrameMove(platform::GetTickCount());
        EXPECT_EQ(Scene()->GetConnectState(), CLoginScene::kConnecting);
        tick.Advance(static_cast<uint32_t>(g_Config.m_nConnectTimeOut) + 60000);
        ASSERT_TRUE(RunUntilState(CLoginScene::kIdle));
        // The link's own notices of the dropped socket may come first.
        platform::MSG msg;
        ASSERT_TRUE(testsupport::WaitFor([&] {
            return platform::PeekMessage(&msg, nullptr, 1027, 1027, platform::PM_REMOVE) && msg.wParam == 1000u;
        }));
        g_pGameApp->OnUserMsg(msg.message, msg.wParam, msg.lParam);
        EXPECT_EQ(TakeMsgBox(), FormatMessageText(Text(135), Connection::kReasonGivenUp));
        EXPECT_FALSE(gate.WaitForCommand(431, 0)) << "no login without a challenge";
        StopProgram();
    }
}

TEST_F(LoginSceneNetTest, TheDirectLoginConnectsOnlyOnTheFirstEntry)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    DirectLoginInfo.given = 1;
    DirectLoginInfo.host = "127.0.0.1";
    DirectLoginInfo.port = gate.Port();
    DirectLoginInfo.account = "captain";
    DirectLoginInfo.password = "harbour";
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_FALSE(frmArea->GetIsShow());
    ASSERT_TRUE(RunUntilState(CLoginScene::kLoginSent));
    const std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(431);
    ASSERT_TRUE(packet);
    const LoginOnWire login = ReadLogin(*packet);
    EXPECT_EQ(login.account, "captain");
    EXPECT_EQ(login.ticket, "vuk");
    EXPECT_EQ(login.proof, "harbour") << "the direct login sends the password's own bytes";

    // A later entry of the scene connects no more.
    CS_Disconnect(65534);
    ASSERT_TRUE(Scene()->_Init());
    EXPECT_EQ(Scene()->GetConnectState(), CLoginScene::kIdle);
    EXPECT_FALSE(frmArea->GetIsShow());
}

TEST_F(LoginSceneNetTest, AFailedDirectLoginEndsTheProgram)
{
    DirectLoginInfo.given = 1;
    DirectLoginInfo.host = "127.0.0.1";
    DirectLoginInfo.port = ClosedPort();
    DirectLoginInfo.account = "captain";
    DirectLoginInfo.password = "harbour";
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] {
        Scene()->FrameMove(platform::GetTickCount());
        return !g_pGameApp->IsRun();
    }));
}

// The gate checks the proof against its account: a right password runs the
// selection scene's script, a wrong one shows the refusal's text and, once
// the gate has let the link go, the account form with an empty password.
TEST_F(LoginSceneNetTest, TheGatesAnswerRunsTheSelectionSceneOrShowsTheRefusal)
{
    for (const char* password : {"secret", "wrong!"}) {
        SCOPED_TRACE(password);
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.accounts = {{"sailor", "secret"}};
        gixgate::Gate gate(options);
        g_Config.m_nGatePort = gate.Port();
        ASSERT_TRUE(StartProgram());
        ASSERT_NE(Scene(), nullptr);
        FillAccountForm();
        edtPassword->SetCaption(password);
        ASSERT_TRUE(Scene()->StartLogin());
        const bool accepted = std::string(password) == "secret";
        EXPECT_TRUE(testsupport::PumpLinkUntil([&] {
            if (CLoginScene* scene = Scene())
                scene->FrameMove(platform::GetTickCount());
            return accepted ? CSelectChaScene::GetCurrScene() != nullptr : !TakeMsgBox().empty() || Scene()->GetLoginFailed();
        }));
        if (accepted) {
            EXPECT_EQ(CSelectChaScene::GetCurrScene()->GetChaCount(), 0);
        } else {
            EXPECT_NE(Scene(), nullptr);
            EXPECT_EQ(Scene()->GetLoginFailed(), 1);
            EXPECT_NE(ReadLog("select").find("NetLoginFailure - Errno:1002"), std::string::npos);
            // The gate ends the refused link; its loss shows the account
            // form again, the wrong password gone.
            platform::MSG msg;
            ASSERT_TRUE(testsupport::WaitFor(
                [&] { return platform::PeekMessage(&msg, nullptr, 1027, 1027, platform::PM_REMOVE); }));
            g_pGameApp->OnUserMsg(msg.message, msg.wParam, msg.lParam);
            EXPECT_TRUE(frmAccount->GetIsShow());
            EXPECT_STREQ(edtPassword->GetCaption(), "");
            EXPECT_STREQ(edtID->GetCaption(), "sailor");
        }
        StopProgram();
    }
}

// The gate drops the link of an account it has let in: the lost link's box
// leads back to the login, and the next login connects anew and gets in
// again, also when the main thread handled the login reply (which turns the
// scrambler on) only after the link had gone.
TEST_F(LoginSceneNetTest, AfterTheGateDropsTheLinkTheNextLoginConnectsAnew)
{
    for (const bool replyAfterTheDrop : {false, true}) {
        SCOPED_TRACE(replyAfterTheDrop ? "the login reply handled after the drop" : "dropped at the selection");
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        gixgate::GateAccount account("secret");
        account.cipherLevel = 1;
        options.accounts = {{"sailor", account}};
        gixgate::Gate gate(options);
        ASSERT_TRUE(gate.ScramblerLoaded());
        ASSERT_TRUE(SelectAtGate(gate.Port(), "sailor", "secret"));

        gate.CloseSession();
        platform::MSG msg;
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return platform::PeekMessage(&msg, nullptr, 1027, 1027, platform::PM_REMOVE); }));
        if (replyAfterTheDrop) {
            const uint8_t key[PacketScrambler::kLoginKeyBytes] = {0x5a, 0x17};
            g_pNetIF->SetLoginCipher(1, key);
        }
        g_pGameApp->OnUserMsg(msg.message, msg.wParam, msg.lParam);
        // The player closes the lost link's box.
        const testsupport::ShownBox lost = testsupport::ShownMsgBox();
        EXPECT_EQ(lost.text, Text(138));
        ASSERT_NE(lost.evt, nullptr);
        lost.form->Dismiss();
        lost.evt(dynamic_cast<GUI::CCompent*>(lost.form->Find("btnYes")), 0, 0, 0, 0x01);
        ASSERT_NE(Scene(), nullptr);

        FillAccountForm();
        ASSERT_TRUE(Scene()->StartLogin());
        EXPECT_TRUE(RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; })) << TakeMsgBox();
        EXPECT_EQ(TakeMsgBox(), "");
        EXPECT_EQ(gate.SessionCount(), 1);
        StopProgram();
    }
}

// A gate that has sent its challenge and then fails the login is never met
// with silence: the box names what happened and the account form is back.
TEST_F(LoginSceneNetTest, AGateThatFailsAfterItsChallengeEndsInABoxThatNamesTheFailure)
{
    enum class Fault { kClose, kSilence, kEmptyChallenge, kHugeFrame };
    const struct {
        const char* name;
        Fault fault;
        int text;
    } kGates[] = {{"closes the link", Fault::kClose, 138},
                  {"stays silent", Fault::kSilence, 829},
                  {"sends an empty second challenge", Fault::kEmptyChallenge, 138},
                  {"starts the longest frame and never ends it", Fault::kHugeFrame, 829}};
    for (const auto& g : kGates) {
        SCOPED_TRACE(g.name);
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.keepAliveMs = 0;
        gixgate::Gate gate(options);
        gate.OnCommand(431, [](gixgate::GatePacket&) { return std::vector<gixgate::GateMessage>{}; });
        g_Config.m_nGatePort = gate.Port();
        ASSERT_TRUE(StartProgram());
        ASSERT_NE(Scene(), nullptr);
        platform::ScopedManualTick tick(1000);
        FillAccountForm();
        ASSERT_TRUE(Scene()->StartLogin());
        ASSERT_TRUE(RunUntilState(CLoginScene::kLoginSent));
        ASSERT_TRUE(gate.WaitForCommand(431));

        const uint32_t pastTheWait = CLoginScene::kLoginReplyMs + static_cast<uint32_t>(g_Config.m_nConnectTimeOut) + 1;
        switch (g.fault) {
        case Fault::kClose: gate.CloseSession(); break;
        case Fault::kSilence: tick.Advance(pastTheWait); break;
        case Fault::kEmptyChallenge: ASSERT_TRUE(gate.Send(gixgate::GateMessage(940).String(""))); break;
        case Fault::kHugeFrame:
            ASSERT_TRUE(gate.SendRaw({0xff, 0xff, 0x01, 0x02, 0x03, 0x04}));
            tick.Advance(pastTheWait);
            break;
        }
        // The link's close reaches the program as a window message.
        ASSERT_TRUE(RunUntil([] {
            platform::MSG msg;
            while (platform::PeekMessage(&msg, nullptr, 1027, 1027, platform::PM_REMOVE))
                g_pGameApp->OnUserMsg(msg.message, msg.wParam, msg.lParam);
            return testsupport::ShownMsgBox().form != nullptr;
        }));
        EXPECT_EQ(TakeMsgBox(), Text(g.text));
        EXPECT_EQ(Scene()->GetConnectState(), CLoginScene::kIdle);
        EXPECT_TRUE(frmAccount->GetIsShow()) << "the player may try again";
        StopProgram();
    }
}
