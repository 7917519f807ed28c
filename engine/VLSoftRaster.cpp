#include "engine/VLSoftRaster.h"

#include "engine/VLKeptTriangles.h"
#include "engine/VLPixel.h"
#include "engine/VLTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Vexlor {
namespace {

// Clipped vertices closer to the eye plane than this are dropped: only a
// projection that maps points behind the eye in front of it gives them.
constexpr float kMinW = 1e-6f;
constexpr int kMaxClipped = 9;

bool IsFinite(const VLClipVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

VLClipVertex Mix(const VLClipVertex& a, const VLClipVertex& b, float t)
{
    VLClipVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.z = a.z + (b.z - a.z) * t;
    v.w = a.w + (b.w - a.w) * t;
    v.colour = a.colour;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

// Keeps the part of the polygon where distance() >= 0 (Sutherland-Hodgman).
template <typename Distance>
int ClipPolygon(const VLClipVertex* in, int count, VLClipVertex* out, Distance distance)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const VLClipVertex& a = in[i];
        const VLClipVertex& b = in[(i + 1) % count];
        const float da = distance(a);
        const float db = distance(b);
        if (da >= 0.0f)
            out[n++] = a;
        if ((da >= 0.0f) != (db >= 0.0f))
            out[n++] = Mix(a, b, da / (da - db));
    }
    return n;
}

float NearDistance(const VLClipVertex& v) { return v.z; }
float FarDistance(const VLClipVertex& v) { return v.w - v.z; }

bool IsInDepthRange(const VLClipVertex* corners, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(NearDistance(corners[i]) >= 0.0f && FarDistance(corners[i]) >= 0.0f))
            return false;
    return true;
}

// The part between the near and the far plane. A segment clips like a
// polygon of two corners: its kept corners come first, in order.
int ClipToDepthRange(const VLClipVertex* in, int count, VLClipVertex* out)
{
    VLClipVertex nearCut[kMaxClipped];
    const int nearCount = ClipPolygon(in, count, nearCut, NearDistance);
    return ClipPolygon(nearCut, nearCount, out, FarDistance);
}

// The next pixel from x on that passes the "less or equal" depth test, or
// end; z holds the depth of pixel x and comes back as the one of the pixel
// found, stepped once a pixel as the rows step it.
inline int SkipHidden(const float* depth, int x, int end, float& z, float stepZ)
{
    float at = z;
    while (x < end && !(at <= depth[x])) {
        ++x;
        at += stepZ;
    }
    z = at;
    return x;
}

bool DepthPasses(uint32_t func, float z, float stored)
{
    switch (func) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return z < stored;
    case D3DCMP_EQUAL: return z == stored;
    case D3DCMP_GREATER: return z > stored;
    case D3DCMP_NOTEQUAL: return z != stored;
    case D3DCMP_GREATEREQUAL: return z >= stored;
    case D3DCMP_ALWAYS: return true;
    default: return z <= stored;
    }
}

struct Rgba {
    float r, g, b, a;
};

Rgba ToRgba(uint32_t argb)
{
    return {float((argb >> 16) & 0xff) / 255.0f, float((argb >> 8) & 0xff) / 255.0f, float(argb & 0xff) / 255.0f,
            float(argb >> 24) / 255.0f};
}

// The blend factor for each channel. The screen keeps no alpha, so it reads
// as opaque.
Rgba Factor(uint32_t blend, const Rgba& src, const Rgba& dst)
{
    switch (blend) {
    case D3DBLEND_ZERO: return {0, 0, 0, 0};
    case D3DBLEND_SRCCOLOR: return src;
    case D3DBLEND_INVSRCCOLOR: return {1 - src.r, 1 - src.g, 1 - src.b, 1 - src.a};
    case D3DBLEND_SRCALPHA: return {src.a, src.a, src.a, src.a};
    case D3DBLEND_INVSRCALPHA: return {1 - src.a, 1 - src.a, 1 - src.a, 1 - src.a};
    case D3DBLEND_DESTALPHA: return {1, 1, 1, 1};
    case D3DBLEND_INVDESTALPHA: return {0, 0, 0, 0};
    case D3DBLEND_DESTCOLOR: return dst;
    case D3DBLEND_INVDESTCOLOR: return {1 - dst.r, 1 - dst.g, 1 - dst.b, 1 - dst.a};
    default: return {1, 1, 1, 1};
    }
}

