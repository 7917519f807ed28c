/*
 * Draws a map view that keeps the main character at its middle: nine tile quads first, then the
 * icons, the arrow and the V, so that later parts cover earlier ones. RenderWnd fetches the
 * current scene, works out which tiles are near and where they lie, and its helpers rely on the
 * scene pointer and render states it has set. One tile quad and one icon object are refilled for
 * each thing drawn. The nine slots keep their textures between draws and reload when their tile
 * changes.
 */
#include "scene/CMinimap.h"

#include "app/CGameApp.h"
#include "engine/VLDevice.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"
#include "scene/CMapMask.h"
#include "world/CCharacter.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kCyan = 0xFF00DCDC;
constexpr uint32_t kOrange = 0xFFFFB400;
// NPC types past the icon set show the same icon as type 0.
constexpr int kNpcDefaultFrame = 10;
constexpr int kNpcLastFrame = 17;
constexpr float kPixelsPerMetre = 1.6f;

// A point turned about the centre by the angle (radians) about the vertical axis.
void TurnAbout(float& x, float& y, float cx, float cy, float radians)
{
    // D3DX multiplies row vectors from the left, so the product below applies its matrices in
    // reading order: centre to origin, turn, and back.
    D3DXMATRIX toOrigin, turn, back;
    D3DXMatrixTranslation(&toOrigin, -cx, -cy, 0.0f);
    D3DXMatrixRotationZ(&turn, radians);
    D3DXMatrixTranslation(&back, cx, cy, 0.0f);
    const D3DXMATRIX about = toOrigin * turn * back;
    D3DXVECTOR3 p(x, y, 0.0f);
    D3DXVec3TransformCoord(&p, &p, &about);
    x = p.x;
    y = p.y;
}

} // namespace

void stMiniMapTile::Release()
{
    // Tile numbers of -1 match no request, because _TileTexture turns negative tiles away before
    // it looks at a slot. A released slot is therefore loaded on its next use.
    pTex.reset();
    nX = -1;
    nY = -1;
}

CMinimap::~CMinimap() { g_pMapMask.reset(); }

void CMinimap::Init()
{
    m_pSeaTex = LoadMapSeaTexture();
    // The frame's quad is fixed here, so the window rectangle must be set before Init; RenderFrame
    // does not work it out again.
    m_WndQuad = MakeMapQuad(static_cast<float>(m_nLeft), static_cast<float>(m_nTop), static_cast<float>(m_nRight),
                            static_cast<float>(m_nBottom));
    m_TileQuad = MakeMapQuad(0.0f, 0.0f, static_cast<float>(kTilePixels), static_cast<float>(kTilePixels));
    m_Icon.Init();

    m_pScene = CGameApp::GetCurScene();
    // The pack is chosen once, for the scene current now. RenderWnd fetches the scene anew but
    // keeps this pack, so one minimap serves one map.
    if (m_pScene)
        m_pPack = LoadMapPack(m_pScene);
    m_bVisible = 1;
}

