/*
 * Turns the developer keys into switches of the scene and requests to the application.
 * HandleKeyDown walks one if chain, and its on/off keys flip a state and then read it back, so the
 * tip tells the state that took hold. Print Screen is passed to _PrintScreenKey, which chooses
 * between capture and screenshot by the modifier keys. The tip helpers rely on HandleKeyDown
 * having checked the global application first.
 */
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "scene/CWorldBigMap.h"

namespace {

constexpr int kTextDrawModeOn = 329;
constexpr int kTextDrawModeOff = 330;
constexpr int kTextPrintsOn = 331;
constexpr int kTextPrintsOff = 332;
constexpr int kTextF6 = 333;
constexpr int kTextHelpersOn = 334;
constexpr int kTextHelpersOff = 335;
constexpr int kTextObjectsOn = 336;
constexpr int kTextObjectsOff = 337;
constexpr int kTextPathDebug = 338;
constexpr int kTextKindListsOn = 215;
constexpr int kTextKindListsOff = 216;
constexpr int kMinShowSize = 8;

// The text goes in as an argument of "%s", so a percent sign inside it is shown as it is and not
// taken as a format.
void Tip(int text) { g_pGameApp->AddTipText("%s", Text(text)); }
void TipSwitch(bool on, int textOn, int textOff) { Tip(on ? textOn : textOff); }

} // namespace

// The developer keys of every scene: the first key down this frame in the
// table's order acts and hides the ones after it.
bool CGameScene::HandleKeyDown()
{
    if (!g_pGameApp)
        return false;
    CGameApp& app = *g_pGameApp;
    using namespace Vexlor;
    if (app.IsKeyDown(DIK_V)) {
        SetObjDrawMode(GetObjDrawMode() ? 0 : 1);
        TipSwitch(GetObjDrawMode() != 0, kTextDrawModeOn, kTextDrawModeOff);
    } else if (app.IsKeyDown(DIK_F5)) {
        // One flag drives print channels 3 and 0, so the two cannot drift apart through this key.
        s_bDebugPrint = !s_bDebugPrint;
        g_Render.EnablePrint(3, s_bDebugPrint);
        g_Render.EnablePrint(0, s_bDebugPrint);
        TipSwitch(s_bDebugPrint, kTextPrintsOn, kTextPrintsOff);
    } else if (app.IsKeyDown(DIK_F6)) {
        Tip(kTextF6);
    } else if (app.IsKeyDown(DIK_F7)) {
        ShowSceneObjHelper(!IsShowHelperMesh());
        TipSwitch(IsShowHelperMesh(), kTextHelpersOn, kTextHelpersOff);
    } else if (app.IsKeyDown(DIK_F8)) {
        SetF8Switch(!IsShowSceneObj());
        TipSwitch(IsShowSceneObj() != 0, kTextObjectsOn, kTextObjectsOff);
    } else if (app.IsKeyDown(DIK_F9)) {
    } else if (app.IsKeyDown(DIK_SYSRQ)) {
        _PrintScreenKey(app);
    } else if (app.IsKeyDown(DIK_INSERT)) {
        app.EnableSprintAvi(1);
    } else if (app.IsKeyDown(DIK_HOME)) {
    } else if (app.IsKeyDown(DIK_9)) {
        Vexlor::VLMap* map = GetTerrain();
        // Both sides must be above the minimum, as they shrink together: 9 by 9 becomes 8 by 8 and
        // stays there, and 12 by 8 does not shrink at all.
        if (map && map->GetShowWidth() > kMinShowSize && map->GetShowHeight() > kMinShowSize)
            map->SetShowSize(map->GetShowWidth() - 1, map->GetShowHeight() - 1);
    } else if (app.IsKeyDown(DIK_0)) {
        if (Vexlor::VLMap* map = GetTerrain())
            map->SetShowSize(map->GetShowWidth() + 1, map->GetShowHeight() + 1);
    } else if (app.IsKeyContinue(DIK_F11)) {
        SetIsShowSceneObj(!IsShowTypeLists());
        TipSwitch(IsShowTypeLists() != 0, kTextKindListsOn, kTextKindListsOff);
    } else if (app.IsKeyDown(DIK_X)) {
        SetShowPath(!IsShowPath());
        Tip(kTextPathDebug);
    } else if (app.IsKeyDown(DIK_M)) {
        CWorldBigMap& bigMap = GetWorldBigMap();
        if (bigMap.IsLoaded())
            bigMap.Free();
        else
            bigMap.Load();
    }
    // The result is false even after a key has acted, so the caller cannot tell from it whether a
    // key was used.
    return false;
}

// Stops a running frame capture; otherwise Ctrl starts one, and without it
// a screenshot, with Shift and a map also the whole map for the minimap.
void CGameScene::_PrintScreenKey(CGameApp& app)
{
    // Tested before Ctrl, so that Ctrl with the key also stops a running capture instead of asking
    // for a second start.
    if (app.IsEnableSpAvi()) {
        app.EnableSprintAvi(0);
        return;
    }
    if (app.IsCtrlPress()) {
        app.EnableSprintAvi(1);
        return;
    }
    app.EnableSprintScreen(1);
    if (app.IsShiftPress() && GetTerrain()) {
        // Integer division drops the rest: a map 4096 wide gives 4096 / 40 = 102.
        app.SetMinimapShotArea(0, 0, GetTerrain()->GetWidth() / 40, GetTerrain()->GetHeight() / 40);
        app.EnableSprintSmMap(1);
    }
}
