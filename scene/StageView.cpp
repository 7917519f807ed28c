/*
 * Sets up and closes the drawing of a stage seen by a fixed camera. SetStageCamera writes the same
 * eye and reference point to the main camera and to view 1, so both agree. The light state lives
 * in the caller's array, which passes from SwitchOffStageLights to RestoreStageLights.
 */
#include "scene/StageView.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "engine/lwPrimitive.h"
#include "scene/CRenderStateSet.h"

#include <iterator>

using Vexlor::g_Render;

namespace {

constexpr uint32_t kStageLights[2] = {1, 2};
constexpr int kWorldView = 1;

} // namespace

void SetStageCamera(const StageCamera& camera)
{
    // The frame step hands the camera's eye and reference point to the
    // view: with no main character to follow, they stay where they are set.
    if (g_pGameApp) {
        g_pGameApp->EnableCameraFollow(true);
        g_pGameApp->GetMainCam()->m_EyePos = camera.eye;
        g_pGameApp->GetMainCam()->m_RefPos = camera.ref;
    }
    g_Render.SetWorldViewFOV(D3DXToRadian(camera.fovDegrees));
    g_Render.SetWorldViewAspect(camera.aspect);
    g_Render.SetClipPlanes(camera.nearPlane, camera.farPlane);
    g_Render.LookAt(camera.eye, camera.ref, kWorldView);
    g_Render.SetCurrentView(kWorldView, 0);
}

void SwitchOffStageLights(uint8_t (&saved)[2])
{
    IDirect3DDevice8* device = g_Render.GetDevice();
    // Each state is read before its light goes out. A second call with the same array would save
    // two zeros, and the restore would then leave both lights off.
    for (size_t i = 0; i < std::size(kStageLights); ++i) {
        bool on = false;
        device->GetLightEnable(kStageLights[i], &on);
        saved[i] = on ? 1 : 0;
        g_Render.LightEnable(kStageLights[i], false);
    }
}

void RestoreStageLights(const uint8_t (&saved)[2])
{
    for (size_t i = 0; i < std::size(kStageLights); ++i)
        g_Render.LightEnable(kStageLights[i], saved[i] != 0);
}

void EndStageRender(CRenderStateSet* states)
{
    if (states) {
        // The characters block must end before the transparent one begins; the alpha block
        // encloses both and closes last.
        states->EndCharacters();
        states->BeginTransparent();
    }
    Vexlor::lwUpdateSceneTransparentObject();
    if (states) {
        states->EndTransparent();
        states->EndAlpha();
    }
}
