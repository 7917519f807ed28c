#include "engine/VLSprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Channels multiply as (x * (f + 1)) >> 8, which keeps x for f = 255 and
// f for x = 255; alpha blends with a weight of 0..256.
uint32_t Scale(uint32_t x, uint32_t factorPlusOne) { return (x * factorPlusOne) >> 8; }
uint32_t BlendWeight(uint32_t alpha) { return alpha + (alpha >> 7); }

// The screen's pixel format. The common 32-bit layout blends two channels at
// once with fixed masks; any other goes through its masks channel by channel.
struct Xrgb8888 {
    using Pixel = uint32_t;
    Pixel Pack(uint32_t rgb) const { return rgb; }
    // What a blend of weight 0 leaves of a pixel: its channels.
    Pixel Keep(Pixel dst) const { return dst & 0xffffffu; }
    Pixel Blend(Pixel dst, uint32_t rgb, uint32_t weight) const
    {
        const uint32_t keep = 256 - weight;
        const uint32_t rb = ((rgb & 0xff00ffu) * weight + (dst & 0xff00ffu) * keep) >> 8 & 0xff00ffu;
        const uint32_t g = ((rgb & 0x00ff00u) * weight + (dst & 0x00ff00u) * keep) >> 8 & 0x00ff00u;
        return rb | g;
    }
};

template <typename TPixel>
struct AnyFormat {
    using Pixel = TPixel;
    const SDL_PixelFormat& f;
    Pixel Pack(uint32_t rgb) const
    {
        return Pixel(((rgb >> 16 & 0xff) >> f.Rloss) << f.Rshift | ((rgb >> 8 & 0xff) >> f.Gloss) << f.Gshift |
                     ((rgb & 0xff) >> f.Bloss) << f.Bshift);
    }
    Pixel Keep(Pixel dst) const { return Pixel(dst & (f.Rmask | f.Gmask | f.Bmask)); }
    Pixel Blend(Pixel dst, uint32_t rgb, uint32_t weight) const
    {
        const uint32_t keep = 256 - weight;
        const uint32_t r = ((rgb >> 16 & 0xff) * weight + (((dst & f.Rmask) >> f.Rshift) << f.Rloss) * keep) >> 8;
        const uint32_t g = ((rgb >> 8 & 0xff) * weight + (((dst & f.Gmask) >> f.Gshift) << f.Gloss) * keep) >> 8;
        const uint32_t b = ((rgb & 0xff) * weight + (((dst & f.Bmask) >> f.Bshift) << f.Bloss) * keep) >> 8;
        return Pack(r << 16 | g << 8 | b);
    }
};