uint32_t ChannelToByte(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// std::floor for any float, without a library call for the common ones:
// those below 2^23 in size have their integral part in an int.
inline float FloorOf(float value)
{
    if (!(std::fabs(value) < 8388608.0f))
        return std::floor(value);
    const float whole = float(int(value));
    return whole > value ? whole - 1.0f : whole;
}

// The texel index of a coordinate: wrapped, or clamped to the edge.
inline int TexelIndex(float t, int size, bool clamp)
{
    const float scaled = FloorOf(t * float(size));
    if (!std::isfinite(scaled))
        return 0;
    if (clamp)
        return int(std::clamp(scaled, 0.0f, float(size - 1)));
    // Most coordinates lie inside the texture and need no wrap.
    if (scaled >= 0.0f && scaled < float(size))
        return int(scaled);
    // A whole number: its remainder as a whole number is fmod's, and far
    // cheaper.
    constexpr float kWholeLimit = 2.0e9f;
    const int index = std::fabs(scaled) < kWholeLimit ? int(scaled) % size
                                                      : int(std::fmod(double(scaled), double(size)));
    return index < 0 ? index + size : index;
}

uint32_t Modulate(uint32_t a, uint32_t b, int shift)
{
    return (((a >> shift) & 0xff) * ((b >> shift) & 0xff) + 127) / 255 << shift;
}

// The texture's texel at the coordinates; the texture holds at least one.
uint32_t SampleTexel(const VLTexture& texture, float u, float v, const VLRasterState& state)
{
    return texture.GetRow(TexelIndex(v, texture.GetHeight(), state.clampV))[TexelIndex(
        u, texture.GetWidth(), state.clampU)];
}

// The primitive's colour multiplied by the texel where the state says so.
uint32_t TintedTexel(uint32_t colour, uint32_t texel, const VLRasterState& state)
{
    uint32_t out = state.textureAlpha ? Modulate(colour, texel, 24) : colour & 0xff000000u;
    for (int shift : {16, 8, 0})
        out |= state.textureColour ? Modulate(colour, texel, shift) : colour & (0xffu << shift);
    return out;
}


// The first pixel at or after a bound, or the first one past it.
int FirstAtOrAfter(double t, bool inclusive, int limit)
{
    const double x = inclusive ? std::ceil(t - 0.5) : std::floor(t - 0.5) + 1.0;
    return int(std::clamp(x, -1.0, double(limit) + 1.0));
}

int EndBefore(double t, bool inclusive, int limit)
{
    const double x = inclusive ? std::floor(t - 0.5) + 1.0 : std::ceil(t - 0.5);
    return int(std::clamp(x, -1.0, double(limit) + 1.0));
}

// One row of an opaque span: its pixels and depths from the first covered
// one, how many, and the depth at the first.
struct OpaqueRow {
    float* depth;
    uint32_t* pixels;
    int count;
    float z;
};

// The rows of one triangle, a few at a time. Along a row each depth is the
// one before plus the step, rounded to a float after every addition; the
// additions of the rows of a batch are made side by side, each exactly as
// one row alone makes them, and the depth tests then run over whole runs.
class OpaqueRows {
public:
    static constexpr int kBatch = 4;

    OpaqueRows(float stepZ, bool zTest, bool zWrite, uint32_t colour)
        : m_stepZ(stepZ), m_zTest(zTest), m_zWrite(zWrite), m_colour(colour)
    {
    }
    ~OpaqueRows() { Flush(); }
    OpaqueRows(const OpaqueRows&) = delete;
    OpaqueRows& operator=(const OpaqueRows&) = delete;

    void Add(const OpaqueRow& row)
    {
        m_rows[m_count++] = row;
        if (m_count == kBatch)
            Flush();
    }

    void Flush()
    {
        if (m_count == 0)
            return;
        if (!m_zTest && !m_zWrite) {
            for (int r = 0; r < m_count; ++r)
                std::fill_n(m_rows[r].pixels, m_rows[r].count, m_colour);
            m_count = 0;
            return;
        }
        int longest = 0;
        for (int r = 0; r < m_count; ++r)
            longest = std::max(longest, m_rows[r].count);
        Lanes z = {};
        for (int r = 0; r < m_count; ++r)
            z[r] = m_rows[r].z;
        const Lanes step = {m_stepZ, m_stepZ, m_stepZ, m_stepZ};
        for (int from = 0; from < longest; from += kChunk) {
            const int length = std::min(kChunk, longest - from);
            for (int i = 0; i < length; ++i, z += step)
                for (int r = 0; r < kBatch; ++r)
                    m_depths[r][i] = z[r];
            for (int r = 0; r < m_count; ++r) {
                const OpaqueRow& row = m_rows[r];
                const int count = std::min(length, row.count - from);
                if (count > 0)
                    _Fill(m_depths[r], row.depth + from, row.pixels + from, count);
            }
        }
        m_count = 0;
    }

private:
    using Lanes = float __attribute__((vector_size(kBatch * sizeof(float))));
    using Words = uint32_t __attribute__((vector_size(kBatch * sizeof(uint32_t))));
    static constexpr int kChunk = 256;

    // Four pixels at a time without a branch, then the rest one by one:
    // each pixel passes or keeps what it had, as the test alone decides.
    void _Fill(const float* z, float* depth, uint32_t* pixels, int count) const
    {
        const uint32_t colour = m_colour;
        if (!m_zTest) {
            std::fill_n(pixels, count, colour);
            std::copy_n(z, count, depth);
            return;
        }
        const Words colours = {colour, colour, colour, colour};
        int i = 0;
        for (; i + kBatch <= count; i += kBatch) {
            const Lanes near = Load<Lanes>(z + i);
            const Lanes stored = Load<Lanes>(depth + i);
            const Words passes = reinterpret_cast<Words>(near <= stored);
            Store(pixels + i, (colours & passes) | (Load<Words>(pixels + i) & ~passes));
            if (m_zWrite)
                Store(depth + i, reinterpret_cast<Lanes>((reinterpret_cast<Words>(near) & passes) |
                                                         (reinterpret_cast<Words>(stored) & ~passes)));
        }
        for (; i < count; ++i)
            if (z[i] <= depth[i]) {
                if (m_zWrite)
                    depth[i] = z[i];
                pixels[i] = colour;
            }
    }

    template <typename Vector, typename Value>
    static Vector Load(const Value* at)
    {
        Vector v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    template <typename Vector, typename Value>
    static void Store(Value* at, const Vector& v)
    {
        std::memcpy(at, &v, sizeof v);
    }

    float m_stepZ;
    bool m_zTest;
    bool m_zWrite;
    uint32_t m_colour;
    OpaqueRow m_rows[kBatch] = {};
    int m_count = 0;
    float m_depths[kBatch][kChunk];
};

// A line on the screen from its first end, stepped along its longer axis.
struct LineSteps {
    double x0, y0, z0;
    double dx, dy, dz;
    int steps;
};

// A 4-byte screen with its depths and the viewport's bounds.
struct LineTarget {
    uint8_t* pixels;
    int pitch;
    float* depth;
    int width;
    int left, top, right, bottom;
};

// Each pixel of the line inside the viewport with its depth, in order from
// the first end; the pixel is the one a single point there takes.
template <typename Visit>
void StepLine(const LineSteps& line, const LineTarget& target, Visit visit)
{
    // The bounds are whole numbers, so a point lies on a pixel inside them
    // when it lies inside them itself; there its pixel is its whole part.
    const double left = target.left, top = target.top, right = target.right, bottom = target.bottom;
    const auto step = [&](double s) {
        const double px = line.x0 + s * line.dx;
        const double py = line.y0 + s * line.dy;
        if (!(px >= left && py >= top && px < right && py < bottom))
            return;
        const int x = int(px);
        const int y = int(py);
        visit(float(line.z0 + s * line.dz), target.depth[size_t(y) * size_t(target.width) + size_t(x)],
              reinterpret_cast<uint32_t*>(target.pixels + ptrdiff_t(y) * target.pitch)[x]);
    };
    if (line.steps <= 0) {
        step(0.0);
        return;
    }
    const double steps = line.steps;
    for (int i = 0; i <= line.steps; ++i)
        step(double(i) / steps);
}

} // namespace

// The texture coordinates of the pixels of one row: planes over the screen,
// from the first pixel's centre.
struct VLSoftRaster::TexelRow {
    double u0, dudx, uAcross;
    double v0, dvdx, vAcross;
    double dx;
    int first;

    float U(int x) const { return float(u0 + dudx * (dx + (x - first)) + uAcross); }
    float V(int x) const { return float(v0 + dvdx * (dx + (x - first)) + vAcross); }
};

void VLSoftRaster::SetTarget(SDL_Surface* screen)
{
    Flush();
    m_keptValid = false;
    m_overlayUnknown.clear();
    m_screen = screen;
    m_width = screen ? screen->w : 0;
    m_height = screen ? screen->h : 0;
    const SDL_PixelFormat* format = screen ? screen->format : nullptr;
    m_byteChannels = format && !format->palette && format->BytesPerPixel == 4 && format->Rloss == 0 &&
                     format->Gloss == 0 && format->Bloss == 0;
    m_black = format ? SDL_MapRGB(screen->format, 0, 0, 0) : 0;
    D3DVIEWPORT8 whole;
    whole.Width = uint32_t(m_width);
    whole.Height = uint32_t(m_height);
    SetViewport(whole);
    ClearDepth();
}

bool VLSoftRaster::SetViewport(const D3DVIEWPORT8& viewport)
{
    if (uint64_t(viewport.X) + viewport.Width > uint64_t(m_width) ||
        uint64_t(viewport.Y) + viewport.Height > uint64_t(m_height))
        return false;
    m_viewport = viewport;
    m_left = int(viewport.X);
    m_top = int(viewport.Y);
    m_right = m_left + int(viewport.Width);
    m_bottom = m_top + int(viewport.Height);
    m_clipTop = m_top;
    m_clipBottom = m_bottom;
    return true;
}

void VLSoftRaster::ClearViewport(uint32_t flags, uint32_t argb, float z)
{
    if (!(flags & D3DCLEAR_TARGET) || !_Begin())
        flags &= ~uint32_t(D3DCLEAR_TARGET);
    const Ink ink{argb, flags & D3DCLEAR_TARGET ? _MakeInk(argb).mapped : 0};
    if (_Queuing()) {
        const ScreenVertex depth{0.0f, 0.0f, z, 0.0f, 0.0f};
        _Queue(QueuedKind::Clear, &depth, 1, ink, VLRasterState());
        m_queue.back().clearFlags = flags;
    } else {
        _Touch(m_top, m_bottom, Columns{m_left, m_right});
        _ClearRows(flags, ink, z);
    }
    if (flags & D3DCLEAR_TARGET)
        _End();
}

void VLSoftRaster::_ClearRows(uint32_t flags, const Ink& ink, float z)
{
    if (flags & D3DCLEAR_ZBUFFER) {
        for (int y = m_clipTop; y < m_clipBottom; ++y)
            std::fill_n(m_depthData + ptrdiff_t(y) * m_width + m_left, m_right - m_left, z);
    }
    if (flags & D3DCLEAR_TARGET) {
        const int bytes = m_screen->format->BytesPerPixel;
        for (int y = m_clipTop; y < m_clipBottom; ++y)
            for (int x = m_left; x < m_right; ++x)
                WritePixel(static_cast<uint8_t*>(m_screen->pixels) + y * m_screen->pitch + x * bytes, bytes,
                           ink.mapped);
    }
}

void VLSoftRaster::ClearDepth()
{
    Flush();
    m_depth.assign(size_t(m_width) * size_t(m_height), 1.0f);
    m_depthData = m_depth.data();
}

bool VLSoftRaster::_Begin()
{
    if (!m_screen || m_width <= 0 || m_height <= 0)
        return false;
    if (SDL_MUSTLOCK(m_screen)) {
        if (SDL_LockSurface(m_screen) != 0)
            return false;
        m_locked = true;
    }
    return true;
}

void VLSoftRaster::_End()
{
    if (m_locked) {
        SDL_UnlockSurface(m_screen);
        m_locked = false;
    }
}

bool VLSoftRaster::_Project(const VLClipVertex& v, ScreenVertex* out) const
{
    if (!(v.w > kMinW))
        return false;
    out->x = float(m_left) + (v.x / v.w + 1.0f) * 0.5f * float(m_right - m_left);
    out->y = float(m_top) + (1.0f - v.y / v.w) * 0.5f * float(m_bottom - m_top);
    out->z = m_viewport.MinZ + v.z / v.w * (m_viewport.MaxZ - m_viewport.MinZ);
    out->u = v.u;
    out->v = v.v;
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

void VLSoftRaster::DrawTriangle(const VLClipVertex& a, const VLClipVertex& b, const VLClipVertex& c,
                                const VLRasterState& state)
{
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
        return;
    const VLClipVertex corners[3] = {a, b, c};
    VLClipVertex clipped[kMaxClipped];
    // Most triangles lie wholly between the planes and need no cut.
    const bool whole = IsInDepthRange(corners, 3);
    const int count = whole ? 3 : ClipToDepthRange(corners, 3, clipped);
    if (count < 3)
        return;
    const VLClipVertex* kept = whole ? corners : clipped;
    ScreenVertex points[kMaxClipped];
    for (int i = 0; i < count; ++i)
        if (!_Project(kept[i], &points[i]))
            return;
    const bool queues = _Queues(state);
    if (!_Begin())
        return;
    Ink ink = _MakeInk(a.colour);
    for (int i = 1; i + 1 < count; ++i) {
        const ScreenVertex fan[3] = {points[0], points[i], points[i + 1]};
        if (queues) {
            _Queue(QueuedKind::Triangle, fan, 3, ink, state);
        } else {
            _TouchSpan(fan, 3);
            _DrawScreenTriangle(fan, ink, state);
        }
    }
    _End();
}

VLSoftRaster::Ink VLSoftRaster::_MakeInk(uint32_t colour) const
{
    return {colour, SDL_MapRGB(m_screen->format, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour))};
}

void VLSoftRaster::_DrawScreenTriangle(const ScreenVertex p[3], Ink& ink, const VLRasterState& state)
{
    const float area2 = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area2 == 0.0f)
        return;
    // Positive area: clockwise on the screen, whose y axis points down.
    if ((state.cullMode == D3DCULL_CCW && area2 < 0.0f) || (state.cullMode == D3DCULL_CW && area2 > 0.0f))
        return;
    if (state.fillMode == D3DFILL_WIREFRAME) {
        for (int i = 0; i < 3; ++i)
            _DrawScreenLine(p[i], p[(i + 1) % 3], ink, state);
        return;
    }
    if (state.fillMode == D3DFILL_POINT) {
        for (int i = 0; i < 3; ++i)
            _Plot(int(std::floor(p[i].x)), int(std::floor(p[i].y)), p[i].z, ink, state);
        return;
    }
    if (area2 > 0.0f)
        _FillTriangle(p[0], p[1], p[2], ink, state);
    else
        _FillTriangle(p[0], p[2], p[1], ink, state);
}

