// The terrain editor's drawing: the grid view of the half-metre cells, the
// region view and the brush cursor, as ground quads over the scene.
#include "devtools/CTerrainEditor.h"

#include "app/CGameApp.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"

#include <algorithm>
#include <cstring>

namespace {

// The top byte is the alpha, 0x7d of 255 or about half, which _SetRenderState's source-alpha blend
// turns into transparency.
constexpr uint32_t kCursorColour = 0x7d50ff50;
constexpr float kQuadLift = 0.01f;
// Tiles shown on each side of the centre tile, so at most 61 by 61 tiles are tested per call.
constexpr int kRegionViewReach = 30;

// Entry i belongs to region i + 1, because region 0 has no colour. The shared alpha of 0x8c (140
// of 255) leaves the ground visible under the tint.
constexpr uint32_t kRegionColours[CTerrainEditor::kMaxRegion] = {
    0x8c64ff19, 0x8c00ffff, 0x8cff0000, 0x8cffff00, 0x8cff00ff, 0x8cc7b299, 0x8ca186be, 0x8cec648c,
    0x8cf69679, 0x8c9a9a9a, 0x8c003663, 0x8c005858, 0x8cf26522, 0x8c6dcff6, 0x8c9f1bf6, 0x8c09cff6,
};

// One corner of a ground quad as the device takes it: position and colour.
struct QuadVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
};
// The size is handed to DrawPrimitiveUP as the stride and has to agree with D3DFVF_XYZ |
// D3DFVF_DIFFUSE: three floats (12 bytes) followed by a 4-byte colour.
static_assert(sizeof(QuadVertex) == 16);

} // namespace

// The grid view has its own switch and is drawn before m_bEnable is looked at, so it also shows
// while the editor is off. UpdateCursor runs before the preview test, which keeps the cursor
// position current even when a preview suppresses the brush quads.
void CTerrainEditor::Render()
{
    if (m_bGridView)
        RenderGridView();
    CGameScene* scene = GetScene();
    if (!m_bEnable || !scene)
        return;
    UpdateCursor();
    if (m_nPreviewType != 0)
        return;
    Vexlor::VLMap* map = GetMap();
    _SetRenderState();
    const int x = m_nCursorX;
    const int y = m_nCursorY;
    // Either a chosen region or an island index from 1 to kMaxIsland turns the region view on.
    const bool regionView = m_btRegionIndex != 0 || (m_btIslandIndex >= 1 && m_btIslandIndex <= kMaxIsland);
    if (regionView && map) {
        RenderRegionView(*map);
        switch (m_nBrushSize) {
        // In the region view, height editing widens brush sizes 1 and 2 by one tile: size 1 covers
        // 2 by 2 tiles instead of one, size 2 covers 3 by 3 instead of 2 by 2. Size 3 is 4 by 4
        // either way.
        case 1: m_bModifyHeight ? RenderCursor(2, x - 1, y - 1) : RenderCursor(1, x, y); break;
        case 2: m_bModifyHeight ? RenderCursor(3, x - 1, y - 1) : RenderCursor(2, x - 1, y - 1); break;
        case 3: RenderCursor(4, x - 2, y - 2); break;
        default: break;
        }
        return;
    }
    switch (m_nBrushSize) {
    case 1: RenderCursor(1, x, y); break;
    case 2: RenderCursor(2, x - 1, y - 1); break;
    case 3: RenderCursor(4, x - 2, y - 2); break;
    default: break;
    }
}

void CTerrainEditor::_SetRenderState()
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    render.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    render.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    render.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // The quads' own alpha, so that the terrain shows through them.
    render.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    render.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    render.SetTexture(0, nullptr);
    render.SetTexture(1, nullptr);
    render.SetRenderState(D3DRS_COLORVERTEX, 1);
    render.SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    render.EnableZBuffer(false);
    render.EnableAlpha(true);
    render.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    render.SetRenderState(D3DRS_LIGHTING, 0);
    render.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    render.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    render.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // _DrawQuad puts world coordinates straight into the vertices, so a world matrix left by an
    // earlier draw would move the quads away from their tiles.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    render.SetTransformWorld(identity);
}

// The view is centred on the cursor tile, but outside camera mode the ground point under the
// middle of the screen takes its place. When that pick fails, the cursor tile stays the centre.
void CTerrainEditor::RenderRegionView(Vexlor::VLMap& map)
{
    int cx = m_nCursorX;
    int cy = m_nCursorY;
    if (g_pGameApp && !g_pGameApp->IsCameraMode()) {
        D3DXVECTOR3 centre;
        const Vexlor::VLRender& render = Vexlor::g_Render;
        if (map.GetPickPosEditor(render.GetScrWidth() / 2, render.GetScrHeight() / 2, &centre)) {
            cx = static_cast<int>(centre.x);
            cy = static_cast<int>(centre.y);
        }
    }
    // Last tile to visit on one axis, never beyond size - 2. With a size of 100, centre 50 gives
    // 80, while centre 80 would reach 110 and gives 98.
    const auto last = [](int centre, int size) {
        return centre + kRegionViewReach < size - 1 ? centre + kRegionViewReach : size - 2;
    };
    const int lastX = last(cx, map.GetWidth());
    const int lastY = last(cy, map.GetHeight());
    for (int ty = std::max(cy - kRegionViewReach, 0); ty <= lastY; ++ty)
        for (int tx = std::max(cx - kRegionViewReach, 0); tx <= lastX; ++tx)
            if (const Vexlor::VLTile* tile = map.GetTile(tx, ty); tile && tile->IsRegion(m_btRegionIndex))
                RenderRegionQuad(tx, ty, m_btRegionIndex);
}

// Draws a square whose lowest corner is (firstX, firstY). Brush size 3 at tile (10, 10) passes 8
// and 8 with 4 tiles and so covers 8 to 11 on both axes.
void CTerrainEditor::RenderCursor(int tiles, int firstX, int firstY)
{
    for (int ty = firstY; ty < firstY + tiles; ++ty)
        for (int tx = firstX; tx < firstX + tiles; ++tx)
            RenderTileQuad(tx, ty);
}

void CTerrainEditor::RenderTileQuad(int x, int y) { _DrawQuad(x, y, kCursorColour); }

// Region 0 can arrive here when only an island is selected, and it draws nothing. The range check
// also keeps region - 1 inside the colour table.
void CTerrainEditor::RenderRegionQuad(int x, int y, int region)
{
    if (region >= 1 && region <= kMaxRegion)
        _DrawQuad(x, y, kRegionColours[region - 1]);
}

// Each corner takes its height from the tile at that corner, so the quad follows sloping ground.
// Without a map or tile, or on a default tile, the ground counts as 0.
void CTerrainEditor::_DrawQuad(int x, int y, uint32_t argb)
{
    Vexlor::VLMap* map = GetMap();
    QuadVertex strip[4];
    for (int i = 0; i < 4; ++i) {
        const int cx = x + Vexlor::VLTile::Offset[i][0];
        const int cy = y + Vexlor::VLTile::Offset[i][1];
        const Vexlor::VLTile* tile = map ? map->GetTile(cx, cy) : nullptr;
        const float ground = tile && !tile->IsDefault() ? tile->getHeight() : 0.0f;
        strip[i] = QuadVertex{static_cast<float>(cx), static_cast<float>(cy), ground + kQuadLift, argb};
    }
    // Four strip vertices make two triangles. The vertices are read during the call, so the array
    // may live on the stack.
    Vexlor::g_Render.GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(QuadVertex));
}
