// What the login road's replies do to the scenes: the selection scene gets
// the account's characters, refusals show their texts.
#include "net/LoginHandlers.h"

#include "app/CGameApp.h"
#include "app/ServerErrorInfo.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CCursor.h"
#include "net/NetIF.h"
#include "scene/CCreateChaScene.h"
#include "scene/CLoginScene.h"
#include "scene/CSelectChaScene.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/EnterMapTime.h"

#include <vector>

namespace {

enum LoginText {
    kTextChaLine = 248,
    kTextNotLoginScene = 249,
    kTextFailNotLoginScene = 250,
    kTextTooManyFailures = 251,
    kTextCode1006 = 252,
    kTextCode1001 = 253,
    kTextPwdCode532 = 172,
    kTextPwdFailed = 375,
    kTextPwdCode534 = 801,
    kTextDelWrongPwd = 802,
};

constexpr int kLoginKind = 0;
constexpr int kSelectKind = 2;
constexpr uint16_t kCodeAccountBusy = 1001;
constexpr uint16_t kCodeRepeated = 1002;
constexpr uint16_t kCodeBlocked = 1006;
constexpr uint16_t kCodeExists = 532;
constexpr uint16_t kCodeWrongPwd = 534;
constexpr size_t kRepeatedLimit = 4;
constexpr uint32_t kRepeatedWindowMs = 60000;

void LogChaList(int count, const NetChaListEntry* list)
{
    for (int i = 0; i < count; ++i) {
        const NetChaListEntry& cha = list[i];
        const stNetChangeChaPart& look = cha.look;
        // The finished line goes through "%s", so a percent sign in a character's name is not
        // taken as a format.
        LG("select", "%s",
           FormatMessageText(Text(kTextChaLine), cha.strName.c_str(), cha.strJob.c_str(), int(cha.sLevel),
                             int(look.sTypeID), int(look.SLink[0].sID), int(look.SLink[1].sID),
                             int(look.SLink[2].sID), int(look.SLink[3].sID), int(look.SLink[4].sID))
               .c_str());
    }
}

// Null when there is no current scene or it is of another class; the callers use this to tell
// whether a login reply still has its scene.
CLoginScene* CurrentLoginScene() { return dynamic_cast<CLoginScene*>(CGameApp::GetCurScene()); }

void ShowConnecting(bool show)
{
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(show);
}

// The process's 1002 refusals: the fourth within a minute ends the program.
std::vector<uint32_t>& RepeatedTicks()
{
    // The list lives as long as the process, so the refusals keep counting when the login scene is
    // left and entered again.
    static std::vector<uint32_t> ticks;
    return ticks;
}

void ShowDoublePwdError(uint16_t code)
{
    // Only 532 and 534 have texts of their own here; any other code gets the general failure text.
    if (code == kCodeExists)
        g_stDoublePwdMgr.ShowRefusal(FormatMessageText(Text(kTextPwdCode532), "").c_str());
    else if (code == kCodeWrongPwd)
        g_stDoublePwdMgr.ShowRefusal(Text(kTextPwdCode534));
    else
        g_stDoublePwdMgr.ShowRefusal(Text(kTextPwdFailed));
}

void PlaceChaList(int count, const NetChaListEntry* list)
{
    // The scene is loaded first, since the lookup below can only find a selection scene that is
    // already current. If none is found, the list is dropped.
    CGameApp::LoadSceneScript(kSelectKind);
    if (CSelectChaScene* scene = CSelectChaScene::GetCurrScene())
        (void)scene->SetChaList(list, count);
}

} // namespace

void NetLoginSuccess(uint8_t doublePwd, int count, const NetChaListEntry* list)
{
    // Stored before the scene is checked, so the flag is kept even when the rest of the reply is
    // dropped.
    g_Config.m_bDoublePwd = doublePwd != 0;
    LG("select", "NetLoginSuccess - CharNum:%d\n", count);
    LogChaList(count, list);
    CLoginScene* login = CurrentLoginScene();
    if (!login) {
        LG("protocol", "%s", Text(kTextNotLoginScene));
        return;
    }
    // The last use of the login scene, made before PlaceChaList loads the selection scene in its
    // place.
    login->SetLoginFailed(0);
    PlaceChaList(count, list);
    ShowConnecting(false);
}

