/*
 * Draws a one-colour rectangle from four corners already in screen space, passed straight from the
 * stack without a vertex buffer. The two render states it changes are read first and written back
 * last.
 */
#include "app/DrawFillRect.h"

#include "engine/VLDevice.h"
#include "engine/VLRender.h"

namespace {

// A screen-space vertex: pixel position, depth, 1 / w and its colour.
struct ScreenVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};
// The size is also the stride of the draw call: four floats and a colour, 4 bytes each, with no
// padding.
static_assert(sizeof(ScreenVertex) == 20);

constexpr uint32_t kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

} // namespace

bool DrawFillRect(int left, int top, int right, int bottom, uint32_t argb)
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    if (!render.HasScreen())
        return false;
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float r = static_cast<float>(right);
    const float b = static_cast<float>(bottom);
    // The corners run round the edge, so the fan forms triangles 0-1-2 and 0-2-3; another order
    // would leave part uncovered.
    const ScreenVertex corners[4] = {
        {l, t, 0.0f, 1.0f, argb},
        {r, t, 0.0f, 1.0f, argb},
        {r, b, 0.0f, 1.0f, argb},
        {l, b, 0.0f, 1.0f, argb},
    };

    IDirect3DDevice8* device = render.GetDevice();
    uint32_t lighting = 0;
    uint32_t colourVertex = 0;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    device->GetRenderState(D3DRS_COLORVERTEX, &colourVertex);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_COLORVERTEX, 1);
    D3DMATERIAL8 white;
    white.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    white.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&white);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(kScreenVertexFormat);
    const long result = device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, corners, sizeof(ScreenVertex));
    device->SetRenderState(D3DRS_LIGHTING, lighting);
    device->SetRenderState(D3DRS_COLORVERTEX, colourVertex);
    // Direct3D reports failure as a negative result.
    return result >= 0;
}
