// The application's share of the camera: the frame step that feeds the
// controller and hands its view to the renderer, and the re-centring helpers.
#include "app/CGameApp.h"

#include "engine/VLRender.h"

namespace {

float DegreesToRadians(float degrees) { return degrees * 3.1415925f / 180.0f; }

} // namespace

void CGameApp::_FrameMoveCamera(uint32_t tick)
{
    (void)tick;
    m_pMainCam->ApplyView();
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