// p0, p1, p2 run clockwise on the screen. Each row's span comes from the
// three edge functions; the depth is the triangle's plane in screen space.
void VLSoftRaster::_FillTriangle(ScreenVertex p0, ScreenVertex p1, ScreenVertex p2, Ink& ink,
                                 const VLRasterState& state)
{
    const double minY = std::min({p0.y, p1.y, p2.y});
    const double maxY = std::max({p0.y, p1.y, p2.y});
    const int rowFirst = std::max(FirstAtOrAfter(minY, true, m_height), m_clipTop);
    const int rowEnd = std::min(EndBefore(maxY, true, m_height), m_clipBottom);
    // Every covered pixel's centre lies inside the triangle's bounds.
    const double minX = std::min({p0.x, p1.x, p2.x});
    const double maxX = std::max({p0.x, p1.x, p2.x});
    if (rowFirst >= rowEnd || FirstAtOrAfter(minX, true, m_width) >= m_right ||
        EndBefore(maxX, true, m_width) <= m_left)
        return;

    const ScreenVertex v[3] = {p0, p1, p2};
    const bool keeps = _KeepsTriangle(state);
    VLKeptTriangleKey key;
    std::vector<VLKeptSpan> spans;
    if (keeps) {
        key = _KeptTriangleKey(v, ink, state);
        if (m_keptTriangles->PutBack(key, *m_screen))
            return;
    }
    double edgeA[3], edgeB[3];
    bool topLeft[3];
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& from = v[i];
        const ScreenVertex& to = v[(i + 1) % 3];
        edgeA[i] = double(from.y) - double(to.y);
        edgeB[i] = double(to.x) - double(from.x);
        topLeft[i] = edgeA[i] > 0.0 || (edgeA[i] == 0.0 && edgeB[i] > 0.0);
    }
    const double area2 = double(p1.x - p0.x) * double(p2.y - p0.y) - double(p2.x - p0.x) * double(p1.y - p0.y);
    const double dzdx = (double(p1.z - p0.z) * double(p2.y - p0.y) - double(p2.z - p0.z) * double(p1.y - p0.y)) / area2;
    const double dzdy = (double(p2.z - p0.z) * double(p1.x - p0.x) - double(p1.z - p0.z) * double(p2.x - p0.x)) / area2;
    // Texture coordinates are planes over the screen like the depth.
    auto slopes = [&](float ScreenVertex::*value, double& ddx, double& ddy) {
        ddx = (double(p1.*value - p0.*value) * double(p2.y - p0.y) -
               double(p2.*value - p0.*value) * double(p1.y - p0.y)) / area2;
        ddy = (double(p2.*value - p0.*value) * double(p1.x - p0.x) -
               double(p1.*value - p0.*value) * double(p2.x - p0.x)) / area2;
    };
    double dudx = 0.0, dudy = 0.0, dvdx = 0.0, dvdy = 0.0;
    if (state.texture) {
        slopes(&ScreenVertex::u, dudx, dudy);
        slopes(&ScreenVertex::v, dvdx, dvdy);
    }

    const bool fast = !state.texture && !state.blend && m_screen->format->BytesPerPixel == 4 &&
                      state.zFunc == D3DCMP_LESSEQUAL;
    OpaqueRows opaque(float(dzdx), state.zTest, state.zWrite, ink.mapped);
    const bool blendSpans = !state.texture && state.blend && m_screen->format->BytesPerPixel == 4;
    const bool texturedSpans =
        state.texture && m_byteChannels && state.texture->GetWidth() > 0 && state.texture->GetHeight() > 0;

    for (int y = rowFirst; y < rowEnd; ++y) {
        const double py = y + 0.5;
        int first = m_left;
        int end = m_right;
        for (int i = 0; i < 3 && first < end; ++i) {
            const double k = edgeB[i] * (py - v[i].y) - edgeA[i] * v[i].x;
            if (edgeA[i] > 0.0)
                first = std::max(first, FirstAtOrAfter(-k / edgeA[i], topLeft[i], m_width));
            else if (edgeA[i] < 0.0)
                end = std::min(end, EndBefore(-k / edgeA[i], topLeft[i], m_width));
            else if (k < 0.0 || (k == 0.0 && !topLeft[i]))
                end = first;
        }
        if (first >= end)
            continue;
        float z = float(p0.z + dzdx * (first + 0.5 - p0.x) + dzdy * (py - p0.y));
        const float stepZ = float(dzdx);
        if (m_overlayColumns && !state.texture) {
            // Only some columns of the row: the depth is stepped to the
            // first of them as the whole row steps it.
            const Columns& columns = m_overlayColumns[size_t(y)];
            if (end <= columns.first || first >= columns.end)
                continue;
            end = std::min(end, columns.end);
            for (; first < columns.first; ++first)
                z += stepZ;
        }
        float* depth = m_depthData + size_t(y) * size_t(m_width);
        uint8_t* row = static_cast<uint8_t*>(m_screen->pixels) + y * m_screen->pitch;
        if (fast) {
            opaque.Add({depth + first, reinterpret_cast<uint32_t*>(row) + first, end - first, z});
            continue;
        }
        if (blendSpans) {
            // The same pixels as _Plot, without its per-pixel look-ups.
            uint32_t* pixels = reinterpret_cast<uint32_t*>(row);
            if (!state.zTest && !state.zWrite) {
                for (int x = first; x < end; ++x)
                    pixels[x] = _BlendPixel(pixels[x], ink, state);
                continue;
            }
            if (state.zTest && state.zFunc == D3DCMP_LESSEQUAL) {
                _BlendRowLessEqual(pixels, depth, first, end, z, stepZ, ink, state);
                continue;
            }
            for (int x = first; x < end; ++x, z += stepZ) {
                if (state.zTest && !DepthPasses(state.zFunc, z, depth[x]))
                    continue;
                if (state.zWrite)
                    depth[x] = z;
                pixels[x] = _BlendPixel(pixels[x], ink, state);
            }
            continue;
        }
        if (state.texture) {
            const double dy = py - p0.y;
            const TexelRow texels{p0.u, dudx, dudy * dy, p0.v, dvdx, dvdy * dy, first + 0.5 - p0.x, first};
            if (texturedSpans) {
                _TexturedRow(reinterpret_cast<uint32_t*>(row), depth, texels, end, z, stepZ, ink, state);
                if (keeps)
                    spans.push_back({y, first, end});
                continue;
            }
            for (int x = first; x < end; ++x, z += stepZ)
                _PlotTexel(x, y, z, texels.U(x), texels.V(x), ink, state);
            continue;
        }
        for (int x = first; x < end; ++x, z += stepZ)
            _Plot(x, y, z, ink, state);
    }
    if (keeps)
        m_keptTriangles->Keep(key, *m_screen, std::move(spans));
}

