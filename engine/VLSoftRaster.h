#pragma once
// The software 3D drawing of the screen: triangles, lines and points given in
// clip space (after the world, view and projection transforms) are clipped
// at the near and far planes, projected onto the whole screen and drawn with
// a depth buffer. Each triangle is filled flat in its first vertex's colour,
// the way the device's flat shading does; the software screen has no
// textures and no per-pixel shading.
//
// Screen mapping: x from -1 (left edge) to 1 (right edge), y from 1 (top) to
// -1 (bottom) of the viewport (the whole screen unless set), depth z / w
// from 0 (near plane) to 1 (far plane) onto the viewport's depth range.
// Nothing is drawn outside the viewport. A pixel
// (px, py) is covered when its centre (px + 0.5, py + 0.5) lies inside a
// triangle; on a shared edge exactly one of the two triangles takes it.
//
// A triangle with a texture takes each pixel's texel at the texture
// coordinates interpolated across the screen (point sampling, wrapped or
// clamped), and multiplies the triangle's colour by it.
//
// With more than one worker the primitives are projected as they come and
// queued; Flush draws the queue on the workers, the screen cut into bands of
// rows and each band drawn by one worker in the order the primitives came (a
// queue whose primitives' bounds together cover less than the screen's area
// is drawn on the calling thread alone).
// A pixel only ever meets the primitives covering it, in that order, so the
// pixels and depths are those one worker draws. A textured primitive, a new
// target and a depth clear flush first and draw at once, since the texture
// or the buffers may go; whoever reads the screen's pixels or depths calls
// Flush before.
//
// The layers a frame draws first (the terrain and the opaque scene objects)
// mostly get the very same primitives frame after frame. A frame therefore
// begins with BeginKeptLayers, and the primitives up to EndKeptLayers are
// only written down. When they are exactly those of the last such stretch,
// on a screen of the same size, format and clear colour, EndKeptLayers puts
// back the pixels and depths that stretch left instead of drawing them
// again; otherwise it draws them and keeps what they left for the next
// frame. Whoever reads or writes the screen in between (Flush, a textured
// primitive, a new target) has the stretch drawn at once, and it is not
// kept. Either way the pixels and depths are those of the plain drawing.
//
// A layer drawn later over the kept ones that mostly stays the same too (the
// sea) is bracketed by BeginKeptOverlay and EndKeptOverlay. The raster notes,
// row by row, the columns its own drawing touched since EndKeptLayers; where
// nothing touched, the overlay's pixels and depths are those it left on the
// kept layers alone, so when its primitives are exactly those of the last
// time on the same kept layers, what it left there is put back and it is
// drawn only over the columns touched now or last time. A flat, untextured
// triangle's row drawn over some of its columns steps its depth from the
// row's first covered pixel as the whole row does, so those pixels are the
// same; an overlay with other primitives is drawn over whole rows. A Flush
// from outside (someone reading or writing the screen) ends the noting for
// the frame, and the overlay is then drawn whole.
//
// Called from the main thread only; the workers are its own.
#include "engine/VLD3DTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace Vexlor {

class VLBandWorkers;
class VLKeptTriangles;
struct VLKeptTriangleKey;
class VLTexture;

// Visible where 0 <= z <= w and -w <= x, y <= w.
struct VLClipVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    uint32_t colour = 0xffffffff;  // ARGB
    float u = 0.0f;
    float v = 0.0f;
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
    // Null: the triangle's colour alone. Otherwise the texel multiplies the
    // colour channels and (textureAlpha) the alpha.
    const VLTexture* texture = nullptr;
    bool textureColour = true;
    bool textureAlpha = true;
    bool clampU = false;
    bool clampV = false;

    bool operator==(const VLRasterState&) const = default;
};

class VLSoftRaster {
public:
    VLSoftRaster();
    ~VLSoftRaster();
    VLSoftRaster(const VLSoftRaster&) = delete;
    VLSoftRaster& operator=(const VLSoftRaster&) = delete;

    // How many threads draw (1 from the start: each primitive is drawn as it
    // is given). Waiting primitives are drawn first.
    void SetWorkers(int count);
    int GetWorkers() const;
    // Draws the queued primitives; nothing when none wait.
    void Flush();