// Where one draw lands: the screen pixels to fill, the texel under the first
// of them, the steps, and the texels it may read.
struct Footprint {
    int left, top, right, bottom;
    int64_t u0, v0, du, dv;
    int texLeft, texTop, texRight, texBottom;  // inclusive
    bool operator==(const Footprint&) const = default;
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

// How the colour changes the texels: not at all (white), in alpha only, or
// in every channel. Each has its own loop, so the common ones pay nothing.
enum class TintKind { White, AlphaOnly, Full };

struct Tint {
    uint32_t a, r, g, b;  // each factor + 1
};

// The texel's alpha under the tint.
template <TintKind kKind>
uint32_t TintedAlpha(uint32_t texel, const Tint& tint)
{
    return kKind == TintKind::White ? texel >> 24 : Scale(texel >> 24, tint.a);
}

// The texel's colour under the tint, as 0x00RRGGBB.
template <TintKind kKind>
uint32_t TintedColour(uint32_t texel, const Tint& tint)
{
    if constexpr (kKind != TintKind::Full)
        return texel & 0xffffffu;
    return Scale(texel >> 16 & 0xff, tint.r) << 16 | Scale(texel >> 8 & 0xff, tint.g) << 8 |
           Scale(texel & 0xff, tint.b);
}

// The columns are worked in spans: the texel column of each pixel of a span
// is found once and then serves every row.
constexpr int kSpan = 512;

// Pixels first .. last - 1 of a row of a span. Everything arrives by value or
// through restricted pointers: the screen's stores cannot alias the tint, the
// texels or the column table, so nothing is read again after each store. The
// texel of pixel i is texels[columns[i]], or texels[i] when the span steps
// one texel a pixel (kStraight, texels then starting at the span's first
// column). A full weight gives the colour itself and a zero weight the
// pixel's own channels, the same bits the blend makes of them, without its
// multiplications.
template <TintKind kKind, bool kStraight, typename Format>
void FillMixed(typename Format::Pixel* __restrict dst, const uint32_t* __restrict texels,
               const int* __restrict columns, int first, int last, const Format format, const Tint tint)
{
    for (int i = first; i < last; ++i) {
        const uint32_t texel = kStraight ? texels[i] : texels[columns[i]];
        const uint32_t weight = BlendWeight(TintedAlpha<kKind>(texel, tint));
        if (weight == 256)
            dst[i] = format.Pack(TintedColour<kKind>(texel, tint));
        else if (weight == 0)
            dst[i] = format.Keep(dst[i]);
        else
            dst[i] = format.Blend(dst[i], TintedColour<kKind>(texel, tint), weight);
    }
}

// Untinted texels over the common 32-bit screen, four pixels at once where
// the processor has SSE2: each channel becomes (texel * w + screen *
// (256 - w)) >> 8 in a 16-bit lane (at most 255 * 256, so nothing carries),
// the very bits of Xrgb8888::Blend, which also gives the full and the zero
// weight's pixels. The pixels past the last four go through FillMixed.
template <bool kStraight>
void FillMixedWhite(uint32_t* __restrict dst, const uint32_t* __restrict texels, const int* __restrict columns,
                    int first, int last)
{
    int i = first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i channels = _mm_set1_epi32(0xffffff);
    for (; i + 4 <= last; i += 4) {
        const __m128i src =
            kStraight ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i))
                      : _mm_setr_epi32(int(texels[columns[i]]), int(texels[columns[i + 1]]),
                                       int(texels[columns[i + 2]]), int(texels[columns[i + 3]]));
        const __m128i screen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i weight = _mm_srli_epi32(src, 24);
        weight = _mm_add_epi32(weight, _mm_srli_epi32(weight, 7));
        weight = _mm_or_si128(weight, _mm_slli_epi32(weight, 16));
        const __m128i weightLo = _mm_unpacklo_epi32(weight, weight);
        const __m128i weightHi = _mm_unpackhi_epi32(weight, weight);
        const auto blend = [&](__m128i s, __m128i d, __m128i w) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, _mm_sub_epi16(full, w))),
                                  8);
        };
        const __m128i lo = blend(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(screen, zero), weightLo);
        const __m128i hi = blend(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(screen, zero), weightHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(lo, hi), channels));
    }
#endif
    FillMixed<TintKind::White, kStraight>(dst, texels, columns, i, last, Xrgb8888{}, Tint{});
}

// Opaque texels without a tint: the weight is full, the colour the texel's.
template <bool kStraight, typename Format>
void FillOpaque(typename Format::Pixel* __restrict dst, const uint32_t* __restrict texels,
                const int* __restrict columns, int first, int last, const Format format)
{
    for (int i = first; i < last; ++i)
        dst[i] = format.Pack((kStraight ? texels[i] : texels[columns[i]]) & 0xffffffu);
}

// Clear texels under any tint: the weight is zero.
template <typename Format>
void KeepClear(typename Format::Pixel* __restrict dst, int first, int last, const Format format)
{
    for (int i = first; i < last; ++i)
        dst[i] = format.Keep(dst[i]);
}

// One row of a span, run by run of the texel row's alpha: the pixels over a
// run are those whose columns fall in it, a stretch of the span since the
// columns never decrease. A row above drawn from the same texel row (a
// picture drawn taller than it is) already holds the opaque runs' pixels.
template <TintKind kKind, bool kStraight, typename Format>
void FillRow(typename Format::Pixel* dst, const typename Format::Pixel* sameRowAbove, const VLTexture& texture,
             int texelRow, const int* columns, int count, const Format& format, const Tint& tint)
{
    const uint32_t* texels = texture.GetRow(texelRow) + (kStraight ? columns[0] : 0);
    const VLAlphaRun* run = texture.GetRunsBegin(texelRow);
    while (run->end <= columns[0])
        ++run;
    for (int first = 0, last = 0; first < count; first = last, ++run) {
        last = int(std::lower_bound(columns + first, columns + count, run->end) - columns);
        if (run->kind == VLAlphaKind::Clear)
            KeepClear(dst, first, last, format);
        else if (run->kind == VLAlphaKind::Opaque && kKind == TintKind::White && sameRowAbove)
            std::memcpy(dst + first, sameRowAbove + first, size_t(last - first) * sizeof *dst);
        else if (run->kind == VLAlphaKind::Opaque && kKind == TintKind::White)
            FillOpaque<kStraight>(dst, texels, columns, first, last, format);
        else if constexpr (kKind == TintKind::White && std::is_same_v<Format, Xrgb8888>)
            FillMixedWhite<kStraight>(dst, texels, columns, first, last);
        else
            FillMixed<kKind, kStraight>(dst, texels, columns, first, last, format, tint);
    }
}