// A textured triangle drawn in whole rows on a screen of 8-bit channels that
// neither blends nor reads or writes depths: its pixels depend on nothing
// under it.
bool VLSoftRaster::_KeepsTriangle(const VLRasterState& state) const
{
    return state.texture && m_byteChannels && state.texture->GetWidth() > 0 && state.texture->GetHeight() > 0 &&
           !state.blend && !state.zTest && !state.zWrite && state.fillMode == D3DFILL_SOLID;
}

VLKeptTriangleKey VLSoftRaster::_KeptTriangleKey(const ScreenVertex (&v)[3], const Ink& ink,
                                                 const VLRasterState& state) const
{
    static_assert(sizeof(float) == sizeof(uint32_t));
    VLKeptTriangleKey key;
    for (size_t i = 0; i < 3; ++i) {
        const float values[5] = {v[i].x, v[i].y, v[i].z, v[i].u, v[i].v};
        std::memcpy(&key.corners[i * 5], values, sizeof values);
    }
    key.colour = ink.colour;
    key.state = state;
    key.textureSerial = state.texture->GetSerial();
    key.left = m_left;
    key.top = m_clipTop;
    key.right = m_right;
    key.bottom = m_clipBottom;
    key.width = m_width;
    key.height = m_height;
    const SDL_PixelFormat& format = *m_screen->format;
    key.masks = {format.Rmask, format.Gmask, format.Bmask, format.Amask};
    return key;
}

