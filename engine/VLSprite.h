#pragma once
// A sprite: draws rectangles of textures on the screen of the renderer it is
// made on, scaled, tinted and blended by an ARGB colour, and only inside the
// GUI clip rectangle while that is on (ui::UIClip). Every draw is recorded
// (VLDrawKind::Sprite) with the texture's file, the source rectangle, the
// scale, the position and the colour.
//
// How a draw lands on pixels: the source rectangle (texels, fractional edges
// allowed) scaled by (scale x, scale y) covers the screen from the position;
// a pixel is drawn when its centre lies inside that extent, with the texel
// under its centre (nearest texel, never outside the source rectangle or the
// texture). The colour multiplies the texel's alpha, red, green and blue; the
// result is blended over the screen by its alpha. Main thread only.
#include "engine/VLRender.h"
#include "engine/VLTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexlor {

struct VLRectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class VLSprite {
public:
    // Null for a null device.
    static std::unique_ptr<VLSprite> Create(IDirect3DDevice8* device);

    // A software screen loses nothing when the display resets: both succeed (0).
    long OnLostDevice() { return 0; }
    long OnResetDevice() { return 0; }

    // 0 after the draw; negative for a null texture, which is neither drawn
    // nor recorded. An empty or negative extent draws nothing.
    long Draw(const VLTexture* texture, const VLRectF& source, float scaleX, float scaleY, float x, float y,
              uint32_t argb);

    // An opaque picture drawn untinted at another size keeps its drawn
    // pixels (at most 64 such draws, and at most three times the screen's
    // bytes) until the picture goes, which calls this with its serial.
    static void ForgetKeptPixels(uint64_t textureSerial);

private:
    explicit VLSprite(VLRender& render) : m_render(render) {}

    void _Record(const VLTexture& texture, const VLRectF& source, float scaleX, float scaleY, float x, float y,
                 uint32_t argb);

    VLRender& m_render;
};

// The program's handlers for a lost and a reset display device. A handler
// registered again is kept once. The software screen is never lost by
// itself: lwResetOutputDevice goes through a reset as a lost device would,
// calling every lose handler, then every reset handler, oldest first.
using lwOutputDeviceProc = long (*)();
void lwRegisterOutputLoseDeviceProc(lwOutputDeviceProc proc);
void lwRegisterOutputResetDeviceProc(lwOutputDeviceProc proc);
void lwResetOutputDevice();
// The handlers registered so far, oldest first.
const std::vector<lwOutputDeviceProc>& lwGetOutputLoseDeviceProcs();
const std::vector<lwOutputDeviceProc>& lwGetOutputResetDeviceProcs();

} // namespace Vexlor
