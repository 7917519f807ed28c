#include "engine/VLSprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

// Texel positions step in 16.16 fixed point along a row and down a column.
constexpr int kFixedShift = 16;
constexpr double kFixedOne = 65536.0;
// Far beyond any screen, near enough to zero that pixel and fixed-point
// arithmetic cannot overflow.
constexpr double kCoordLimit = 1.0e8;
constexpr float kMinScale = 1.0e-6f;

int ToInt(double value) { return std::isfinite(value) ? int(std::clamp(value, -kCoordLimit, kCoordLimit)) : 0; }

bool IsCoordinate(float value) { return std::isfinite(value) && std::fabs(value) <= kCoordLimit; }

uint32_t Mul255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The screen's pixel format. The common 32-bit layout has its shifts fixed,
// so that the inner loop needs no table; any other goes through its masks.
struct Xrgb8888 {
    using Pixel = uint32_t;
    void Unpack(Pixel p, uint32_t& r, uint32_t& g, uint32_t& b) const
    {
        r = (p >> 16) & 0xff;
        g = (p >> 8) & 0xff;
        b = p & 0xff;
    }
    Pixel Pack(uint32_t r, uint32_t g, uint32_t b) const { return r << 16 | g << 8 | b; }
};

template <typename TPixel>
struct AnyFormat {
    using Pixel = TPixel;
    const SDL_PixelFormat& f;
    void Unpack(Pixel p, uint32_t& r, uint32_t& g, uint32_t& b) const
    {
        r = ((p & f.Rmask) >> f.Rshift) << f.Rloss;
        g = ((p & f.Gmask) >> f.Gshift) << f.Gloss;
        b = ((p & f.Bmask) >> f.Bshift) << f.Bloss;
    }
    Pixel Pack(uint32_t r, uint32_t g, uint32_t b) const
    {
        return Pixel((r >> f.Rloss) << f.Rshift | (g >> f.Gloss) << f.Gshift | (b >> f.Bloss) << f.Bshift);
    }
};

// Where one draw lands: the screen pixels to fill, the texel under the first
// of them, the steps, and the texels it may read.
struct Footprint {
    int left, top, right, bottom;
    int64_t u0, v0, du, dv;
    int texLeft, texTop, texRight, texBottom;  // inclusive
};

int PixelEdge(double coordinate) { return ToInt(std::ceil(coordinate - 0.5)); }

bool MakeFootprint(const VLTexture& texture, const VLRectF& source, float scaleX, float scaleY, float x, float y,
                   const ui::UIClipRect& area, Footprint& out)
{
    for (float value : {source.left, source.top, source.right, source.bottom, scaleX, scaleY, x, y})
        if (!IsCoordinate(value))
            return false;
    const double width = (double(source.right) - source.left) * scaleX;
    const double height = (double(source.bottom) - source.top) * scaleY;
    if (width <= 0.0 || height <= 0.0 || scaleX < kMinScale || scaleY < kMinScale)
        return false;
    out.left = std::max(PixelEdge(x), area.left);
    out.top = std::max(PixelEdge(y), area.top);
    out.right = std::min(PixelEdge(double(x) + width), area.right);
    out.bottom = std::min(PixelEdge(double(y) + height), area.bottom);
    out.texLeft = std::max(0, int(std::floor(source.left)));
    out.texTop = std::max(0, int(std::floor(source.top)));
    out.texRight = std::min(texture.GetWidth(), int(std::ceil(source.right))) - 1;
    out.texBottom = std::min(texture.GetHeight(), int(std::ceil(source.bottom))) - 1;
    if (out.right <= out.left || out.bottom <= out.top || out.texRight < out.texLeft || out.texBottom < out.texTop)
        return false;
    out.u0 = int64_t((source.left + (out.left + 0.5 - x) / scaleX) * kFixedOne);
    out.v0 = int64_t((source.top + (out.top + 0.5 - y) / scaleY) * kFixedOne);
    out.du = int64_t(kFixedOne / scaleX);
    out.dv = int64_t(kFixedOne / scaleY);
    return true;
}

struct Tint {
    uint32_t a, r, g, b;
};

