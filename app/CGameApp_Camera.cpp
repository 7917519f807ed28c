// The application's share of the camera: the frame step that feeds the
// controller and hands its view to the renderer, and the re-centring helpers.
#include "app/CGameApp.h"

#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"

namespace {

float DegreesToRadians(float degrees) { return degrees * 3.1415925f / 180.0f; }

} // namespace

void CGameApp::_FrameMoveCamera(uint32_t tick)
{
    CCameraCtrl& cam = *m_pMainCam;
    const CCharacter* cha = CGameScene::GetMainCha();
    if (m_bCameraFollow && cha) {
        const D3DXVECTOR3& pos = cha->GetPos();
        cam.PushFollowPoint(pos.x, pos.y, pos.z);
        cam.UpdateFollow();
        cam.SetTarget(cam.GetFollowPoint());
        cam.FrameMove(tick);
        Vexlor::g_Render.SetWorldViewFOV(DegreesToRadians(cam.GetFov()));
    }
    // The map loads around a point ahead of the target, where the camera looks.
    const CGameScene* scene = GetCurScene();
    if (m_bCameraFollow && scene && scene->GetTerrain()) {
        const D3DXVECTOR3 centre = cam.m_RefPos + cam.GetViewVector() * CCameraCtrl::kLookAhead;
        scene->GetTerrain()->SetShowCenter(centre.x, centre.y);
    }
    cam.ApplyView();
}

void CGameApp::ResetCamera(const D3DXVECTOR3& pos, bool keepRange)
{
    CCameraCtrl& cam = *m_pMainCam;
    cam.ResetFollow(pos.x, pos.y, pos.z, keepRange);
    cam.UpdateFollow();
    cam.SetTarget(cam.GetFollowPoint());
    cam.FrameMove(0);
    Vexlor::g_Render.SetWorldViewFOV(DegreesToRadians(cam.GetFov()));
    Vexlor::g_Render.LookAt(cam.m_EyePos, cam.m_RefPos, 1);
    Vexlor::g_Render.SetCurrentView(1, 0);
}

void CGameApp::ResetCameraAngle() { m_pMainCam->SetRotateTarget(CCameraCtrl::kDefaultAngle); }
