/*
 * Builds a box from one vertex buffer and two index buffers, one for faces and one for edges, and
 * draws it with fixed device states. Create fills all three buffers or keeps none, and Render
 * draws only with all three present. The setters just store values for the next draw, so they work
 * before Create and outlast Release. The vertex buffer lives in the default pool, which is why it
 * must be let go before a device reset and made again afterwards.
 */
#include "world/CHelperBox.h"

#include "base/LG.h"

#include <cstring>

CHelperBox g_PickBox;
CHelperBox g_MarkerBox;

namespace {

constexpr uint32_t kCornerColour = 0xffff0000;
constexpr uint32_t kLineColour = 0xffffffff;
constexpr uint32_t kBoxFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Corners 0-3 are the top, 4-7 the base, each clockwise from (-h, -h).
// Every face is a fan of two triangles.
constexpr uint16_t kFaceIndices[CHelperBox::kIndices] = {0, 1, 2, 3, 5, 4, 7, 6, 5, 1, 0, 4,
                                                         7, 3, 2, 6, 6, 2, 1, 5, 4, 0, 3, 7};
// Pairs of corners: four edges round the top, four round the base, then the uprights, such as 0-4
// from (-h, -h, 2h) down to (-h, -h, 0).
constexpr uint16_t kLineIndices[CHelperBox::kIndices] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6,
                                                         6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};

} // namespace

CHelperBox::CHelperBox()
{
    // Neutral matrices, so a box drawn before SetPos or SetScale stands at the origin in its own
    // size.
    D3DXMatrixIdentity(&m_matPos);
    D3DXMatrixScaling(&m_matScale, 1.0f, 1.0f, 1.0f);
}

void CHelperBox::SetPos(float x, float y, float z) { D3DXMatrixTranslation(&m_matPos, x, y, z); }

void CHelperBox::SetScale(float x, float y, float z) { D3DXMatrixScaling(&m_matScale, x, y, z); }

// Drops only this object's references: a shared_ptr copied from one of the getters keeps its
// buffer alive past this call. The device pointer stays, and Render then stops at its buffer
// checks.
void CHelperBox::Release()
{
    m_pFaceIB.reset();
    m_pVB.reset();
    m_pLineIB.reset();
}

bool CHelperBox::_Fill(VLDeviceBuffer& buffer, const void* bytes, uint32_t size)
{
    uint8_t* data = nullptr;
    // A negative result means the lock failed; Create then gives up the whole box.
    if (buffer.Lock(0, size, &data, 0) < 0)
        return false;
    std::memcpy(data, bytes, size);
    buffer.Unlock();
    return true;
}

bool CHelperBox::Create(IDirect3DDevice8* device, float h)
{
    // The old buffers go first, so a null device or a failed creation leaves an empty box and not
    // a stale one.
    Release();
    m_pDevice = device;
    if (!device) {
        LG("helperbox", "CHelperBox::Create without a device; the box has no geometry\n");
        return false;
    }
    // With h = 0.5 the box spans -0.5 to 0.5 in x and y and 0 to 1 in z.
    const Vertex vertices[kVertices] = {
        {-h, -h, 2 * h, kCornerColour}, {-h, h, 2 * h, kCornerColour}, {h, h, 2 * h, kCornerColour},
        {h, -h, 2 * h, kCornerColour},  {-h, -h, 0, kCornerColour},    {-h, h, 0, kCornerColour},
        {h, h, 0, kCornerColour},       {h, -h, 0, kCornerColour}};
    // The chain stops at the first failure, so a buffer is dereferenced only after its creation
    // succeeded. Whatever was made before the failure is released below.
    const bool made =
        device->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kBoxFvf, D3DPOOL_DEFAULT,
                                   &m_pVB) >= 0 &&
        _Fill(*m_pVB, vertices, sizeof(vertices)) &&
        device->CreateIndexBuffer(sizeof(kFaceIndices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                  &m_pFaceIB) >= 0 &&
        _Fill(*m_pFaceIB, kFaceIndices, sizeof(kFaceIndices)) &&
        device->CreateIndexBuffer(sizeof(kLineIndices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                  &m_pLineIB) >= 0 &&
        _Fill(*m_pLineIB, kLineIndices, sizeof(kLineIndices));
    if (!made) {
        LG("helperbox", "CHelperBox::Create: the device made no buffers; the box has no geometry\n");
        Release();
        return false;
    }
    return true;
}

bool CreatePickBox(IDirect3DDevice8* device)
{
    const bool made = g_PickBox.Create(device, kPickBoxHalfSize);
    // The look is set even when Create failed, since it does not depend on the buffers. Showing
    // the box is left to SetIsShow.
    g_PickBox.SetColor(kCornerColour);
    g_PickBox.SetIsWireframe(0);
    g_PickBox.SetShowLine(true);
    return made;
}

void CHelperBox::Render()
{
    if (!m_bShow || !m_pDevice || !m_pVB || !m_pFaceIB || !m_pLineIB)
        return;
    IDirect3DDevice8* d = m_pDevice;
    d->SetTexture(0, nullptr);
    d->SetVertexShader(kBoxFvf);
    // Scale comes first in the product, so it sizes the box about its base centre and does not
    // stretch the position.
    const D3DXMATRIX world = m_matScale * m_matPos;
    d->SetTransform(D3DTS_WORLD, &world);

    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, m_dwColor);
    // Stage 0 takes colour and alpha from the texture factor alone, so SetColor takes effect
    // without refilling the vertex buffer and the colour stored in the vertices plays no part
    // here.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetStreamSource(0, m_pVB, sizeof(Vertex));

    if (m_bShowFace) {
        d->SetRenderState(D3DRS_FILLMODE, m_nWireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
        d->SetIndices(m_pFaceIB, 0);
        // Each face owns four consecutive indices: face 2 starts at index 8 and its fan gives two
        // triangles.
        for (uint32_t face = 0; face < 6; ++face)
            d->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, kVertices, face * 4, 2);
        d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    if (m_bShowLine) {
        // The stage set-up above still applies; changing the factor is enough to turn the edges
        // white.
        d->SetRenderState(D3DRS_TEXTUREFACTOR, kLineColour);
        d->SetIndices(m_pLineIB, 0);
        d->DrawIndexedPrimitive(D3DPT_LINELIST, 0, kVertices, 0, 12);
    }

    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}