void VLSoftRaster::_PlotTexel(int x, int y, float z, float u, float v, const Ink& ink, const VLRasterState& state)
{
    const VLTexture& texture = *state.texture;
    uint32_t colour = ink.colour;
    if (texture.GetWidth() > 0 && texture.GetHeight() > 0)
        colour = TintedTexel(colour, SampleTexel(texture, u, v, state), state);
    Ink texelInk = _MakeInk(colour);
    _Plot(x, y, z, texelInk, state);
}

void VLSoftRaster::_TexturedRow(uint32_t* __restrict pixels, float* __restrict depth, const TexelRow& texels, int end,
                                float z, float stepZ, const Ink& ink, const VLRasterState& state)
{
    const VLTexture& texture = *state.texture;
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    // Where v does not change along the row, all its texels lie in one row
    // of the texture.
    const uint32_t* sameRow =
        texels.dvdx == 0.0 ? texture.GetRow(TexelIndex(texels.V(texels.first), height, state.clampV)) : nullptr;
    uint32_t lastTexel = 0;
    Ink texelInk{};
    bool known = false;
    for (int x = texels.first; x < end; ++x, z += stepZ) {
        if (state.zTest && !DepthPasses(state.zFunc, z, depth[x]))
            continue;
        if (state.zWrite)
            depth[x] = z;
        const uint32_t* row = sameRow ? sameRow : texture.GetRow(TexelIndex(texels.V(x), height, state.clampV));
        const uint32_t texel = row[TexelIndex(texels.U(x), width, state.clampU)];
        if (!known || texel != lastTexel) {
            texelInk = _MakeInk(TintedTexel(ink.colour, texel, state));
            lastTexel = texel;
            known = true;
        }
        pixels[x] = state.blend ? _BlendPixel(pixels[x], texelInk, state) : texelInk.mapped;
    }
}

