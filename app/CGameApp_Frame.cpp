#include "app/CGameApp.h"

#include "app/GameModules.h"
#include "base/CStopWatch.h"
#include "base/GameConfig.h"
#include "devtools/CTerrainEditor.h"
#include "scene/CGameScene.h"
#include "scene/CursorObj.h"
#include "scene/ScriptDlg.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "tables/VLTexSet.h"
#include "ui/CUIInterface.h"

namespace {

constexpr uint32_t kNetStepMs = 1000;

} // namespace

void CGameApp::FrameMove(uint32_t tick)
{
    GameModules& m = g_GameModules;
    _FrameMoveCamera(tick);
    Vexlor::ResMgr.FrameMove(tick);
    GUI::CUIInterface::FrameMoveAll(tick);
    if (CGameScene* scene = GetCurScene())
        scene->FrameMove(tick);
    _FrameMoveMusic();
    if (!GetConsole()->IsVisible())
        PollCameraKeys();
    CallHook(m.frameMoveAfterScene, tick);
    if (g_Config.m_bEditor)
        g_TerrainEditor.FrameMove(tick);
    if (CursorObj* cursor = m_Cursor3D.GetCursor())
        cursor->FrameMove(tick);
    if (tick - m_dwNetTick >= kNetStepMs) {
        m_dwNetTick = tick;
        CS_Tick();
    }
    if (VLTexSet* textures = VLTexSet::I())
        textures->ReleaseLoadedData(false);
}

void CGameApp::Render()
{
    Vexlor::ResMgr.RestoreEffect();
    CStopWatch watch;
    watch.Begin();
    if (CGameScene* scene = GetCurScene())
        scene->Render();
    m_MarkerList.Render();
    g_TerrainEditor.Render();
    Vexlor::g_Render.RenderAllLines();
    m_dwFrameStats[kStatScene] = watch.End();

    watch.Begin();
    if (CursorObj* cursor = m_Cursor3D.GetCursor())
        cursor->Render();
    if (CGameScene* scene = GetCurScene())
        scene->RenderOverlay();
    CallHook(g_GameModules.renderSceneExtras);
    GUI::CFormMgr::I().Render();
    GUI::CFormMgr::I().RenderHint(GetMouseX(), GetMouseY());
    RenderScriptDlg();
    GUI::CCursor::I().Render();
    _RenderNotice();
    m_dwFrameStats[kStatGui] = watch.End();

    Vexlor::ResMgr.RestoreEffect();
    if (m_bShowTipList)
        DrawTipList();
    _RenderCenterText();
}
