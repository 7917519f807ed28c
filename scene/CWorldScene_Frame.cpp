// The world scene's frame: the area notices while the main character walks,
// the mouse routing by the GUI's mouse state, the held-left walk and the
// quick right click; and its keys.
#include "scene/CWorldScene.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLKeys.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "platform/Path.h"
#include "platform/Random.h"
#include "platform/WinMsg.h"
#include "scene/C3DCursorMgr.h"
#include "tables/CAreaSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMapSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CEquipMgr.h"
#include "ui/CMiniMapMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kAreaCheckMs = 200;
constexpr int kAreaCheckSpread = 300;
constexpr int kCmPerTile = 100;
// The GUI's mouse states.
constexpr int kMouseOverForm = 2;
constexpr int kMouseOverChat = 3;
constexpr int kMouseOffGui = 0;
// The engine's mouse events of the frame. A left release is the engine's
// own bit, as the GUI reads it: 0x08 there means any press.
constexpr uint32_t kLeftPress = Vexlor::VL_MOUSE_LDOWN;
constexpr uint32_t kRightPress = Vexlor::VL_MOUSE_RDOWN;
constexpr uint32_t kLeftRelease = Vexlor::VL_MOUSE_LUP;
constexpr int kHeldWalkCursor = 9;

void RestoreCursor() { GUI::CCursor::I().Restore(); }

// Ticks compare by their difference: whether tick has reached when.
bool IsReached(uint32_t tick, uint32_t when) { return static_cast<int32_t>(tick - when) >= 0; }

} // namespace

void CWorldScene::FrameMove(uint32_t tick)
{
    CGameScene::FrameMove(tick);
    Vexlor::g_Render.SetWorldViewAspect(0);
    CCharacter* main = GetMainCha();
    // The map events test where the main character stands every frame.
    if (main)
        GetEventSet()->CheckTrigger(main);
    m_pShipFactory->FrameMove();
    if (main && IsReached(tick, s_dwNextAreaCheck)) {
        s_dwNextAreaCheck = tick + kAreaCheckMs + static_cast<uint32_t>(platform::Rand() % kAreaCheckSpread);
        _CheckArea(tick);
    }
    m_MouseDown.ClearAction();
    const int state = GUI::CFormMgr::GetMouseState();
    const bool sceneMouse = state == kMouseOffGui || (state == kMouseOverChat && CGameApp::IsMouseOnScene());
    // A press on a window (a menu entry that closes its menu too) stays the
    // window's while the button is held, wherever the mouse goes.
    if (g_pGameApp && (g_pGameApp->GetMouseKeyBits() & kLeftPress))
        s_bLeftPressOnGui = !sceneMouse;
    if (state == kMouseOverForm)
        _MouseOverForm();
    else if (sceneMouse)
        _SceneMouse(tick);
    // The names over heads follow their rule wherever the mouse rests, so
    // that a window under it on entry does not keep them hidden.
    if (!sceneMouse && main && GetControlFlag().IsSet(kFlagAlive) && g_pGameApp)
        _UpdateHeadSays(main);
    m_MouseDown.GetFollowCtrl()->FrameMove();
    _QuickRightClick(tick);
    _AutoPick(tick);
}

void CWorldScene::_AutoPick(uint32_t tick)
{
    if (!s_bAutoPick || !IsReached(tick, s_dwNextAutoPick))
        return;
    s_dwNextAutoPick = tick + kAutoPickMs;
    PickAllItems();
}

// The flagged tile area, the island under the main character and the
// position on the minimap.
void CWorldScene::_CheckArea(uint32_t)
{
    CCharacter* main = GetMainCha();
    if (CCameraCtrl* camera = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr)
        PlayEnvSound(static_cast<int>(camera->m_RefPos.x * 100.0f), static_cast<int>(camera->m_RefPos.y * 100.0f));
    if (Vexlor::VLMap* map = GetTerrain()) {
        const int tileX = main->GetCurX() / kCmPerTile;
        const int tileY = main->GetCurY() / kCmPerTile;
        const bool inside = (map->GetTileRegionAttr(tileX, tileY) & kInsideAttr) != 0;
        if (inside != s_bInside && g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(inside ? kTextInside : kTextOutside));
        s_bInside = inside;
        const CMapInfo* mapInfo = GetCurMapInfo();
        if (mapInfo && mapInfo->btHasAreas) {
            const Vexlor::VLTile* tile = map->GetTile(tileX, tileY);
            const int island = tile ? tile->getIsland() : 0;
            if (island != m_nIslandID) {
                m_nIslandID = island;
                _ShowIsland(island);
            }
        }
    }
    g_stMiniMapMgr.RefreshPos(main->GetCurX(), main->GetCurY());
}