template <TintKind kKind, typename Format>
void FillFootprint(SDL_Surface* screen, const Format& format, const VLTexture& texture, const Footprint& fp,
                   const Tint& tint)
{
    using Pixel = typename Format::Pixel;
    int columns[kSpan];
    for (int spanLeft = fp.left; spanLeft < fp.right; spanLeft += kSpan) {
        const int count = std::min(kSpan, fp.right - spanLeft);
        int64_t u = fp.u0 + int64_t(spanLeft - fp.left) * fp.du;
        for (int i = 0; i < count; ++i, u += fp.du)
            columns[i] = int(std::clamp<int64_t>(u >> kFixedShift, fp.texLeft, fp.texRight));
        // A step of exactly one texel moves each column on by 0 or 1.
        const bool straight = fp.du == int64_t(1) << kFixedShift && columns[count - 1] - columns[0] == count - 1;
        int64_t v = fp.v0;
        const Pixel* above = nullptr;
        int texelRowAbove = -1;
        for (int py = fp.top; py < fp.bottom; ++py, v += fp.dv) {
            const int texelRow = int(std::clamp<int64_t>(v >> kFixedShift, fp.texTop, fp.texBottom));
            Pixel* dst =
                reinterpret_cast<Pixel*>(static_cast<uint8_t*>(screen->pixels) + py * screen->pitch) + spanLeft;
            const Pixel* sameRowAbove = texelRow == texelRowAbove ? above : nullptr;
            if (straight)
                FillRow<kKind, true>(dst, sameRowAbove, texture, texelRow, columns, count, format, tint);
            else
                FillRow<kKind, false>(dst, sameRowAbove, texture, texelRow, columns, count, format, tint);
            above = dst;
            texelRowAbove = texelRow;
        }
    }
}

template <typename Format>
void FillWithTint(SDL_Surface* screen, const Format& format, const VLTexture& texture, const Footprint& fp,
                  uint32_t argb)
{
    const Tint tint{(argb >> 24) + 1, (argb >> 16 & 0xff) + 1, (argb >> 8 & 0xff) + 1, (argb & 0xff) + 1};
    if (argb == 0xffffffffu)
        FillFootprint<TintKind::White>(screen, format, texture, fp, tint);
    else if ((argb & 0xffffffu) == 0xffffffu)
        FillFootprint<TintKind::AlphaOnly>(screen, format, texture, fp, tint);
    else
        FillFootprint<TintKind::Full>(screen, format, texture, fp, tint);
}

// The pixels of opaque pictures drawn untinted at another size than their
// own, kept from their last draw: they depend on nothing under them, so while
// the picture, where it lands and the screen's format stay the same, the next
// draw copies them instead of sampling the texels again. The latest drawn
// come first; a picture's copies go with the picture. Drawing is the main
// thread's, but a picture may be released on another.
class ScaledCopies {
public:
    // False when none is kept for this draw.
    bool Put(SDL_Surface& screen, const VLTexture& texture, const Footprint& fp)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = std::find_if(m_copies.begin(), m_copies.end(),
                                        [&](const Copy& copy) { return _Matches(copy, screen, texture, fp); });
        if (found == m_copies.end())
            return false;
        std::rotate(m_copies.begin(), found, found + 1);
        const Copy& copy = m_copies.front();
        const size_t rowBytes = copy.pixels.size() / size_t(fp.bottom - fp.top);
        for (int y = fp.top; y < fp.bottom; ++y)
            std::memcpy(_At(screen, fp.left, y), copy.pixels.data() + size_t(y - fp.top) * rowBytes, rowBytes);
        return true;
    }
    // Keeps what the draw just left on the screen.
    void Take(const SDL_Surface& screen, const VLTexture& texture, const Footprint& fp)
    {
        const size_t rowBytes = size_t(fp.right - fp.left) * screen.format->BytesPerPixel;
        const size_t maxBytes = kMaxScreens * size_t(screen.pitch) * size_t(screen.h);
        if (rowBytes * size_t(fp.bottom - fp.top) > maxBytes)
            return;
        Copy copy{texture.GetSerial(), fp, *screen.format, std::vector<uint8_t>(rowBytes * size_t(fp.bottom - fp.top))};
        for (int y = fp.top; y < fp.bottom; ++y)
            std::memcpy(copy.pixels.data() + size_t(y - fp.top) * rowBytes, _At(screen, fp.left, y), rowBytes);
        std::lock_guard<std::mutex> hold(m_lock);
        m_bytes += copy.pixels.size();
        m_copies.insert(m_copies.begin(), std::move(copy));
        while (m_copies.size() > kMaxCopies || m_bytes > maxBytes) {
            m_bytes -= m_copies.back().pixels.size();
            m_copies.pop_back();
        }
    }
    void Forget(uint64_t serial)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::erase_if(m_copies, [&](const Copy& copy) {
            if (copy.serial != serial)
                return false;
            m_bytes -= copy.pixels.size();
            return true;
        });
    }