template <bool kWhite, typename Format>
void FillFootprint(SDL_Surface* screen, const Format& format, const VLTexture& texture, const Footprint& fp,
                   const Tint& tint)
{
    using Pixel = typename Format::Pixel;
    int64_t v = fp.v0;
    for (int py = fp.top; py < fp.bottom; ++py, v += fp.dv) {
        const int ty = int(std::clamp<int64_t>(v >> kFixedShift, fp.texTop, fp.texBottom));
        const uint32_t* texels = texture.GetRow(ty);
        Pixel* dst = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(screen->pixels) + py * screen->pitch) + fp.left;
        int64_t u = fp.u0;
        for (int px = fp.left; px < fp.right; ++px, ++dst, u += fp.du) {
            const uint32_t texel = texels[std::clamp<int64_t>(u >> kFixedShift, fp.texLeft, fp.texRight)];
            uint32_t a = texel >> 24;
            uint32_t r = (texel >> 16) & 0xff;
            uint32_t g = (texel >> 8) & 0xff;
            uint32_t b = texel & 0xff;
            if constexpr (!kWhite) {
                a = Mul255(a, tint.a);
                r = Mul255(r, tint.r);
                g = Mul255(g, tint.g);
                b = Mul255(b, tint.b);
            }
            if (a == 0)
                continue;
            if (a != 0xff) {
                uint32_t dr, dg, db;
                format.Unpack(*dst, dr, dg, db);
                const uint32_t keep = 0xff - a;
                r = Mul255(r, a) + Mul255(dr, keep);
                g = Mul255(g, a) + Mul255(dg, keep);
                b = Mul255(b, a) + Mul255(db, keep);
            }
            *dst = format.Pack(r, g, b);
        }
    }
}

template <typename Format>
void FillWithTint(SDL_Surface* screen, const Format& format, const VLTexture& texture, const Footprint& fp,
                  uint32_t argb)
{
    const Tint tint{argb >> 24, (argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
    if (argb == 0xffffffffu)
        FillFootprint<true>(screen, format, texture, fp, tint);
    else
        FillFootprint<false>(screen, format, texture, fp, tint);
}

void Fill(SDL_Surface* screen, const VLTexture& texture, const Footprint& fp, uint32_t argb)
{
    const SDL_PixelFormat& f = *screen->format;
    if (f.BytesPerPixel == 4 && f.Rmask == 0xff0000u && f.Gmask == 0xff00u && f.Bmask == 0xffu)
        FillWithTint(screen, Xrgb8888{}, texture, fp, argb);
    else if (f.BytesPerPixel == 4)
        FillWithTint(screen, AnyFormat<uint32_t>{f}, texture, fp, argb);
    else if (f.BytesPerPixel == 2)
        FillWithTint(screen, AnyFormat<uint16_t>{f}, texture, fp, argb);
}

std::vector<lwOutputDeviceProc>& LoseProcs()
{
    static std::vector<lwOutputDeviceProc> s_procs;
    return s_procs;
}

std::vector<lwOutputDeviceProc>& ResetProcs()
{
    static std::vector<lwOutputDeviceProc> s_procs;
    return s_procs;
}

} // namespace

std::unique_ptr<VLSprite> VLSprite::Create(VLDeviceHandle device)
{
    if (!device)
        return nullptr;
    return std::unique_ptr<VLSprite>(new VLSprite(*reinterpret_cast<VLRender*>(device)));
}

long VLSprite::Draw(const VLTexture* texture, const VLRectF& source, float scaleX, float scaleY, float x, float y,
                    uint32_t argb)
{
    if (!texture)
        return -1;
    _Record(*texture, source, scaleX, scaleY, x, y, argb);
    SDL_Surface* screen = m_render.GetScreen();
    Footprint fp{};
    if (!screen || (argb >> 24) == 0 || !texture->IsLoaded() ||
        !MakeFootprint(*texture, source, scaleX, scaleY, x, y, m_render.GetDrawArea(), fp))
        return 0;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return 0;
    Fill(screen, *texture, fp, argb);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return 0;
}

void VLSprite::_Record(const VLTexture& texture, const VLRectF& source, float scaleX, float scaleY, float x, float y,
                       uint32_t argb)
{
    VLDrawRecorder& recorder = m_render.GetRecorder();
    if (!recorder.IsEnabled())
        return;
    VLDrawCall call;
    call.kind = VLDrawKind::Sprite;
    call.x1 = ToInt(x);
    call.y1 = ToInt(y);
    call.x2 = ToInt(x + (double(source.right) - source.left) * scaleX);
    call.y2 = ToInt(y + (double(source.bottom) - source.top) * scaleY);
    call.colour = argb;
    call.text = texture.GetFile();
    call.x = x;
    call.y = y;
    call.srcLeft = source.left;
    call.srcTop = source.top;
    call.srcRight = source.right;
    call.srcBottom = source.bottom;
    call.scaleX = scaleX;
    call.scaleY = scaleY;
    recorder.Add(std::move(call));
}

void lwRegisterOutputLoseDeviceProc(lwOutputDeviceProc proc) { LoseProcs().push_back(proc); }

void lwRegisterOutputResetDeviceProc(lwOutputDeviceProc proc) { ResetProcs().push_back(proc); }

const std::vector<lwOutputDeviceProc>& lwGetOutputLoseDeviceProcs() { return LoseProcs(); }

const std::vector<lwOutputDeviceProc>& lwGetOutputResetDeviceProcs() { return ResetProcs(); }

} // namespace Vexlor