void CWorldScene::_ShowIsland(int island)
{
    s_pArea = GetAreaInfo(island);
    if (s_pArea) {
        if (g_pGameApp) {
            g_pGameApp->ShowHudText("%s", s_pArea->szDataName);
            g_pGameApp->PlayBkgMusic(s_pArea->nMusic);
        }
        g_stMiniMapMgr.SetMapName(s_pArea->szDataName);
        return;
    }
    const CMapInfo* mapInfo = GetCurMapInfo();
    if (!mapInfo)
        return;
    const std::string name = std::string(mapInfo->szDisplayName) + Text(kTextNoArea);
    g_stMiniMapMgr.SetMapName(name.c_str());
    if (g_pGameApp)
        g_pGameApp->ShowHudText("%s", name.c_str());
}

// The mouse over a form: the cursor tells whether a skill is ready.
void CWorldScene::_MouseOverForm()
{
    CCharacter* main = GetMainCha();
    if (!main || !GetControlFlag().IsSet(kFlagAlive) || !g_pGameApp) {
        RestoreCursor();
        return;
    }
    C3DCursorMgr* cursors = g_pGameApp->GetCursor3D();
    const CSkillRecord* ready = CCharacter::GetReadySkill();
    if (ready && ready->IsTargetArea()) {
        SetCursorMode(1);
        cursors->Select(1);
        GUI::CCursor::I().SetCursor(kCursorSkill);
        return;
    }
    cursors->Select(0);
    SetCursorMode(2);
    if (ready)
        GUI::CCursor::I().SetCursor(kCursorSkill);
    else
        RestoreCursor();
}

// The mouse on the scene: the hover, a press turned into the mouse
// controller's action, or the held-left walk.
void CWorldScene::_SceneMouse(uint32_t tick)
{
    CCharacter* main = GetMainCha();
    if (!main || !GetControlFlag().IsSet(kFlagAlive) || !g_pGameApp) {
        RestoreCursor();
        return;
    }
    const uint32_t events = g_pGameApp->GetMouseKeyBits();
    if (!s_bHeldLeft) {
        if (CGameApp::IsMouseContinue(0) && !s_bLeftPressOnGui) {
            s_bHeldLeft = true;
            RestoreCursor();
        } else if (events & kLeftPress) {
            _UpdateCursor(tick);
            m_MouseDown.OnClick();
        } else if (events & kRightPress) {
            g_pGameApp->GetCursor3D()->Select(0);
            SetCursorMode(2);
            RestoreCursor();
            _RightPress();
        } else {
            _UpdateCursor(tick);
        }
        return;
    }
    if (!(events & kLeftRelease)) {
        GUI::CCursor::I().SetCursor(kHeldWalkCursor);
        m_MouseDown.HoldMove();
        return;
    }
    D3DXVECTOR3 point;
    if (events & kLeftPress) {
        if (GetPickPos(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY(), &point))
            m_MouseDown.MoveTo(main, static_cast<int>(point.x * 100.0f), static_cast<int>(point.y * 100.0f),
                               false, false, true);
    } else if (CActor* actor = main->GetActor();
               actor && dynamic_cast<CMoveState*>(actor->GetCurState()) != nullptr) {
        actor->CancelState();
    }
    RestoreCursor();
    s_bHeldLeft = false;
}

// A right click released within 200 ms drops the ready skill and closes
// what the main character does.
void CWorldScene::_QuickRightClick(uint32_t tick)
{
    if (!g_pGameApp)
        return;
    if (g_pGameApp->GetMouseKeyBits() & kRightPress)
        s_dwQuickClickEnd = tick + kQuickClickMs;
    const bool late = tick != s_dwQuickClickEnd && IsReached(tick, s_dwQuickClickEnd);
    if (!g_pGameApp->GetInput().ButtonWentUp(1) || late)
        return;
    CCharacter::ResetReadySkill();
    if (CCharacter* main = GetMainCha())
        if (CActor* actor = main->GetActor(); actor && actor->GetCurState())
            actor->GetCurState()->Close();
    if (GUI::CFormMgr::GetMouseState() == kMouseOffGui)
        m_MouseDown.Reset();
}

bool CWorldScene::MouseDown(int button)
{
    if (GetPickX() <= 0.0f)
        return false;
    CCharacter* main = GetMainCha();
    if (!main || !GetControlFlag().IsSet(kFlagAlive) || button != 0)
        return false;
    if (s_nCursorMode == 2 && g_pGameApp) {
        const float x = GetPickX();
        const float y = GetPickY();
        g_pGameApp->GetCursor3D()->SetPos(D3DXVECTOR3(x, y, GetGridHeight(x, y)));
    }
    GUI::CUIInterface::CloseAllForm();
    m_pShipFactory->CloseNpcList();
    return true;
}

