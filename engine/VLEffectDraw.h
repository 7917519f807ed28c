#pragma once
// How the effects draw on the software screen, shared by the particle and
// magic controls: a sprite is a flat disc (an octagon) of the sprite's width
// and height that faces the camera, filled in its colour and blended over
// the world by its alpha; a ribbon is a line through the points a bound
// model passed. Both go straight to the software raster through the current
// view, test the depth buffer when asked, and never write it, so sprites
// behind one another all show.
#include "engine/VLMath.h"
#include "engine/VLSoftRaster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

// What a sprite draw records (VLDrawKind::EffectSprite).
struct VLSpriteRecord {
    std::string file;
    int magicId = -1;
    float alpha = 1.0f;
    D3DXVECTOR3 scale{1.0f, 1.0f, 1.0f};
};

// Draws the sprite centred on the point and records it; nothing is drawn or
// recorded when the point lies behind the eye, and an alpha of 0 records
// without drawing. argb carries the alpha already applied.
void VLDrawEffectSprite(const D3DXVECTOR3& centre, float width, float height, uint32_t argb, bool useZ,
                        const VLSpriteRecord& record);
void VLDrawEffectRibbon(const std::vector<D3DXVECTOR3>& points, uint32_t argb, bool useZ);

// A world point through the current view, for the software raster.
VLClipVertex VLToClip(const D3DXVECTOR3& point, uint32_t argb);
// Blended, depth-tested when asked, never writing depth.
VLRasterState VLEffectRasterState(bool useZ);

// The colour with its alpha multiplied by alpha (kept within 0..1).
uint32_t VLScaleAlpha(uint32_t argb, float alpha);

} // namespace Vexlor