void CMinimap::RenderWnd()
{
    m_pScene = CGameApp::GetCurScene();
    const CCharacter* mainCha = CGameScene::GetMainCha();
    if (!m_pScene || !mainCha)
        return;
    SetMapWindowStates(m_pDevice, false);

    const int x = mainCha->GetCurX();
    const int y = mainCha->GetCurY();
    // The grid position is the tile of the top-left slot, one left of and above the character's.
    // At x = 10500 the character is in tile 2, so the columns show tiles 1 to 3.
    m_nGridX = x / kTileCm - 1;
    m_nGridY = y / kTileCm - 1;
    // Whole metres into the tile: x = 10500 gives (10500 - 8000) / 100 = 25.
    const int mx = (x - kTileCm * (x / kTileCm)) / 100;
    const int my = (y - kTileCm * (y / kTileCm)) / 100;
    const int half = (m_nRight - m_nLeft) / 2;
    // Places the middle slot so that the character falls on the window's middle. With half 64 and
    // mx 25, baseX is 0 - 40; column 1 starts at -40 + 64 = 24, and 40 pixels further is 64. The
    // three columns cover a window up to 128 pixels wide. Half comes from the width alone and
    // serves both axes, so the window is taken as square.
    const int baseX = (2 * half - 2 * kTilePixels) / 2 - static_cast<int>(static_cast<float>(mx) * kPixelsPerMetre);
    const int baseY = (2 * half - 2 * kTilePixels) / 2 - static_cast<int>(static_cast<float>(my) * kPixelsPerMetre);
    for (int r = 0; r < kSlots; ++r)
        for (int c = 0; c < kSlots; ++c) {
            const float left = static_cast<float>(m_nLeft + baseX + kTilePixels * c);
            const float top = static_cast<float>(m_nTop + baseY + kTilePixels * r);
            m_TileQuad = MakeMapQuad(left, top, left + kTilePixels, top + kTilePixels);
            DrawMapQuad(m_pDevice, m_TileQuad, _TileTexture(c, r, m_nGridX + c, m_nGridY + r));
        }

    // The tiles are drawn opaque and point-sampled; the icons need their alpha, and linear
    // filtering because they are scaled and turned.
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_Icon.BeginRender();
    _RenderIcons(mainCha, half);
    _RenderArrow(half);
    _RenderCone(half);
}

// The sea for a tile left of or above the map and for a tile without a
// picture; otherwise the slot's picture, loaded when the slot held another.
IDirect3DBaseTexture8* CMinimap::_TileTexture(int column, int row, int tileX, int tileY)
{
    if (tileX < 0 || tileY < 0)
        return m_pSeaTex.get();
    // Slots belong to window positions, not to tiles. When the character crosses a tile border,
    // each slot stands for a new tile and loads its picture again if there is one.
    stMiniMapTile& slot = m_Tiles[column][row];
    const bool held = slot.nX == tileX && slot.nY == tileY;
    if (m_pPack) {
        if (!m_pPack->HasMiniMapTile(tileX, tileY))
            return m_pSeaTex.get();
        if (!held) {
            slot.Release();
            ++m_nPictureLoads;
            m_pPack->LoadMiniMapTile(&slot.pTex, tileX, tileY);
        }
    } else {
        const std::string file = MapTileFile(m_pScene->GetTerrainName(), tileX, tileY);
        if (!platform::PathExists(file))
            return m_pSeaTex.get();
        if (!held) {
            slot.Release();
            ++m_nPictureLoads;
            Vexlor::lwLoadTex(&slot.pTex, nullptr, file.c_str(), nullptr, D3DFMT_A4R4G4B4);
        }
    }
    // The tile numbers are stored only after a successful load, so a picture that failed is tried
    // again at the next draw.
    if (!held && slot.pTex) {
        slot.nX = tileX;
        slot.nY = tileY;
    }
    return slot.pTex.get();
}

void CMinimap::_RenderIcons(const CCharacter* mainCha, int half)
{
    for (int i = 0; i < m_pScene->GetChaCnt(); ++i) {
        CCharacter* cha = m_pScene->GetCha(i);
        if (!cha || cha->GetEvent() || !cha->IsMapVisible() || cha == mainCha)
            continue;
        const D3DXVECTOR3& pos = cha->GetPos();
        // Written as "not inside", so a position that is not a number fails the comparisons and is
        // skipped. The range is measured from m_vEye, while the icon is placed relative to the
        // main character.
        if (!(std::fabs(pos.x - m_vEye.x) < kIconRange && std::fabs(pos.y - m_vEye.y) < kIconRange))
            continue;
        m_Icon.SetFrame(0);
        // The order matters: this sets the centre, SetSize the rectangle around it, and UpdateQuad
        // the quad over that rectangle.
        m_Icon.SetWorldPos(cha->GetCurX(), cha->GetCurY(), mainCha->GetCurX(), mainCha->GetCurY(), m_nLeft, m_nTop,
                           half);
        if (cha->IsNPC()) {
            m_Icon.SetSize(12, 12);
            // UpdateQuad adds half a turn, so 180 makes a full turn and leaves the picture
            // upright.
            m_Icon.UpdateQuad(180);
            m_Icon.SetColor(kWhite);
            const int type = cha->GetNpcType();
            // Types 1 to 17 serve directly as picture numbers; 0, negatives and 18 upwards give
            // picture 10, which keeps the index inside the icon set.
            m_Icon.SetFrame(type >= 1 && type <= kNpcLastFrame ? type : kNpcDefaultFrame);
        } else {
            m_Icon.SetSize(10, 10);
            m_Icon.UpdateQuad(0);
            m_Icon.SetColor(_IconColour(cha, mainCha));
        }
        m_Icon.Render();
    }
}