// The debug keys of the world: R asks the server for a look change, 5
// switches to an 800 x 600 full screen.
bool CWorldScene::HandleKeyDown()
{
    constexpr int kFullScreenFormat = 80;
    constexpr int16_t kLookChangeType = 201;
    if (g_pGameApp && g_pGameApp->IsKeyDown(Vexlor::DIK_R))
        if (CCharacter* main = GetMainCha()) {
            stNetLookChange look{};
            look.sTypeID = kLookChangeType;
            CS_BeginAction(main, kActionLook, &look, nullptr);
        }
    if (g_pGameApp && g_pGameApp->IsKeyDown(Vexlor::DIK_5))
        g_pGameApp->SetScreen(800, 600, kFullScreenFormat, true);
    return CGameScene::HandleKeyDown();
}

void CWorldScene::OnKeyDown(int key)
{
    CCharacter* main = GetMainCha();
    if (!main || !GetControlFlag().IsSet(kFlagAlive) || !g_pGameApp)
        return;
    if (g_pGameApp->IsDebugKey() && key == platform::VK_F11)
        return;
    if (g_TerrainEditor.IsEnable()) {
        if (key == platform::VK_F11)
            main->SetIsShowRot(!main->GetIsShowRot());
        else if (key == platform::VK_F12)
            _NextModelPart(main);
    }
    CGameApp& app = *g_pGameApp;
    if (app.IsCtrlPress()) {
        if (key == 'S') {
            m_bGuildLife = !m_bGuildLife;
        } else if (key == 'A') {
            m_MouseDown.PickAll(main);
            if (app.IsShiftPress()) {
                s_bAutoPick = !s_bAutoPick;
                app.SysInfo("%s", Text(s_bAutoPick ? kTextAutoPickOn : kTextAutoPickOff));
            }
        } else if (key == 'M' && app.IsAltPress()) {
            g_Config.SetRunMode(g_Config.m_btRunMode == 0);
        } else if (key == 'B') {
            s_bBoothModel = !s_bBoothModel;
            app.SysInfo("%s", Text(s_bBoothModel ? kTextBoothModelOn : kTextBoothModelOff));
            for (int i = 0; i < GetChaCnt(); ++i)
                if (CCharacter* cha = GetCha(i); cha->IsValid())
                    cha->RefreshShopModel();
        }
    }
    if (key == platform::VK_INSERT && !main->IsBoat()) {
        CActor* actor = main->GetActor();
        if (!actor)
            return;
        if (dynamic_cast<CInsertState*>(actor->GetCurState())) {
            actor->CancelState();
            return;
        }
        auto insert = std::make_unique<CInsertState>(actor);
        insert->SetIsSend(true);
        insert->SetAngle(main->GetYaw());
        actor->SwitchState(std::move(insert));
        return;
    }
    g_stEquipMgr.OnFastKey(key);
}

// F12 in the editor: the next model file of the main character's record
// tried on, part by part (0 to 4) and variant by variant; a part the server
// must know of is sent as a try-on request.
void CWorldScene::_NextModelPart(CCharacter* main)
{
    constexpr int kLastPart = 4;
    constexpr int kResOptionBodyLoad = 1;
    Vexlor::VLOptionSet* res = Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr();
    const int previous = res->GetOption(kResOptionBodyLoad);
    res->SetOption(kResOptionBodyLoad, 0);
    const CChaRecord* record = main->GetDefaultChaInfo();
    if (main->IsBoat()) {
        LG("info", "%s\n", Text(kTextBoatParts));
    } else if (record) {
        if (main->GetTypeID() != s_ModelTry.nType) {
            s_ModelTry = ModelTry{main->GetTypeID(), 1, 0};
        }
        if (s_ModelTry.nPart > kLastPart) {
            s_ModelTry.nPart = 0;
            ++s_ModelTry.nVariant;
        }
        if (s_ModelTry.nVariant >= record->sPartSetNum)
            s_ModelTry.nVariant = 0;
        const int file = s_ModelTry.nVariant * 10000 + record->sBoneID * 1000000 + s_ModelTry.nPart;
        char path[64];
        std::snprintf(path, sizeof(path), ".\\model\\character\\%010d.lgo", file);
        if (platform::PathExists(path)) {
            main->LoadPartByID(s_ModelTry.nPart, file);
            stNetTemp part{file, s_ModelTry.nPart};
            CS_BeginAction(main, kActionTemp, &part, nullptr);
        }
        ++s_ModelTry.nPart;
    }
    res->SetOption(kResOptionBodyLoad, previous);
}
