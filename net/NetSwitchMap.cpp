#include "net/NetSwitchMap.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Tick.h"
#include "scene/CWorldScene.h"
#include "tables/CMapSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CStartMgr.h"
#include "ui/EnterMapTime.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/UIChat.h"

#include <memory>

namespace {

constexpr int16_t kMapBusy = 8;
constexpr int kMapBusyText = 271;
constexpr int kNoSuchMapText = 831;
constexpr int kSwitchLoadingFrames = 40;
constexpr int kWorldSceneKind = 1;
// The forms of the world belong to this template.
constexpr int kWorldTemplete = 1;

void ShowConnecting(bool show)
{
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(show);
}

// The box's OK ends the play at the server, which sends the character list
// again, so the player can choose another character.
void BackToSelection(GUI::CCompent*, int, int, int, uint32_t) { g_stExitCtrl.ChangeCha(); }

// The server put the player in a map this game's map table lacks: nothing
// can be shown, so the player is told and sent back to the selection. Only
// the box's OK leaves it: Escape would leave the player with neither.
void RefuseUnknownMap(const std::string& name)
{
    LG("switchmap", "msgNetSwitchMap - GetMapInfo(%s) return NULL\n", name.c_str());
    ShowConnecting(false);
    const GUI::stMsgBox* box =
        GUI::CBoxMgr::ShowMsgBox(BackToSelection, FormatMessageText(Text(kNoSuchMapText), name).c_str(), true);
    if (box && box->frmDialog)
        box->frmDialog->SetIsEscClose(false);
}

// With the loading screen the log files close, unless the console is on.
void CloseLogsForLoading(const stNetSwitchMapInfo& info)
{
    if (info.chLoading == 1 && !g_Config.IsConsole())
        LG_CloseAll();
}

void SwitchWorldMap(CWorldScene& scene, const stNetSwitchMapInfo& info, const CMapInfo& map)
{
    if (info.chLoading == 1) {
        if (g_pGameApp)
            g_pGameApp->Loading(kSwitchLoadingFrames);
        CloseLogsForLoading(info);
    }
    if (!scene.SwitchMap(map.nID))
        LG("switchmap", "msgNetSwitchMap(%s) SwitchMap Failed\n", info.strMapName.c_str());
}

// A new stay in the world: the scene is made for the map, and the chat and
// the social lists start empty.
void EnterWorld(const stNetSwitchMapInfo& info, const CMapInfo& map)
{
    SceneDesc desc;
    desc.strName = map.szDisplayName;
    desc.strMapName = map.szDataName;
    desc.nType = kWorldSceneKind;
    desc.nUITemplete = kWorldTemplete;
    std::unique_ptr<CGameScene> made(g_pGameApp ? g_pGameApp->CreateScene(&desc) : nullptr);
    if (!dynamic_cast<CWorldScene*>(made.get())) {
        LG("switchmap", "msgNetSwitchMap(%s) CreateScene return NULL\n", info.strMapName.c_str());
        return;
    }
    g_pGameApp->GotoScene(made.release(), true, info.chLoading == 1);
    ClearChatSessions();
    if (GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr())
        teams->ClearAll();
    GUI::CCozeForm::GetInstance()->Reset();
    g_stMiniMapMgr.ClearSearch();
    CloseLogsForLoading(info);
    SetEnterMapTime(platform::GetTickCount());
}

} // namespace

void NetSwitchMap(const stNetSwitchMapInfo& info)
{
    g_stExitCtrl.Clear();
    if (info.sErrorNo == kMapBusy) {
        CGameApp::MsgBox("%s", Text(kMapBusyText));
        ShowConnecting(false);
        return;
    }
    if (info.sErrorNo != 0) {
        if (g_pGameApp)
            g_pGameApp->PostAppMessage(APP_MSG_SERVER_ERROR, static_cast<platform::WPARAM>(info.sErrorNo), 0);
        return;
    }
    GUI::CStartMgr::SetShowVHelp(info.bShowHelp);
    GUI::CStartMgr::SetIsCanTeam(info.bCanTeam);
    if (GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr())
        teams->ClearNearby();

    const CMapInfo* map = GetMapInfoByName(info.strMapName.c_str());
    if (!map) {
        RefuseUnknownMap(info.strMapName);
        return;
    }
    g_stMiniMapMgr.SetMapName(map->szDisplayName);
    ShowConnecting(false);
    // The own characters' nodes go with the old map; the message makes them
    // again.
    g_stBoatMgr.Reset();
    if (auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()))
        SwitchWorldMap(*world, info, *map);
    else
        EnterWorld(info, *map);
}
