/*
 * Keeps a short queue of coloured points and draws them with one shared box, g_MarkerBox, which is
 * moved and recoloured for each point. A point's height is fixed when it is added, and the box's
 * look is set again at every draw and after a device reset.
 */
#include "scene/CMarkerList.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "world/CHelperBox.h"

#include <cstdio>

namespace {

constexpr uint32_t kMarkerBoxColour = 0xff00ffff;
constexpr float kMarkerBoxScale = 0.2f;
constexpr uint32_t kLabelColour = 0xff000000;
constexpr float kLabelSize = 0.3f;

void ApplyMarkerLook()
{
    g_MarkerBox.SetIsShow(true);
    g_MarkerBox.SetIsWireframe(1);
    g_MarkerBox.SetShowLine(true);
    g_MarkerBox.SetShowFace(true);
    g_MarkerBox.SetScale(kMarkerBoxScale, kMarkerBoxScale, kMarkerBoxScale);
    g_MarkerBox.SetColor(kMarkerBoxColour);
}

} // namespace

void CMarkerList::AddMarker(int x, int y, uint32_t colour, float height)
{
    if (!m_bEnabled)
        return;
    // The signed cast makes a negative maximum smaller than an empty list's size; the second test
    // then keeps pop_front off an empty deque.
    if (static_cast<int>(m_Markers.size()) > m_nMaxCount && !m_Markers.empty())
        m_Markers.pop_front();
    const float mx = static_cast<float>(x) / 100.0f;
    const float my = static_cast<float>(y) / 100.0f;
    const CGameScene* scene = CGameApp::GetCurScene();
    // Without a scene the ground counts as height 0.
    const float ground = scene ? scene->GetGridHeight(mx, my) : 0.0f;
    m_Markers.push_back({colour, D3DXVECTOR3(mx, my, ground + height)});
}

void CMarkerList::Render()
{
    if (!m_bEnabled || m_Markers.empty())
        return;
    ApplyMarkerLook();
    for (const Marker& marker : m_Markers) {
        g_MarkerBox.SetColor(marker.dwColor);
        g_MarkerBox.SetPos(marker.vPos.x, marker.vPos.y, marker.vPos.z);
        g_MarkerBox.Render();
        if (marker.dwColor != kLabelledColour || !g_pGameApp)
            continue;
        // Two ints of up to 11 characters, the comma and the terminator take at most 24 bytes.
        char label[32];
        std::snprintf(label, sizeof(label), "%d,%d", static_cast<int>(marker.vPos.x), static_cast<int>(marker.vPos.y));
        g_pGameApp->GetTextFont().Draw3DText(label, marker.vPos, kLabelColour, kLabelSize);
    }
}

void CMarkerList::OnLostDevice() { g_MarkerBox.Release(); }

void CMarkerList::OnResetDevice()
{
    g_MarkerBox.Create(Vexlor::g_Render.GetDevice(), kMarkerBoxHalfSize);
    ApplyMarkerLook();
}
