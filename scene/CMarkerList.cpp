#include "scene/CMarkerList.h"

#include "engine/VLRender.h"
#include "world/CHelperBox.h"

namespace {

constexpr uint32_t kMarkerBoxColour = 0xff00ffff;
constexpr float kMarkerBoxScale = 0.2f;

} // namespace

void CMarkerList::OnLostDevice() { g_MarkerBox.Release(); }

void CMarkerList::OnResetDevice()
{
    g_MarkerBox.Create(Vexlor::g_Render.GetDevice(), kMarkerBoxHalfSize);
    g_MarkerBox.SetIsShow(true);
    g_MarkerBox.SetIsWireframe(1);
    g_MarkerBox.SetShowLine(true);
    g_MarkerBox.SetShowFace(true);
    g_MarkerBox.SetScale(kMarkerBoxScale, kMarkerBoxScale, kMarkerBoxScale);
    g_MarkerBox.SetColor(kMarkerBoxColour);
}
