/*
 * Keeps the scene's two map windows in step with the graphics device and with map loading. The
 * windows are statics shared by all scenes: a lost device destroys them, and a device reset or the
 * end of loading builds them again from rectangles held by the minimap manager. The end of loading
 * also poses the visible characters and sets the camera on the main character; without a main
 * character it stops after the poses.
 */
#include "scene/CGameScene.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/LG.h"
#include "platform/Tick.h"
#include "world/CCharacter.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "scene/CLargerMap.h"
#include "scene/CMinimap.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CSystemMgr.h"
#include "world/CHelperBox.h"

std::unique_ptr<CMinimap> CGameScene::s_pMinimap;
std::unique_ptr<CLargerMap> CGameScene::s_pLargerMap;

long CGameScene::OnLostDevice()
{
    s_pMinimap.reset();
    s_pLargerMap.reset();
    g_PickBox.Release();
    if (g_pGameApp)
        g_pGameApp->OnLostDevice();
    return 1;
}

// A window whose control the minimap manager does not have stays absent
// until the next loading end or reset.
void CGameScene::_MakeMapWindows(CGameScene* scene)
{
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    s_pMinimap.reset();
    if (const GUI::CCompent* rect = g_stMiniMapMgr.GetMinimapRect()) {
        const int side = rect->GetRight() - rect->GetLeft();
        // The rectangle's left is taken as a margin from the right screen edge. With a screen 1024
        // wide and a rectangle from 10 to 138, side is 128 and left is 1024 - 10 - 128 = 886,
        // which leaves 10 pixels free on the right. The width also serves as the height, so the
        // window is square.
        const int left = Vexlor::g_Render.GetScrWidth() - rect->GetLeft() - side;
        s_pMinimap = std::make_unique<CMinimap>();
        s_pMinimap->Create(device, left, rect->GetTop(), left + side, rect->GetTop() + side, scene,
                           CMinimap::kPictureSize);
    }
    s_pLargerMap.reset();
    if (const GUI::C3DCompent* big = g_stMiniMapMgr.GetBigmap3D()) {
        s_pLargerMap = std::make_unique<CLargerMap>();
        s_pLargerMap->Create(device, big->GetX(), big->GetY(), big->GetX2(), big->GetY2(), scene,
                             CLargerMap::kPictureSize);
    }
}

long CGameScene::OnResetDevice()
{
    CreatePickBox(Vexlor::g_Render.GetDevice());
    _MakeMapWindows(CGameApp::GetCurScene());
    if (g_pGameApp)
        g_pGameApp->OnResetDevice();
    return 1;
}

// The loading screen has ended: new map windows for this map, and the
// camera behind the main character (type 3 on a ship, 0 on foot).
void CGameScene::LoadingCall()
{
    LG("scene init", "LoadingCall:%s\t%d\n", GetTerrainName().c_str(), static_cast<int>(platform::GetTickCount()));
    for (int i = 0; i < m_nChaCnt; ++i)
        if (m_pChaArray[i].IsValid() && !m_pChaArray[i].IsHide())
            m_pChaArray[i].InitFightPose();
    CCharacter* mainCha = GetMainCha();
    if (!mainCha)
        return;
    RefreshNameColor();
    _MakeMapWindows(this);
    LG("scene init", "create small map\n");

    CCameraCtrl* camera = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr;
    if (!camera)
        return;
    D3DXVECTOR3 start = mainCha->GetPos();
    // The camera starts from the grid height under the character, not from the height stored in
    // its position.
    start.z = GetGridHeight(start.x, start.y);
    camera->InitType(mainCha->IsBoat() ? kCameraShipRotate : kCameraLandRotate, &start);
    camera->ResetFollow(start.x, start.y, start.z, true);
    camera->SetFollowID(mainCha->GetMoveSpeed(), mainCha->GetID());
    camera->FrameMove(0);
    camera->ApplyView();
    const bool rotate = g_stSystemMgr.GetSystemSetting().cameraRotate;
    if (rotate != camera->IsRotateOn())
        camera->EnableRotate(rotate);
}