void VLSoftRaster::DrawLine(const VLClipVertex& a, const VLClipVertex& b, const VLRasterState& state)
{
    if (!IsFinite(a) || !IsFinite(b))
        return;
    const VLClipVertex ends[2] = {a, b};
    VLClipVertex clipped[kMaxClipped];
    // Most lines lie wholly between the planes and need no cut.
    const bool whole = IsInDepthRange(ends, 2);
    if (!whole && ClipToDepthRange(ends, 2, clipped) < 2)
        return;
    const VLClipVertex* kept = whole ? ends : clipped;
    ScreenVertex from, to;
    if (!_Project(kept[0], &from) || !_Project(kept[1], &to))
        return;
    const bool queues = _Queues(state);
    if (!_Begin())
        return;
    Ink ink = _MakeInk(a.colour);
    if (queues) {
        const ScreenVertex ends[2] = {from, to};
        _Queue(QueuedKind::Line, ends, 2, ink, state);
    } else {
        const ScreenVertex ends[2] = {from, to};
        _TouchSpan(ends, 2);
        _DrawScreenLine(from, to, ink, state);
    }
    _End();
}

void VLSoftRaster::DrawPoint(const VLClipVertex& a, const VLRasterState& state)
{
    ScreenVertex p;
    if (!IsFinite(a) || a.z < 0.0f || a.z > a.w || !_Project(a, &p))
        return;
    const bool queues = _Queues(state);
    if (!_Begin())
        return;
    Ink ink = _MakeInk(a.colour);
    if (queues) {
        _Queue(QueuedKind::Point, &p, 1, ink, state);
    } else {
        _TouchSpan(&p, 1);
        _Plot(int(std::floor(p.x)), int(std::floor(p.y)), p.z, ink, state);
    }
    _End();
}