// Players by side, else by team; other characters by control type.
uint32_t CMinimap::_IconColour(const CCharacter* cha, const CCharacter* mainCha) const
{
    if (!cha->IsPlayer()) {
        const int type = cha->GetChaCtrlType();
        return type >= 6 && type <= 9 ? kOrange : kRed;
    }
    // The side outranks the team: while the main character has a side, a team mate of another side
    // is red.
    if (mainCha->GetSideID() != 0)
        return cha->GetSideID() == mainCha->GetSideID() ? kGreen : kRed;
    if (mainCha->GetTeamLeaderID() != 0)
        return cha->GetTeamLeaderID() == mainCha->GetTeamLeaderID() ? kGreen : kCyan;
    return kCyan;
}

void CMinimap::_RenderArrow(int half)
{
    m_Icon.SetFrame(CMapIcon::kArrowFrame);
    m_Icon.SetCenter(half, half, m_nLeft, m_nTop);
    // SetCenter leaves the rectangle around (half, half) without the window's offset; SetSize puts
    // it around the true centre and so must follow.
    m_Icon.SetSize(10, 20);
    m_Icon.UpdateQuad(m_nChaYaw);
    m_Icon.SetColor(kWhite);
    m_Icon.Render();
}

void CMinimap::_RenderCone(int half)
{
    const float cx = static_cast<float>(m_nLeft + half);
    const float cy = static_cast<float>(m_nTop + half);
    // With half 64, relative to the window, the apex is (64, 88) and the ends (38, 38) and (90,
    // 38), 26 pixels either side of the middle, before the camera's turn.
    ConeVertex apex{cx, cy + 24.0f};
    ConeVertex leftEnd{static_cast<float>(m_nLeft + half / 2 + 6), static_cast<float>(m_nTop + half / 2 + 6)};
    ConeVertex rightEnd{static_cast<float>(m_nLeft + half + 26), static_cast<float>(m_nTop + half / 2 + 6)};
    for (ConeVertex* v : {&apex, &leftEnd, &rightEnd})
        TurnAbout(v->x, v->y, cx, cy, m_fCameraYaw);

    // These vertices carry neither colour nor texture coordinates, so stage 0 is switched to take
    // the colour from the device's texture factor.
    m_pDevice->SetVertexShader(D3DFVF_XYZRHW);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_pDevice->SetTexture(0, nullptr);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    for (const ConeVertex& end : {leftEnd, rightEnd}) {
        m_Cone = {apex, end};
        m_pDevice->DrawPrimitiveUP(D3DPT_LINELIST, 1, m_Cone.data(), sizeof(ConeVertex));
    }
    // Puts stage 0 and blending back as the icons use them.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}

void CMinimap::RenderFrame()
{
    if (!m_pDevice)
        return;
    // RenderWnd leaves blending on and the filters linear, so the states are set again here.
    SetMapWindowStates(m_pDevice, false);
    DrawMapQuad(m_pDevice, m_WndQuad, m_pFrameTex.get());
}