    // A frame's start: the whole screen cleared to argb and the depths to
    // the far plane, then the stretch of the layers kept from frame to frame
    // (see above). EndKeptLayers is true when it put the last frame's pixels
    // and depths back; false when it drew them, and when no stretch was
    // open.
    void BeginKeptLayers(uint32_t argb);
    bool EndKeptLayers();
    // The stretch of the kept overlay (see above); EndKeptOverlay gives in
    // how many rows it put back some or all columns instead of drawing them
    // (0 when it drew them all).
    void BeginKeptOverlay();
    int EndKeptOverlay();

    // Null detaches the screen; nothing draws until one is set again.
    void SetTarget(SDL_Surface* screen);
    // Sizes the depth buffer to the screen and sets it to the far plane.
    // A new target also makes the viewport the whole screen.
    void ClearDepth();
    // The viewport must lie inside the screen; false, unchanged, otherwise.
    bool SetViewport(const D3DVIEWPORT8& viewport);
    const D3DVIEWPORT8& GetViewport() const { return m_viewport; }
    // The viewport's pixels (D3DCLEAR_TARGET) and depths (D3DCLEAR_ZBUFFER).
    void ClearViewport(uint32_t flags, uint32_t argb, float z);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The depth kept for a pixel of the screen (after Flush).
    float GetDepth(int x, int y) const { return m_depth[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }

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
        float u;
        float v;

        bool operator==(const ScreenVertex&) const = default;
    };
    struct TexelRow;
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

    // What one blend makes of every screen byte below it, for one colour
    // and blend pair: each channel of the result depends only on the same
    // channel below, so one blend of a grey fills the entry of that byte for
    // all three channels. Filled as bytes are met; kept while primitives of
    // the same colour and blend follow each other.
    struct BlendTable {
        uint32_t colour = 0;
        uint32_t srcBlend = 0;
        uint32_t destBlend = 0;
        bool valid = false;
        bool known[256] = {};
        uint32_t result[256] = {};
    };

    // A primitive waiting for Flush, projected onto the screen, with the
    // viewport it was given in and the rows it may touch.
    enum class QueuedKind : uint8_t { Triangle, Line, Point, Clear };
    struct Queued {
        QueuedKind kind;
        ScreenVertex p[3];
        uint32_t colour;
        uint32_t mapped;
        VLRasterState state;
        int left, top, right, bottom;
        int rowFirst, rowEnd;
        int columnFirst, columnEnd;
        uint32_t clearFlags;

        bool operator==(const Queued&) const = default;
    };

    // What the kept layers were drawn on: a screen of this size and format,
    // cleared to this colour.
    struct KeptScreen {
        int width = 0;
        int height = 0;
        int pitch = 0;
        uint32_t bytesPerPixel = 0;
        uint32_t masks[3] = {};
        uint32_t clear = 0;

        bool operator==(const KeptScreen&) const = default;
    };

    // The columns first .. end - 1 of a row; none when first >= end.
    struct Columns {
        int first = 0;
        int end = 0;

        bool Empty() const { return first >= end; }
    };