// The part of the line on the screen, stepped one pixel at a time along its
// longer axis.
void VLSoftRaster::_DrawScreenLine(ScreenVertex a, ScreenVertex b, Ink& ink, const VLRasterState& state)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double d[2] = {double(b.x) - a.x, double(b.y) - a.y};
    const double from[2] = {a.x, a.y};
    const double low[2] = {double(m_left), double(m_top)};
    const double limit[2] = {double(m_right), double(m_bottom)};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (from[axis] < low[axis] || from[axis] >= limit[axis])
                return;
            continue;
        }
        double lo = (low[axis] - from[axis]) / d[axis];
        double hi = (limit[axis] - from[axis]) / d[axis];
        if (lo > hi)
            std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1)
            return;
    }
    const double x0 = from[0] + t0 * d[0];
    const double y0 = from[1] + t0 * d[1];
    const double dx = (t1 - t0) * d[0];
    const double dy = (t1 - t0) * d[1];
    const double z0 = a.z + t0 * (double(b.z) - a.z);
    const double dz = (t1 - t0) * (double(b.z) - a.z);
    const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    if (m_screen->format->BytesPerPixel != 4) {
        for (int i = 0; i <= steps; ++i) {
            const double s = steps > 0 ? double(i) / steps : 0.0;
            _Plot(int(std::floor(x0 + s * dx)), int(std::floor(y0 + s * dy)), float(z0 + s * dz), ink, state);
        }
        return;
    }
    // A 4-byte screen: the same pixels as _Plot, reached without its
    // per-pixel look-ups; the common opaque "less or equal" line has a loop
    // of its own.
    const LineSteps line{x0, y0, z0, dx, dy, dz, steps};
    const LineTarget target{static_cast<uint8_t*>(m_screen->pixels), m_screen->pitch, m_depthData, m_width,
                            m_left, m_clipTop, m_right, m_clipBottom};
    if (!state.blend && state.zTest && state.zFunc == D3DCMP_LESSEQUAL) {
        StepLine(line, target, [&](float z, float& stored, uint32_t& pixel) {
            if (z <= stored) {
                if (state.zWrite)
                    stored = z;
                pixel = ink.mapped;
            }
        });
        return;
    }
    StepLine(line, target, [&](float z, float& stored, uint32_t& pixel) {
        if (state.zTest && !DepthPasses(state.zFunc, z, stored))
            return;
        if (state.zWrite)
            stored = z;
        pixel = state.blend ? _BlendPixel(pixel, ink, state) : ink.mapped;
    });
}

