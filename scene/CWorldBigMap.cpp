/*
 * Loads a grid of pictures and draws them edge to edge over the screen. Load fixes the picture
 * size from the screen size of that moment and creates the array whose presence marks the map as
 * loaded; Render and GetPicture do nothing without it, and Free drops it.
 */
#include "scene/CWorldBigMap.h"

#include "app/CGameApp.h"
#include "engine/VLDevice.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"

#include <cstdio>

void CWorldBigMap::Load()
{
    const CGameScene* scene = CGameApp::GetCurScene();
    if (!scene || !scene->GetTerrain())
        return;
    m_nScreenWidth = Vexlor::g_Render.GetScrWidth();
    m_nScreenHeight = Vexlor::g_Render.GetScrHeight();
    // A 1024 by 768 screen gives pictures of 256 by 256.
    m_nPictureWidth = m_nScreenWidth / kColumns;
    m_nPictureHeight = m_nScreenHeight / kRows;
    m_pPictures = std::make_unique<std::array<Vexlor::lwTexPtr, kRows * kColumns>>();
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            char file[64];
            // Rows count from 0 but columns from 1 in the file names: row 1, column 1 is array
            // index 5 and loads "12.bmp".
            std::snprintf(file, sizeof(file), "texture\\bigmap\\%d%d.bmp", i, j + 1);
            Vexlor::lwLoadTex(&(*m_pPictures)[static_cast<size_t>(i * kColumns + j)], nullptr, file, nullptr,
                              D3DFMT_A4R4G4B4);
        }
}

void CWorldBigMap::Free() { m_pPictures.reset(); }

// The texture still belongs to the array, so the pointer must not be used after Free.
IDirect3DTexture8* CWorldBigMap::GetPicture(int row, int column) const
{
    if (!m_pPictures || row < 0 || column < 0 || row >= kRows || column >= kColumns)
        return nullptr;
    return (*m_pPictures)[static_cast<size_t>(row * kColumns + column)].get();
}

void CWorldBigMap::Render()
{
    if (!m_pPictures)
        return;
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // With the depth test off the map covers whatever was drawn before it.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, m_dwColour);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    for (uint32_t type : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER})
        device->SetTextureStageState(0, type, D3DTEXF_POINT);
    // Clamping keeps a picture's edge from taking colour from its opposite side, which would show
    // as seams between neighbours.
    for (uint32_t type : {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV})
        device->SetTextureStageState(0, type, D3DTADDRESS_CLAMP);
    device->SetVertexShader(MapQuadVertex::kFVF);
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            const float left = static_cast<float>(j * m_nPictureWidth);
            const float top = static_cast<float>(i * m_nPictureHeight);
            m_Quad = MakeMapQuad(left, top, left + static_cast<float>(m_nPictureWidth),
                                 top + static_cast<float>(m_nPictureHeight));
            DrawMapQuad(device, m_Quad, GetPicture(i, j));
        }
    // Depth, filtering and wrapping are switched back on for the drawing that follows.
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    for (uint32_t type : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER})
        device->SetTextureStageState(0, type, D3DTEXF_LINEAR);
    for (uint32_t type : {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV})
        device->SetTextureStageState(0, type, D3DTADDRESS_WRAP);
}