    bool _Queuing() const { return m_screen && (m_workers || m_keptOpen || m_overlayOpen); }
    void _FlushQueue();
    void _Touch(int rowFirst, int rowEnd, Columns columns);
    void _PutBackKept(int y, Columns columns);
    void _StopNoting();
    void _TouchSpan(const ScreenVertex* p, int count);
    static void _RowSpan(const ScreenVertex* p, int count, int top, int bottom, int& rowFirst, int& rowEnd);
    Columns _ColumnSpan(const ScreenVertex* p, int count) const;
    void _CopyColumns(const uint8_t* pixels, const float* depth, uint8_t* toPixels, float* toDepth, int y,
                      Columns columns) const;
    Columns _OverlayColumns(int y, bool byColumns);
    void _KeepOverlay(const std::vector<Columns>& drawn);
    void _DrawOverlayRows(const std::vector<Columns>& draw);
    bool _Queues(const VLRasterState& state);
    void _DrawQueue();
    void _DrawQueued(const std::vector<Queued>& queue, int top, int bottom);
    void _ClearFrame();
    KeptScreen _KeptScreenNow() const;
    void _KeepLayers();
    bool _PutBackLayers();
    void _Queue(QueuedKind kind, const ScreenVertex* p, int count, const Ink& ink, const VLRasterState& state);
    void _ClearRows(uint32_t flags, const Ink& ink, float z);
    bool _Begin();
    void _End();
    bool _Project(const VLClipVertex& v, ScreenVertex* out) const;
    Ink _MakeInk(uint32_t colour) const;
    void _FillTriangle(ScreenVertex p0, ScreenVertex p1, ScreenVertex p2, Ink& ink, const VLRasterState& state);
    bool _KeepsTriangle(const VLRasterState& state) const;
    VLKeptTriangleKey _KeptTriangleKey(const ScreenVertex (&v)[3], const Ink& ink, const VLRasterState& state) const;
    void _DrawScreenTriangle(const ScreenVertex p[3], Ink& ink, const VLRasterState& state);
    void _DrawScreenLine(ScreenVertex a, ScreenVertex b, Ink& ink, const VLRasterState& state);
    void _Plot(int x, int y, float z, Ink& ink, const VLRasterState& state);
    void _PlotTexel(int x, int y, float z, float u, float v, const Ink& ink, const VLRasterState& state);
    // One row of a textured primitive on a screen of 8-bit channels: the
    // pixels of _PlotTexel, the colour of the last texel at hand.
    void _TexturedRow(uint32_t* __restrict pixels, float* __restrict depth, const TexelRow& texels, int end, float z,
                      float stepZ, const Ink& ink, const VLRasterState& state);
    uint32_t _BlendPixel(uint32_t below, Ink& ink, const VLRasterState& state);
    // One row of a blended primitive under the common depth test ("less or
    // equal"): the pixels of the general loop, with the last blend at hand.
    void _BlendRowLessEqual(uint32_t* __restrict pixels, float* __restrict depth, int first, int end, float z,
                            float stepZ, Ink& ink, const VLRasterState& state);
    uint32_t _Blend(uint32_t below, uint32_t colour, const VLRasterState& state) const;
    uint32_t _BlendByTable(uint32_t below, uint32_t colour, const VLRasterState& state);

    SDL_Surface* m_screen = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_depth;
    // The depth buffer drawn into: m_depth's, or the queue owner's for a
    // band's raster.
    float* m_depthData = nullptr;
    bool m_locked = false;
    // The screen keeps 8 bits a channel without a palette: its channels are
    // read and written by shifts, and blends go through m_blendTable.
    bool m_byteChannels = false;
    uint32_t m_black = 0;
    BlendTable m_blendTable;
    D3DVIEWPORT8 m_viewport;
    // The viewport's pixel bounds, right and bottom exclusive.
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    // The rows drawing may touch: the viewport's, or their part inside a
    // band.
    int m_clipTop = 0;
    int m_clipBottom = 0;

    std::vector<Queued> m_queue;
    // The stretch of the kept layers: open since BeginKeptLayers, with the
    // frame's clear still to do; what the last drawn stretch was given and
    // what it left.
    bool m_keptOpen = false;
    uint32_t m_frameClear = 0;
    bool m_keptValid = false;
    KeptScreen m_keptScreen;
    std::vector<Queued> m_keptQueue;
    std::vector<uint8_t> m_keptPixels;
    std::vector<float> m_keptDepth;
    // The rows whose kept pixels and depths outside their touched columns
    // are still to be put back.
    std::vector<uint8_t> m_keptRowDue;
    // The columns of each row the raster drew into since the kept layers
    // ended this frame, while it notes them; the kept overlay's stretch, what
    // it was given last on the kept layers of that time, what it left there
    // and, in each row, the columns where what it left is not known.
    bool m_noting = false;
    std::vector<Columns> m_touched;
    bool m_overlayOpen = false;
    std::vector<Queued> m_overlayQueue;
    std::vector<Columns> m_overlayUnknown;
    std::vector<uint8_t> m_overlayPixels;
    std::vector<float> m_overlayDepth;
    // While the overlay is drawn: the columns of each row it is drawn in.
    const Columns* m_overlayColumns = nullptr;
    // The textured triangles drawn straight onto the screen, kept from
    // their last draws.
    std::unique_ptr<VLKeptTriangles> m_keptTriangles;
    std::unique_ptr<VLBandWorkers> m_workers;
    // One raster per worker, drawing bands into this raster's screen and
    // depths; it never locks the screen (Flush does) and queues nothing.
    std::vector<std::unique_ptr<VLSoftRaster>> m_bands;
};

} // namespace Vexlor
