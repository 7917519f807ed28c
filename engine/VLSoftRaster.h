#pragma once
// The software 3D drawing of the screen: triangles, lines and points given in
// clip space (after the world, view and projection transforms) are clipped
// at the near and far planes, projected onto the whole screen and drawn with
// a depth buffer. Each triangle is filled flat in its first vertex's colour,
// the way the device's flat shading does; the software screen has no
// textures and no per-pixel shading.
//
// Screen mapping: x from -1 (left edge) to 1 (right edge), y from 1 (top) to
// -1 (bottom), depth z / w from 0 (near plane) to 1 (far plane). A pixel
// (px, py) is covered when its centre (px + 0.5, py + 0.5) lies inside a
// triangle; on a shared edge exactly one of the two triangles takes it.
//
// Main thread only.
#include "engine/VLD3DTypes.h"

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace Vexlor {

// Visible where 0 <= z <= w and -w <= x, y <= w.
struct VLClipVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    uint32_t colour = 0xffffffff;  // ARGB
};

struct VLRasterState {
    bool zTest = true;
    uint32_t zFunc = D3DCMP_LESSEQUAL;
    bool zWrite = true;
    bool blend = false;
    uint32_t srcBlend = D3DBLEND_SRCALPHA;
    uint32_t destBlend = D3DBLEND_INVSRCALPHA;
    uint32_t fillMode = D3DFILL_SOLID;
    uint32_t cullMode = D3DCULL_NONE;
};

class VLSoftRaster {
public:
    // Null detaches the screen; nothing draws until one is set again.
    void SetTarget(SDL_Surface* screen);
    // Sizes the depth buffer to the screen and sets it to the far plane.
    void ClearDepth();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // CULL_CCW drops triangles whose corners run counter-clockwise on the
    // screen, CULL_CW clockwise ones.
    void DrawTriangle(const VLClipVertex& a, const VLClipVertex& b, const VLClipVertex& c,
                      const VLRasterState& state);
    // One pixel wide, in a's colour.
    void DrawLine(const VLClipVertex& a, const VLClipVertex& b, const VLRasterState& state);
    void DrawPoint(const VLClipVertex& a, const VLRasterState& state);

private:
    struct ScreenVertex {
        float x;
        float y;
        float z;
    };
    // What one primitive writes: its colour mapped to the screen once and,
    // when it blends, the last pixel it covered with what that became, since
    // a blended primitive mostly lies over runs of one colour.
    struct Ink {
        uint32_t colour;
        uint32_t mapped;
        bool remembered = false;
        uint32_t lastBelow = 0;
        uint32_t lastResult = 0;
    };

    bool _Begin();
    void _End();
    bool _Project(const VLClipVertex& v, ScreenVertex* out) const;
    Ink _MakeInk(uint32_t colour) const;
    void _FillTriangle(ScreenVertex p0, ScreenVertex p1, ScreenVertex p2, Ink& ink, const VLRasterState& state);
    void _DrawScreenTriangle(const ScreenVertex p[3], Ink& ink, const VLRasterState& state);
    void _DrawScreenLine(ScreenVertex a, ScreenVertex b, Ink& ink, const VLRasterState& state);
    void _Plot(int x, int y, float z, Ink& ink, const VLRasterState& state);
    uint32_t _BlendPixel(uint32_t below, Ink& ink, const VLRasterState& state) const;
    uint32_t _Blend(uint32_t below, uint32_t colour, const VLRasterState& state) const;

    SDL_Surface* m_screen = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_depth;
    bool m_locked = false;
};

} // namespace Vexlor