private:
    // Enough for every such picture of a scene's GUI each frame, so that
    // none pushes out another drawn in the same frame; and at most the
    // screen's own pixels three times over, what one frame shows with room
    // for the windows opened over it.
    static constexpr size_t kMaxCopies = 64;
    static constexpr size_t kMaxScreens = 3;
    struct Copy {
        uint64_t serial;
        Footprint fp;
        SDL_PixelFormat format;
        std::vector<uint8_t> pixels;
    };

    static uint8_t* _At(const SDL_Surface& screen, int x, int y)
    {
        return static_cast<uint8_t*>(screen.pixels) + y * screen.pitch + x * screen.format->BytesPerPixel;
    }
    static bool _Matches(const Copy& copy, const SDL_Surface& screen, const VLTexture& texture, const Footprint& fp)
    {
        const SDL_PixelFormat& f = *screen.format;
        return copy.serial == texture.GetSerial() && copy.fp == fp && copy.format.BytesPerPixel == f.BytesPerPixel &&
               copy.format.Rmask == f.Rmask && copy.format.Gmask == f.Gmask && copy.format.Bmask == f.Bmask;
    }

    std::mutex m_lock;
    std::vector<Copy> m_copies;
    size_t m_bytes = 0;
};

// Made before any other object and so gone after every one, whichever
// picture goes last.
constinit ScaledCopies s_copies;

ScaledCopies& Copies() { return s_copies; }

void Fill(SDL_Surface* screen, const VLTexture& texture, const Footprint& fp, uint32_t argb)
{
    const SDL_PixelFormat& f = *screen->format;
    const bool drawn = f.BytesPerPixel == 4 || f.BytesPerPixel == 2;
    const int64_t one = int64_t(1) << kFixedShift;
    const bool kept = drawn && argb == 0xffffffffu && texture.IsOpaque() && (fp.du != one || fp.dv != one);
    if (kept && Copies().Put(*screen, texture, fp))
        return;
    if (f.BytesPerPixel == 4 && f.Rmask == 0xff0000u && f.Gmask == 0xff00u && f.Bmask == 0xffu)
        FillWithTint(screen, Xrgb8888{}, texture, fp, argb);
    else if (f.BytesPerPixel == 4)
        FillWithTint(screen, AnyFormat<uint32_t>{f}, texture, fp, argb);
    else if (f.BytesPerPixel == 2)
        FillWithTint(screen, AnyFormat<uint16_t>{f}, texture, fp, argb);
    if (kept)
        Copies().Take(*screen, texture, fp);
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

void AddOnce(std::vector<lwOutputDeviceProc>& procs, lwOutputDeviceProc proc)
{
    if (proc && std::find(procs.begin(), procs.end(), proc) == procs.end())
        procs.push_back(proc);
}

} // namespace

std::unique_ptr<VLSprite> VLSprite::Create(IDirect3DDevice8* device)
{
    // The screen's one device belongs to the one renderer.
    if (!device || device != g_Render.GetDevice())
        return nullptr;
    return std::unique_ptr<VLSprite>(new VLSprite(g_Render));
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

void VLSprite::ForgetKeptPixels(uint64_t textureSerial)
{
    if (textureSerial != 0)
        Copies().Forget(textureSerial);
}

void lwRegisterOutputLoseDeviceProc(lwOutputDeviceProc proc) { AddOnce(LoseProcs(), proc); }

void lwRegisterOutputResetDeviceProc(lwOutputDeviceProc proc) { AddOnce(ResetProcs(), proc); }

void lwResetOutputDevice()
{
    // A handler may register others; the lists are walked by index.
    for (size_t i = 0; i < LoseProcs().size(); ++i)
        LoseProcs()[i]();
    for (size_t i = 0; i < ResetProcs().size(); ++i)
        ResetProcs()[i]();
}

const std::vector<lwOutputDeviceProc>& lwGetOutputLoseDeviceProcs() { return LoseProcs(); }

const std::vector<lwOutputDeviceProc>& lwGetOutputResetDeviceProcs() { return ResetProcs(); }

} // namespace Vexlor
