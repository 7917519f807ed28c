/*
 * Draws 3D effects as blended camera-facing discs and line ribbons through the software raster.
 * Points are world positions: they pass through the device's view-projection matrix and skip its
 * world transform, so the camera must be set before a call. Only the sprite path adds to the draw
 * recorder.
 */
#include "engine/VLEffectDraw.h"

#include "engine/VLRender.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Vexlor {
namespace {

constexpr int kDiscCorners = 8;

// The camera's right and up directions in the world, from the view matrix.
void CameraAxes(D3DXVECTOR3* right, D3DXVECTOR3* up)
{
    D3DXMATRIX view;
    // The view matrix holds the camera's axes in its columns, so right and up are read down the
    // rows.
    g_Render.GetDevice()->GetTransform(D3DTS_VIEW, &view);
    *right = D3DXVECTOR3(view._11, view._21, view._31);
    *up = D3DXVECTOR3(view._12, view._22, view._32);
}

} // namespace

VLClipVertex VLToClip(const D3DXVECTOR3& point, uint32_t argb)
{
    // The result stays undivided, with w kept for the raster.
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &g_Render.GetDevice()->GetViewProjection());
    return VLClipVertex{clip.x, clip.y, clip.z, clip.w, argb};
}

VLRasterState VLEffectRasterState(bool useZ)
{
    VLRasterState state;
    state.zTest = useZ;
    // Effects write no depth, so overlapping ones cannot hide each other.
    state.zWrite = false;
    state.blend = true;
    return state;
}

uint32_t VLScaleAlpha(uint32_t argb, float alpha)
{
    // A NaN would pass through the clamp, so non-finite factors leave the alpha unchanged. Alpha
    // 255 at 0.5 gives 127.5, rounded to 128.
    const float kept = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    const uint32_t a = uint32_t(std::lround(float(argb >> 24) * kept));
    return a << 24 | (argb & 0xffffffu);
}

void VLDrawEffectSprite(const D3DXVECTOR3& centre, float width, float height, uint32_t argb, bool useZ,
                        const VLSpriteRecord& record)
{
    int x = 0, y = 0;
    if (!g_Render.WorldToScreen(centre.x, centre.y, centre.z, &x, &y))
        return;
    D3DXVECTOR3 right, up;
    CameraAxes(&right, &up);
    D3DXVECTOR3 rim[kDiscCorners];
    int box[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < kDiscCorners; ++i) {
        // The half step puts the first corner at 22.5 degrees; at width 2 the outermost corners
        // reach about 0.92 sideways, not 1.
        const float turn = 6.2831853f * (float(i) + 0.5f) / float(kDiscCorners);
        rim[i] = centre + right * (std::cos(turn) * width * 0.5f) + up * (std::sin(turn) * height * 0.5f);
        int sx = 0, sy = 0;
        g_Render.WorldToScreen(rim[i].x, rim[i].y, rim[i].z, &sx, &sy);
        box[0] = std::min(box[0], sx);
        box[1] = std::min(box[1], sy);
        // One more pixel makes right and bottom exclusive.
        box[2] = std::max(box[2], sx + 1);
        box[3] = std::max(box[3], sy + 1);
    }
    if (g_Render.GetRecorder().IsEnabled()) {
        VLDrawCall call(VLDrawKind::EffectSprite, box[0], box[1], box[2], box[3], argb, record.file);
        call.world.file = record.file;
        call.world.magicId = record.magicId;
        call.world.from[0] = centre.x;
        call.world.from[1] = centre.y;
        call.world.from[2] = centre.z;
        call.world.opacity = record.alpha;
        call.world.scale[0] = record.scale.x;
        call.world.scale[1] = record.scale.y;
        call.world.scale[2] = record.scale.z;
        g_Render.GetRecorder().Add(std::move(call));
    }
    // Tested after recording, so a fully transparent sprite still appears in the record.
    if ((argb >> 24) == 0)
        return;
    const VLRasterState state = VLEffectRasterState(useZ);
    const VLClipVertex middle = VLToClip(centre, argb);
    // The modulo joins corner 7 back to corner 0, closing the fan.
    for (int i = 0; i < kDiscCorners; ++i)
        g_Render.GetRaster().DrawTriangle(middle, VLToClip(rim[i], argb), VLToClip(rim[(i + 1) % kDiscCorners], argb),
                                          state);
}

void VLDrawEffectRibbon(const std::vector<D3DXVECTOR3>& points, uint32_t argb, bool useZ)
{
    if ((argb >> 24) == 0)
        return;
    const VLRasterState state = VLEffectRasterState(useZ);
    // Starting at 1 means an empty or single-point list draws nothing.
    for (size_t i = 1; i < points.size(); ++i)
        g_Render.GetRaster().DrawLine(VLToClip(points[i - 1], argb), VLToClip(points[i], argb), state);
}

} // namespace Vexlor
