#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "scene/CLargerMap.h"
#include "scene/CMinimap.h"
#include "ui/CMiniMapMgr.h"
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
long CGameScene::OnResetDevice()
{
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    CreatePickBox(device);
    CGameScene* scene = CGameApp::GetCurScene();

    s_pMinimap.reset();
    if (const GUI::CCompent* rect = g_stMiniMapMgr.GetMinimapRect()) {
        const int side = rect->GetRight() - rect->GetLeft();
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
    if (g_pGameApp)
        g_pGameApp->OnResetDevice();
    return 1;
}