void NetLoginFailure(uint16_t code)
{
    LG("select", "NetLoginFailure - Errno:%d, Info:%s\n", int(code), GetServerErrorInfo(code));
    CLoginScene* login = CurrentLoginScene();
    if (!login) {
        LG("protocol", "%s", Text(kTextFailNotLoginScene));
        return;
    }
    // Done before the codes are told apart, so the scene learns of the answer whichever refusal it
    // is.
    login->OnLoginAnswered();
    switch (code) {
    case kCodeAccountBusy: CGameApp::MsgBox("%s", Text(kTextCode1001)); break;
    case kCodeRepeated: {
        login->SetLoginFailed(1);
        login->ShowLoginError(code, "NetLoginFailure");
        std::vector<uint32_t>& ticks = RepeatedTicks();
        ticks.push_back(CGameApp::GetCurTick());
        // Looks at the newest refusal and the one three before it. Ticks 1000, 20000, 40000 and
        // 61000 give 61000 - 1000 = 60000, which still counts; a last tick of 61001 does not. The
        // unsigned difference also holds when the tick counter wraps past zero between the two.
        if (ticks.size() >= kRepeatedLimit && ticks.back() - ticks[ticks.size() - kRepeatedLimit] <= kRepeatedWindowMs) {
            CGameApp::MsgBox("%s", Text(kTextTooManyFailures));
            if (g_pGameApp)
                g_pGameApp->SetIsRun(false);
        }
        break;
    }
    case kCodeBlocked: CGameApp::MsgBox("%s", Text(kTextCode1006)); break;
    default: login->ShowLoginError(code, "NetLoginFailure"); break;
    }
}

void NetBeginPlay(uint16_t code)
{
    LG("select", "NetBeginPlay - Errno:%d, Info:%s\n", int(code), GetServerErrorInfo(code));
    if (CSelectChaScene* scene = CSelectChaScene::GetCurrScene())
        scene->ShowError(code, "NetBeginPlay");
}

void NetEndPlay(int count, const NetChaListEntry* list)
{
    LG("select", "NetEndPlay - CharNum:%d\n", count);
    LogChaList(count, list);
    // The login scene is loaded first, so that its forms can be set to match the link: closed
    // while connected, the region form otherwise. The selection scene with the list is then loaded
    // over it at the end.
    CGameApp::LoadSceneScript(kLoginKind);
    SetEnterMapTime(0);
    if (CLoginScene* login = CurrentLoginScene()) {
        if (g_pNetIF && g_pNetIF->IsConnected())
            login->CloseForms();
        else
            login->ShowRegionForm();
    }
    g_stEquipMgr.SetIsLock(false);
    PlaceChaList(count, list);
}

void NetNewCha(uint16_t code)
{
    LG("select", "NetNewCha - Errno:%d, Info:%s\n", int(code), GetServerErrorInfo(code));
    auto* scene = dynamic_cast<CCreateChaScene*>(CGameApp::GetCurScene());
    // The answer matters only to the creation scene; if the player has left it, nothing but the
    // log line remains.
    if (!scene)
        return;
    if (code == 0)
        scene->OnNewChaOk();
    else
        scene->OnNewChaError(code, "NetNewCha");
}

void NetDelCha(uint16_t code)
{
    LG("select", "NetDelCha - Errno:%d, Info:%s\n", int(code), GetServerErrorInfo(code));
    // A wrong second password is handled apart: the refusal appears in the password manager, whose
    // forms stay open, and not as an error of the selection scene.
    if (code == kCodeWrongPwd) {
        ShowConnecting(false);
        g_stDoublePwdMgr.ShowRefusal(Text(kTextDelWrongPwd));
        return;
    }
    CSelectChaScene* scene = CSelectChaScene::GetCurrScene();
    if (code != 0) {
        if (scene)
            scene->ShowError(code, "NetDelCha");
    } else {
        // The forms close on success even when the selection scene is no longer current.
        g_stDoublePwdMgr.CloseAllForm();
        if (scene)
            scene->OnChaDeleted();
    }
    ShowConnecting(false);
}

void NetDoublePwdCreate(uint16_t code)
{
    // The cursor goes back to normal before the code is looked at, so a refusal resets it too.
    GUI::CCursor::I().SetCursorIndex(GUI::CCursor::kNormal);
    if (code != 0) {
        ShowDoublePwdError(code);
        return;
    }
    // Set before RefreshButtons, so that the buttons are refreshed with the new state already in
    // the settings.
    g_Config.m_bDoublePwd = 1;
    if (CSelectChaScene* scene = CSelectChaScene::GetCurrScene()) {
        scene->RefreshButtons();
        if (scene->GetChaCount() == 0)
            scene->ShowWelcome();
    }
    g_stDoublePwdMgr.CloseAllForm();
}

void NetDoublePwdAlter(uint16_t code)
{
    GUI::CCursor::I().SetCursorIndex(GUI::CCursor::kNormal);
    if (code != 0) {
        ShowDoublePwdError(code);
        return;
    }
    g_Config.m_bDoublePwd = 1;
    g_stDoublePwdMgr.CloseAllForm();
}
