/*
 * Carries a leave request from the menu's answer to its end within one call. An entry method
 * records the kind, tells the server and calls Execute, which takes the kind and either hands over
 * to the login scene or stops the program. The server call has to come before Execute, because for
 * a relogin or an exit Execute closes the connection.
 */
#include "ui/CExitCtrl.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "scene/CLoginScene.h"
#include "ui/CMiniMapMgr.h"
#include "ui/EnterMapTime.h"

GUI::CExitCtrl g_stExitCtrl;

namespace GUI {
namespace {

constexpr int kLoginSceneKind = 0;

// Null when the current scene is of another class, so callers need a single check.
CLoginScene* CurLoginScene() { return dynamic_cast<CLoginScene*>(CGameApp::GetCurScene()); }

} // namespace

void CExitCtrl::Request(Kind kind)
{
    m_nKind = kind;
    m_dwRequestTick = CGameApp::GetCurTick();
    m_dwCountdownEnd = 0;
}

void CExitCtrl::ChangeCha()
{
    Request(kChangeCha);
    g_stMiniMapMgr.CloseSearch();
    CS_EndPlay();
    Execute();
}

void CExitCtrl::Relogin()
{
    Request(kRelogin);
    g_stMiniMapMgr.CloseSearch();
    CS_Logout();
    Execute();
}

void CExitCtrl::Exit()
{
    Request(kExit);
    CS_Logout();
    Execute();
}

bool CExitCtrl::Execute()
{
    const Kind kind = m_nKind;
    // Cleared first: the disconnect below posts the connection-lost
    // message, which must find nothing pending.
    m_nKind = kNone;
    switch (kind) {
    case kNone: return false;
    // No disconnect here, unlike the other two kinds: the character list still has to arrive over
    // this connection.
    case kChangeCha: _BackToLogin(kind); break;
    case kRelogin:
        CS_Disconnect(kLeaveReason);
        _BackToLogin(kind);
        break;
    case kExit:
        CS_Disconnect(kLeaveReason);
        SetEnterMapTime(0);
        if (g_pGameApp)
            g_pGameApp->SetIsRun(false);
        break;
    }
    return true;
}

// The login scene takes over; after a character change it waits, forms
// closed, for the character list while the link holds.
void CExitCtrl::_BackToLogin(Kind kind)
{
    SetEnterMapTime(0);
    CGameApp::LoadSceneScript(kLoginSceneKind);
    // Looked up after the load, since it reads whatever scene is current by then.
    CLoginScene* login = CurLoginScene();
    if (!login)
        return;
    if (kind == kChangeCha && g_pNetIF && g_pNetIF->IsConnected())
        login->CloseForms();
    else
        login->ShowRegionForm();
}

void CExitCtrl::StartCountdown(uint32_t ms)
{
    m_dwCountdownEnd = CGameApp::GetCurTick() + ms;
    // The division drops the remainder: 5900 ms is announced as 5.
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(kCountdownText), static_cast<int>(ms / 1000)).c_str());
}

void CExitCtrl::StopCountdown()
{
    m_nKind = kNone;
    m_dwCountdownEnd = 0;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kCancelledText));
}

} // namespace GUI
