#include "app/CGameApp.h"

#include "app/CCameraCtrl.h"
#include "base/CStopWatch.h"
#include "base/GameConfig.h"
#include "devtools/CTerrainEditor.h"
#include "scene/CGameScene.h"
#include "scene/CMinimap.h"
#include "scene/CWorldBigMap.h"
#include "scene/CursorObj.h"
#include "scene/ScriptDlg.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "tables/VLTexSet.h"
#include "ui/CUIInterface.h"
#include "world/CCharacter.h"

#include <cmath>

namespace {

constexpr uint32_t kNetStepMs = 1000;

// The minimap while it is shown and there is someone to centre it on.
CMinimap* ShownMinimap()
{
    const CGameScene* scene = CGameApp::GetCurScene();
    if (!scene || !scene->IsMinimapShow())
        return nullptr;
    return CGameScene::GetMinimap();
}

// The minimap follows the camera's reference point; its V turns by the yaw
// of the camera's reversed view direction, measured like the camera's own
// turn (0 looking along -y).
void RenderMinimap(const CCameraCtrl* camera)
{
    CMinimap* minimap = ShownMinimap();
    const CCharacter* mainCha = CGameScene::GetMainCha();
    if (!minimap || !mainCha || !camera)
        return;
    const D3DXVECTOR3& view = camera->GetViewVector();
    minimap->SetCamera(camera->m_RefPos, std::atan2(view.x, -view.y), mainCha->GetYaw());
    minimap->Render();
}

} // namespace

void CGameApp::FrameMove(uint32_t tick)
{
    _FrameMoveCamera(tick);
    Vexlor::ResMgr.FrameMove(tick);
    GUI::CUIInterface::FrameMoveAll(tick);
    if (CGameScene* scene = GetCurScene())
        scene->FrameMove(tick);
    _FrameMoveMusic();
    if (!GetConsole()->IsVisible())
        PollCameraKeys();
    if (CMinimap* minimap = ShownMinimap())
        minimap->FrameMove(tick);
    if (g_Config.m_bEditor)
        g_TerrainEditor.FrameMove(tick);
    if (CursorObj* cursor = m_Cursor3D.GetCursor(); cursor && m_Cursor3D.IsPlaced())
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
    if (IsEnableSpSmMap())
        CaptureMinimapTile(GetCurScene() ? GetCurScene()->GetTerrain() : nullptr);
    if (m_bChaPhotoBatch) {
        CaptureChaPhotos();
        return;
    }
    CStopWatch watch;
    watch.Begin();
    if (CGameScene* scene = GetCurScene())
        scene->Render();
    m_MarkerList.Render();
    g_TerrainEditor.Render();
    Vexlor::g_Render.RenderAllLines();
    m_dwFrameStats[kStatScene] = watch.End();

    watch.Begin();
    // The ground cursor of the last click goes with its scene and with the
    // player's fall: it shows only once a point is given in this scene.
    if (CursorObj* cursor = m_Cursor3D.GetCursor(); cursor && m_Cursor3D.IsPlaced())
        cursor->Render();
    if (CGameScene* scene = GetCurScene())
        scene->RenderOverlay();
    const uint32_t beforeMinimap = watch.End();
    watch.Begin();
    RenderMinimap(GetMainCam());
    m_dwFrameStats[kStatDebug] = watch.End();
    watch.Begin();
    // The broadcast notice is a bar across the top of the screen: the
    // windows (a minimised chat along the same edge among them) and the
    // cursor are drawn over it, but it stays readable over the loading
    // screen, which covers everything else during a scene switch.
    const bool noticeOverAll = m_pLoadingForm && m_pLoadingForm->GetIsShow();
    if (!noticeOverAll)
        _RenderNotice();
    GUI::CFormMgr::I().Render();
    GUI::CFormMgr::I().RenderHint(GetMouseX(), GetMouseY());
    RenderScriptDlg();
    GUI::CCursor::I().Render();
    if (noticeOverAll)
        _RenderNotice();
    CGameScene::GetWorldBigMap().Render();
    m_dwFrameStats[kStatGui] = beforeMinimap + watch.End();

    Vexlor::ResMgr.RestoreEffect();
    if (m_bShowTipList)
        DrawTipList();
    _RenderCenterText();
}