void VLSoftRaster::_Plot(int x, int y, float z, Ink& ink, const VLRasterState& state)
{
    if (x < m_left || y < m_clipTop || x >= m_right || y >= m_clipBottom)
        return;
    float& stored = m_depthData[size_t(y) * size_t(m_width) + size_t(x)];
    if (state.zTest && !DepthPasses(state.zFunc, z, stored))
        return;
    if (state.zWrite)
        stored = z;
    const int bytes = m_screen->format->BytesPerPixel;
    uint8_t* at = static_cast<uint8_t*>(m_screen->pixels) + y * m_screen->pitch + x * bytes;
    WritePixel(at, bytes, state.blend ? _BlendPixel(ReadPixel(at, bytes), ink, state) : ink.mapped);
}

void VLSoftRaster::_BlendRowLessEqual(uint32_t* __restrict pixels, float* __restrict depth, int first, int end,
                                      float z, float stepZ, Ink& ink, const VLRasterState& state)
{
    for (int x = SkipHidden(depth, first, end, z, stepZ); x < end; x = SkipHidden(depth, x, end, z, stepZ)) {
        if (state.zWrite)
            depth[x] = z;
        const uint32_t below = pixels[x];
        pixels[x] = ink.remembered && below == ink.lastBelow ? ink.lastResult : _BlendPixel(below, ink, state);
        ++x;
        z += stepZ;
    }
}

uint32_t VLSoftRaster::_BlendPixel(uint32_t below, Ink& ink, const VLRasterState& state)
{
    if (ink.remembered && below == ink.lastBelow)
        return ink.lastResult;
    const SDL_PixelFormat* format = m_screen->format;
    ink.remembered = true;
    ink.lastBelow = below;
    if (m_byteChannels) {
        ink.lastResult = _BlendByTable(below, ink.colour, state);
        return ink.lastResult;
    }
    uint8_t r, g, b;
    SDL_GetRGB(below, m_screen->format, &r, &g, &b);
    const uint32_t colour = _Blend(0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b, ink.colour, state);
    ink.lastResult = SDL_MapRGB(format, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
    return ink.lastResult;
}

// The same result as reading the pixel's channels, blending them and mapping
// the blend back, on a screen of 8-bit channels.
uint32_t VLSoftRaster::_BlendByTable(uint32_t below, uint32_t colour, const VLRasterState& state)
{
    BlendTable& table = m_blendTable;
    if (!table.valid || table.colour != colour || table.srcBlend != state.srcBlend ||
        table.destBlend != state.destBlend) {
        table.valid = true;
        table.colour = colour;
        table.srcBlend = state.srcBlend;
        table.destBlend = state.destBlend;
        std::fill(std::begin(table.known), std::end(table.known), false);
    }
    const SDL_PixelFormat& format = *m_screen->format;
    const uint32_t channels[3] = {below >> format.Rshift & 0xff, below >> format.Gshift & 0xff,
                                  below >> format.Bshift & 0xff};
    const int shifts[3] = {16, 8, 0};
    const uint8_t outShifts[3] = {format.Rshift, format.Gshift, format.Bshift};
    uint32_t mapped = m_black;
    for (int i = 0; i < 3; ++i) {
        const uint32_t byte = channels[i];
        if (!table.known[byte]) {
            table.known[byte] = true;
            table.result[byte] = _Blend(0xff000000u | byte << 16 | byte << 8 | byte, colour, state);
        }
        mapped |= (table.result[byte] >> shifts[i] & 0xff) << outShifts[i];
    }
    return mapped;
}

uint32_t VLSoftRaster::_Blend(uint32_t below, uint32_t colour, const VLRasterState& state) const
{
    const Rgba src = ToRgba(colour);
    const Rgba dst = ToRgba(below);
    const Rgba fs = Factor(state.srcBlend, src, dst);
    const Rgba fd = Factor(state.destBlend, src, dst);
    return 0xff000000u | ChannelToByte(src.r * fs.r + dst.r * fd.r) << 16 |
           ChannelToByte(src.g * fs.g + dst.g * fd.g) << 8 | ChannelToByte(src.b * fs.b + dst.b * fd.b);
}

} // namespace Vexlor
