// The login road's handlers on the real scenes: a login reply runs the
// selection scene with the account's characters, refusals show their
// texts, and the account replies reach the selection scene.
#include "LoginSceneFixture.h"

#include "app/ServerErrorInfo.h"
#include "base/MessageFormat.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/LoginHandlers.h"
#include "scene/CSelectChaScene.h"
#include "ui/CDoublePwdMgr.h"

#include <string>

namespace {

class LoginHandlersTest : public AccountSceneFixture {
protected:
    // Feeds the reply straight to its handler, without a gate or a link. Only the first count
    // entries are meant: 2 gives Anna and Bo, 0 an account without characters, and more than 2
    // would reach past the array.
    CSelectChaScene* LogIn(uint8_t doublePwd, int count)
    {
        const NetChaListEntry list[] = {ListEntry("Anna", 1, 5), ListEntry("Bo", 201, 5)};
        NetLoginSuccess(doublePwd, count, list);
        return CSelectChaScene::GetCurrScene();
    }
};

} // namespace

TEST_F(LoginHandlersTest, ALoginReplyRunsTheSelectionSceneWithTheCharacters)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    Scene()->SetLoginFailed(1);
    CSelectChaScene* scene = LogIn(1, 2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetChaCount(), 2);
    EXPECT_EQ(g_Config.m_bDoublePwd, 1);
    // The line's end belongs to the search, so a count such as 20 would not match.
    EXPECT_NE(ReadLog("select").find("NetLoginSuccess - CharNum:2\n"), std::string::npos);
    EXPECT_NE(ReadLog("select").find("Anna Sailor Lv5"), std::string::npos);

    // A second reply while the selection scene is current only logs.
    NetLoginSuccess(0, 0, nullptr);
    // The same pointer as before: the reply with no characters neither replaces the scene nor
    // starts another.
    EXPECT_EQ(CSelectChaScene::GetCurrScene(), scene);
    EXPECT_NE(ReadLog("protocol").find(Text(249)), std::string::npos);
    EXPECT_EQ(g_Config.m_bDoublePwd, 0) << "the flag follows every reply";
}

TEST_F(LoginHandlersTest, RefusalsShowTheirTextsAndTheFourthRepeatedWithinAMinuteQuits)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    const struct {
        uint16_t code;
        // 1001 and 1006 have texts of their own, while 5 stands for the codes that fall back on
        // the general server text.
        std::string box;
    } kCases[] = {{1001, Text(253)}, {1006, Text(252)}, {5, GetServerErrorInfo(5)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        NetLoginFailure(c.code);
        EXPECT_EQ(TakeMsgBox(), c.box);
    }
    // The process keeps every 1002: each run of this test starts far from
    // the last one's ticks and from the frame ticks of other tests.
    static uint32_t s_base = 0x80000000u;
    s_base += 10'000'000;
    // The refusals come at 0, 20000 and 40000 after the base. Each shows the server's text and
    // leaves the program running.
    for (uint32_t i = 0; i < 3; ++i) {
        CGameApp::SetCurTick(s_base + i * 20000);
        NetLoginFailure(1002);
        EXPECT_EQ(TakeMsgBox(), GetServerErrorInfo(1002));
        EXPECT_EQ(Scene()->GetLoginFailed(), 1);
        EXPECT_TRUE(g_pGameApp->IsRun());
    }
    // Exactly 60000 after the first one, which still counts, so this is the fourth within the
    // minute and brings another text and the end.
    CGameApp::SetCurTick(s_base + 60000);
    NetLoginFailure(1002);
    EXPECT_EQ(TakeMsgBox(), Text(251));
    EXPECT_FALSE(g_pGameApp->IsRun());

    // The quit only cleared the flag, so it is set again before the last case.
    g_pGameApp->SetIsRun(true);
    // Leaves the login scene; the same code 1001 that showed a box above is now only logged.
    CGameApp::LoadSceneScript(2);
    NetLoginFailure(1001);
    EXPECT_EQ(TakeMsgBox(), "") << "not on the login scene";
    EXPECT_NE(ReadLog("protocol").find(Text(250)), std::string::npos);
}

TEST_F(LoginHandlersTest, TheAccountRepliesReachTheSelectionScene)
{
    ASSERT_TRUE(StartProgram());
    CSelectChaScene* scene = LogIn(1, 0);
    ASSERT_NE(scene, nullptr);

    NetBeginPlay(0);
    EXPECT_EQ(TakeMsgBox(), GetServerErrorInfo(0)) << "even code 0 shows its text";

    // Opened first, so that the refusal can be seen to keep the form and code 0 to close it.
    g_stDoublePwdMgr.ShowInputForm();
    NetDelCha(534);
    EXPECT_EQ(TakeMsgBox(), Text(802));
    EXPECT_TRUE(g_stDoublePwdMgr.IsPwdFormShown()) << "534 leaves the forms open";
    NetDelCha(0);
    EXPECT_FALSE(g_stDoublePwdMgr.IsPwdFormShown());

    const struct {
        uint16_t code;
        std::string box;
    } kPwdCases[] = {{532, FormatMessageText(Text(172), "")}, {534, Text(801)}, {9, Text(375)}};
    for (const auto& c : kPwdCases) {
        SCOPED_TRACE(c.code);
        NetDoublePwdCreate(c.code);
        EXPECT_EQ(TakeMsgBox(), c.box);
        NetDoublePwdAlter(c.code);
        EXPECT_EQ(TakeMsgBox(), c.box);
    }
    // The login reply had set the flag to 1, so it is cleared to show that the successful creation
    // sets it.
    g_Config.m_bDoublePwd = 0;
    g_stDoublePwdMgr.ShowCreateForm();
    NetDoublePwdCreate(0);
    EXPECT_EQ(g_Config.m_bDoublePwd, 1);
    EXPECT_FALSE(g_stDoublePwdMgr.IsPwdFormShown());
    EXPECT_TRUE(GUI::CFormMgr::I().Find("frmWelcomeNotice")->GetIsShow()) << "no character yet: the welcome";
}
