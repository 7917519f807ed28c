// The software screen's pixels and depths for a fixed set of primitives in
// every raster state, reduced to one hash per screen format. The hashes were
// taken from the drawing as it stands; a faster drawing must keep every
// pixel and every depth, so any change to them fails here.
#include "ScreenHash.h"

#include "engine/VLSoftRaster.h"
#include "engine/VLTexture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Vexlor;
using enginetest::Fnv;

namespace {


struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeScreen(int bitsPerPixel, int width, int height)
{
    switch (bitsPerPixel) {
    case 16: return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0));
    case 24:
        return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0x00ff00, 0x0000ff, 0));
    default:
        return SurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0));
    }
}

// An 8 x 4 picture of distinct colours, as a file in memory; another shade
// gives other colours.
bool LoadCheckerTexture(VLTexture& texture, uint8_t shade = 0)
{
    SurfacePtr picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 24, 0xff0000, 0x00ff00, 0x0000ff, 0));
    if (!picture)
        return false;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            auto* at = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 3;
            at[0] = uint8_t(x * 31 + y * 7 + shade);
            at[1] = uint8_t(255 - x * 17);
            at[2] = uint8_t(y * 60 + 13);
        }
    std::vector<uint8_t> file(4096);
    SDL_RWops* rw = SDL_RWFromMem(file.data(), int(file.size()));
    if (!rw || SDL_SaveBMP_RW(picture.get(), rw, 0) != 0)
        return false;
    file.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return texture.LoadMemory(file.data(), file.size(), "checker.bmp");
}

// A fixed stream of numbers, the same on every run.
class Numbers {
public:
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float Between(float low, float high) { return low + (high - low) * float(Next() % 10001) / 10000.0f; }

private:
    uint32_t m_state = 12345u;
};

VLClipVertex RandomVertex(Numbers& numbers)
{
    VLClipVertex v;
    v.w = numbers.Between(0.4f, 3.0f);
    // Mostly on the screen, some beyond its edges and beyond the depth
    // planes, a few behind the eye.
    v.x = numbers.Between(-1.4f, 1.4f) * v.w;
    v.y = numbers.Between(-1.4f, 1.4f) * v.w;
    v.z = numbers.Between(-0.15f, 1.15f) * v.w;
    if (numbers.Next() % 23 == 0)
        v.w = -v.w;
    v.colour = numbers.Next() | (numbers.Next() << 24);
    v.u = numbers.Between(-1.5f, 2.5f);
    v.v = numbers.Between(-1.5f, 2.5f);
    return v;
}

// Every depth test, blend pair, fill and cull mode and texture choice.
std::vector<VLRasterState> AllStates(const VLTexture* texture)
{
    std::vector<VLRasterState> states;
    const uint32_t blends[][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR}, {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_DESTALPHA}, {D3DBLEND_ZERO, D3DBLEND_INVDESTALPHA},
    };
    for (uint32_t func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func)
        for (int flags = 0; flags < 4; ++flags) {
            VLRasterState state;
            state.zFunc = func;
            state.zTest = (flags & 1) != 0;
            state.zWrite = (flags & 2) != 0;
            states.push_back(state);
        }
    for (const auto& pair : blends)
        for (bool zWrite : {false, true}) {
            VLRasterState state;
            state.blend = true;
            state.srcBlend = pair[0];
            state.destBlend = pair[1];
            state.zWrite = zWrite;
            states.push_back(state);
        }
    for (uint32_t fill : {D3DFILL_POINT, D3DFILL_WIREFRAME})
        for (bool blend : {false, true}) {
            VLRasterState state;
            state.fillMode = fill;
            state.blend = blend;
            states.push_back(state);
        }
    for (uint32_t cull : {D3DCULL_CW, D3DCULL_CCW}) {
        VLRasterState state;
        state.cullMode = cull;
        states.push_back(state);
    }
    for (int flags = 0; flags < 32; ++flags) {
        VLRasterState state;
        state.texture = texture;
        state.textureColour = (flags & 1) != 0;
        state.textureAlpha = (flags & 2) != 0;
        state.clampU = (flags & 4) != 0;
        state.clampV = (flags & 8) != 0;
        state.blend = (flags & 16) != 0;
        states.push_back(state);
    }
    return states;
}

void AddScreen(Fnv& hash, const SDL_Surface& screen, const VLSoftRaster& raster)
{
    for (int y = 0; y < screen.h; ++y) {
        hash.Add(static_cast<const uint8_t*>(screen.pixels) + y * screen.pitch,
                 size_t(screen.w) * screen.format->BytesPerPixel);
        for (int x = 0; x < screen.w; ++x) {
            const float depth = raster.GetDepth(x, y);
            hash.Add(&depth, sizeof depth);
        }
    }
}

// Each state draws triangles, lines and points from the stream over what
// the states before it left, on the whole screen and in a viewport; the
// hash takes the screen and the depths after each state. With several
// workers the screen is drawn in bands of rows.
uint64_t DrawEverything(int bitsPerPixel, int width, int height, int workers)
{
    SurfacePtr screen = MakeScreen(bitsPerPixel, width, height);
    VLTexture texture;
    if (!screen || !LoadCheckerTexture(texture))
        return 0;
    VLSoftRaster raster;
    raster.SetWorkers(workers);
    raster.SetTarget(screen.get());
    raster.ClearViewport(D3DCLEAR_TARGET, 0xff204060u, 1.0f);
    const D3DVIEWPORT8 inner{9, 5, 61, 43, 0.25f, 0.75f};
    const D3DVIEWPORT8 whole = raster.GetViewport();
    Numbers numbers;
    Fnv hash;
    int round = 0;
    for (const VLRasterState& state : AllStates(&texture)) {
        raster.SetViewport(++round % 3 == 0 ? inner : whole);
        if (round % 7 == 0)
            raster.ClearViewport(D3DCLEAR_ZBUFFER | D3DCLEAR_TARGET, numbers.Next(), numbers.Between(0.3f, 1.0f));
        for (int i = 0; i < 12; ++i) {
            const VLClipVertex a = RandomVertex(numbers);
            const VLClipVertex b = RandomVertex(numbers);
            const VLClipVertex c = RandomVertex(numbers);
            raster.DrawTriangle(a, b, c, state);
        }
        // Two triangles sharing an edge, and a thin sliver.
        VLClipVertex quad[4];
        for (VLClipVertex& v : quad)
            v = RandomVertex(numbers);
        raster.DrawTriangle(quad[0], quad[1], quad[2], state);
        raster.DrawTriangle(quad[0], quad[2], quad[3], state);
        quad[0].colour = numbers.Next();
        raster.DrawTriangle(quad[0], quad[1], quad[2], state);
        VLClipVertex sliver = quad[1];
        sliver.x += 0.01f;
        raster.DrawTriangle(quad[0], quad[1], sliver, state);
        for (int i = 0; i < 8; ++i)
            raster.DrawLine(RandomVertex(numbers), RandomVertex(numbers), state);
        for (int i = 0; i < 8; ++i)
            raster.DrawPoint(RandomVertex(numbers), state);
        raster.Flush();
        AddScreen(hash, *screen, raster);
    }
    return hash.Get();
}

// The hashes of the drawing as it was recorded before its spans and lines
// were made faster.
TEST(VLSoftRaster, DrawsTheRecordedPixelsAndDepthsOnEveryScreenFormat)
{
    // The wide screen has rows longer than the spans' runs of 256 pixels.
    const struct {
        int bitsPerPixel;
        int width;
        int height;
        uint64_t hash;
    } cases[] = {
        {32, 97, 71, 0xaac33f4ebf741e4full},
        {24, 97, 71, 0x3fb25e227a060afdull},
        {16, 97, 71, 0xe9b27ca29bffb1a1ull},
        {32, 601, 67, 0x4841bf497c348b8full},
    };
    for (const int workers : {1, 3})
        for (const auto& c : cases)
            EXPECT_EQ(DrawEverything(c.bitsPerPixel, c.width, c.height, workers), c.hash)
                << "screen of " << c.bitsPerPixel << " bits, " << c.width << " wide, " << workers << " workers";
}

// One primitive of a frame: a triangle, or a line from a to b.
struct Primitive {
    VLClipVertex a, b, c;
    VLRasterState state;
    bool line = false;
};

std::vector<Primitive> RandomPrimitives(Numbers& numbers, const std::vector<VLRasterState>& states, int count)
{
    std::vector<Primitive> primitives;
    for (int i = 0; i < count; ++i) {
        Primitive p{RandomVertex(numbers), RandomVertex(numbers), RandomVertex(numbers),
                    states[numbers.Next() % states.size()], numbers.Next() % 9 == 0};
        primitives.push_back(p);
    }
    return primitives;
}

void Draw(VLSoftRaster& raster, const std::vector<Primitive>& primitives)
{
    for (const Primitive& p : primitives) {
        if (p.line)
            raster.DrawLine(p.a, p.b, p.state);
        else
            raster.DrawTriangle(p.a, p.b, p.c, p.state);
    }
}

// The screen's pixels followed by the bytes of its depths.
std::vector<uint8_t> PixelsAndDepths(const SDL_Surface& screen, const VLSoftRaster& raster)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < screen.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(screen.pixels) + y * screen.pitch;
        bytes.insert(bytes.end(), row, row + size_t(screen.w) * screen.format->BytesPerPixel);
        for (int x = 0; x < screen.w; ++x) {
            const float depth = raster.GetDepth(x, y);
            const auto* at = reinterpret_cast<const uint8_t*>(&depth);
            bytes.insert(bytes.end(), at, at + sizeof depth);
        }
    }
    return bytes;
}

// Frame after frame, the layers drawn first are put back while they are
// given the same primitives on the same screen, and drawn again otherwise;
// what each frame then draws over them moves. Every frame's pixels and
// depths are those of the plain drawing: the screen cleared, everything
// drawn in order.
TEST(VLSoftRaster, KeptLayersLeaveThePixelsAndDepthsOfThePlainDrawing)
{
    enum Event { kNone, kRecolour, kRead, kTextured, kNewTarget };
    const struct {
        const char* what;
        Event event;
        bool putBack;
    } steps[] = {
        {"the first frame", kNone, false},
        {"the same layers", kNone, true},
        {"the same layers again", kNone, true},
        {"a kept triangle takes another colour", kRecolour, false},
        {"the layers after the new colour", kNone, true},
        {"the screen read while the layers draw", kRead, false},
        {"the layers after the read", kNone, true},
        {"a textured primitive among the layers", kTextured, false},
        {"a new target", kNewTarget, false},
        {"the layers on the new target", kNone, true},
    };
    constexpr uint32_t kClear = 0xff305070u;
    VLTexture texture;
    ASSERT_TRUE(LoadCheckerTexture(texture));
    std::vector<VLRasterState> opaque, any;
    for (const VLRasterState& state : AllStates(&texture)) {
        any.push_back(state);
        if (!state.texture)
            opaque.push_back(state);
    }
    VLRasterState textured;
    textured.texture = &texture;
    for (const int bits : {32, 16})
        for (const int workers : {1, 3}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << workers << " workers");
            SurfacePtr screen = MakeScreen(bits, 83, 61);
            SurfacePtr plainScreen = MakeScreen(bits, 83, 61);
            ASSERT_TRUE(screen && plainScreen);
            VLSoftRaster raster, plain;
            raster.SetWorkers(workers);
            plain.SetWorkers(workers);
            raster.SetTarget(screen.get());
            plain.SetTarget(plainScreen.get());
            Numbers numbers;
            std::vector<Primitive> layers = RandomPrimitives(numbers, opaque, 40);
            for (const auto& step : steps) {
                SCOPED_TRACE(step.what);
                std::vector<Primitive> kept = layers;
                if (step.event == kRecolour)
                    layers[3].a.colour = kept[3].a.colour ^= 0x00ffffffu;
                if (step.event == kTextured)
                    kept.push_back(Primitive{RandomVertex(numbers), RandomVertex(numbers), RandomVertex(numbers),
                                             textured});
                if (step.event == kNewTarget)
                    raster.SetTarget(screen.get());
                const std::vector<Primitive> moving = RandomPrimitives(numbers, any, 12);

                plain.ClearDepth();
                SDL_FillRect(plainScreen.get(), nullptr, SDL_MapRGB(plainScreen->format, 0x30, 0x50, 0x70));
                Draw(plain, kept);
                Draw(plain, moving);
                plain.Flush();

                raster.BeginKeptLayers(kClear);
                Draw(raster, std::vector<Primitive>(kept.begin(), kept.begin() + 20));
                if (step.event == kRead)
                    raster.Flush();
                Draw(raster, std::vector<Primitive>(kept.begin() + 20, kept.end()));
                EXPECT_EQ(raster.EndKeptLayers(), step.putBack);
                Draw(raster, moving);
                raster.Flush();
                EXPECT_TRUE(PixelsAndDepths(*screen, raster) == PixelsAndDepths(*plainScreen, plain));
            }
        }
}

// A quad given in screen pixels: its corners from the top left, clockwise,
// with their texture coordinates; turned by the angle about its centre.
struct ScreenQuad {
    const char* what;
    float left, top, right, bottom;
    float u0, v0, u1, v1;
    float turn;
};

std::vector<VLClipVertex> QuadCorners(const ScreenQuad& q, int width, int height, float z, uint32_t colour)
{
    const float cx = (q.left + q.right) / 2, cy = (q.top + q.bottom) / 2;
    const float xs[4] = {q.left, q.right, q.right, q.left}, ys[4] = {q.top, q.top, q.bottom, q.bottom};
    const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
    std::vector<VLClipVertex> corners(4);
    for (int i = 0; i < 4; ++i) {
        const float x = cx + (xs[i] - cx) * std::cos(q.turn) - (ys[i] - cy) * std::sin(q.turn);
        const float y = cy + (xs[i] - cx) * std::sin(q.turn) + (ys[i] - cy) * std::cos(q.turn);
        corners[i].x = x / float(width) * 2.0f - 1.0f;
        corners[i].y = 1.0f - y / float(height) * 2.0f;
        corners[i].z = z + 0.05f * float(i);
        corners[i].colour = colour;
        corners[i].u = us[i];
        corners[i].v = vs[i];
    }
    return corners;
}

// A screen of 8-bit channels draws textured rows whole; a screen of three
// bytes a pixel plots each texel alone. Both keep the same channels, so
// over any table of textured quads, in every texture state, each pixel's
// colour and depth must agree.
TEST(VLSoftRaster, TexturedRowsGiveThePixelsOfTexelByTexelPlotting)
{
    const ScreenQuad quads[] = {
        {"texel for pixel", 10, 6, 18, 10, 0, 0, 1, 1, 0},
        {"two texels a pixel, as the map pictures", 3.0f, 20.0f, 7.0f, 22.0f, 0, 0, 1, 1, 0},
        {"each texel over three pixels", 20, 2, 44, 14, 0, 0, 1, 1, 0},
        {"a picture whose slot lies half off the screen", -9, 30, 15, 54, 0, 0, 1, 1, 0},
        {"half-pixel corners", 30.5f, 20.5f, 47.5f, 33.5f, 0, 0, 1, 1, 0},
        {"repeated and mirrored coordinates", 46, 2, 72, 26, 2.5f, -1.25f, -0.75f, 3.0f, 0},
        {"turned a little", 48, 30, 70, 52, 0, 0, 1, 1, 0.3f},
        {"turned upside down", 5, 40, 29, 52, 0, 0, 1, 1, 3.14159f},
        {"coordinates far beyond the picture", 60, 40, 75, 55, -40.0f, 900.0f, 70.0f, -3.0e6f, 0},
    };
    VLTexture texture;
    ASSERT_TRUE(LoadCheckerTexture(texture));
    std::vector<VLRasterState> states;
    for (const VLRasterState& state : AllStates(&texture))
        if (state.texture)
            for (uint32_t func : {D3DCMP_LESSEQUAL, D3DCMP_GREATER, D3DCMP_ALWAYS})
                for (bool zTest : {false, true}) {
                    VLRasterState s = state;
                    s.zFunc = func;
                    s.zTest = zTest;
                    s.zWrite = func != D3DCMP_ALWAYS;
                    states.push_back(s);
                }
    constexpr int kWidth = 77, kHeight = 57;
    SurfacePtr rows = MakeScreen(32, kWidth, kHeight);
    SurfacePtr texels = MakeScreen(24, kWidth, kHeight);
    ASSERT_TRUE(rows && texels);
    VLSoftRaster rowRaster, texelRaster;
    rowRaster.SetTarget(rows.get());
    texelRaster.SetTarget(texels.get());
    Numbers numbers;
    for (const VLRasterState& state : states) {
        const uint32_t clear = numbers.Next();
        rowRaster.ClearViewport(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 0.5f);
        texelRaster.ClearViewport(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 0.5f);
        for (const ScreenQuad& quad : quads) {
            const uint32_t colour = numbers.Next() % 3 == 0 ? 0xffffffffu : numbers.Next() | numbers.Next() << 24;
            const std::vector<VLClipVertex> c = QuadCorners(quad, kWidth, kHeight, numbers.Between(0.2f, 0.7f), colour);
            for (VLSoftRaster* raster : {&rowRaster, &texelRaster}) {
                raster->DrawTriangle(c[0], c[1], c[2], state);
                raster->DrawTriangle(c[0], c[2], c[3], state);
            }
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* row = static_cast<const uint8_t*>(rows->pixels) + y * rows->pitch + x * 4;
                const uint8_t* texel = static_cast<const uint8_t*>(texels->pixels) + y * texels->pitch + x * 3;
                ASSERT_TRUE(std::memcmp(row, texel, 3) == 0 && rowRaster.GetDepth(x, y) == texelRaster.GetDepth(x, y))
                    << "pixel " << x << ", " << y << " with colour " << state.textureColour << ", alpha "
                    << state.textureAlpha << ", clamp " << state.clampU << state.clampV << ", blend " << state.blend
                    << ", depth test " << state.zTest << " " << state.zFunc;
            }
    }
}

// The map pictures are drawn every frame straight onto the screen, which
// keeps their pixels from one draw to the next. Whatever changes between two
// draws, in the quad, its colour, its texture, its state or the viewport, and
// whatever lies under it, the pixels must be those a raster without any past
// draws over the same screen.
TEST(VLSoftRaster, ATexturedQuadDrawnAgainGivesThePixelsOfAFirstDraw)
{
    enum Change { kSame, kMoved, kHalfPixel, kRecoloured, kReloaded, kClamped, kNoAlpha, kInner, kWhole, kTurned,
                  kBlended, kDepthTested, kStraight };
    const struct {
        const char* what;
        Change change;
    } steps[] = {
        {"the first draw", kSame},
        {"the same quad again", kSame},
        {"moved one pixel right", kMoved},
        {"moved half a pixel", kHalfPixel},
        {"another colour", kRecoloured},
        {"the same quad again after the colour", kSame},
        {"its texture loaded again with other texels", kReloaded},
        {"clamped coordinates", kClamped},
        {"no texture alpha or colour", kNoAlpha},
        {"in a viewport that cuts it", kInner},
        {"on the whole screen again", kWhole},
        {"turned a little", kTurned},
        {"blended", kBlended},
        {"depth tested", kDepthTested},
        {"straight again", kStraight},
        {"the same quad again at the end", kSame},
    };
    constexpr int kWidth = 61, kHeight = 47;
    VLTexture texture;
    ASSERT_TRUE(LoadCheckerTexture(texture));
    SurfacePtr screen = MakeScreen(32, kWidth, kHeight);
    SurfacePtr plainScreen = MakeScreen(32, kWidth, kHeight);
    ASSERT_TRUE(screen && plainScreen);
    VLSoftRaster raster;
    raster.SetTarget(screen.get());
    const D3DVIEWPORT8 whole = raster.GetViewport();
    const D3DVIEWPORT8 inner{14, 9, 20, 17, 0.0f, 1.0f};
    ScreenQuad quad{"", 10, 6, 42, 30, 0, 0, 1, 1, 0};
    uint32_t colour = 0xffffffffu;
    VLRasterState state;
    state.texture = &texture;
    state.zTest = false;
    state.zWrite = false;
    D3DVIEWPORT8 viewport = whole;
    Numbers numbers;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.change) {
        case kSame: break;
        case kMoved: quad.left += 1, quad.right += 1; break;
        case kHalfPixel: quad.top += 0.5f, quad.bottom += 0.5f; break;
        case kRecoloured: colour = 0xc080ff40u; break;
        case kReloaded: ASSERT_TRUE(LoadCheckerTexture(texture, 90)); break;
        case kClamped: state.clampU = state.clampV = true, quad.u1 = quad.v1 = 1.5f; break;
        case kNoAlpha: state.textureAlpha = state.textureColour = false; break;
        case kInner: viewport = inner; break;
        case kWhole: viewport = whole; break;
        case kTurned: quad.turn = 0.2f; break;
        case kBlended: state.textureAlpha = state.textureColour = state.blend = true; break;
        case kDepthTested: state.blend = false, state.zTest = true, state.zFunc = D3DCMP_GREATER; break;
        case kStraight: state.zTest = false; break;
        }
        VLSoftRaster plain;
        plain.SetTarget(plainScreen.get());
        const uint32_t under = numbers.Next() | 0xff000000u;
        const float depth = numbers.Between(0.2f, 0.8f);
        for (VLSoftRaster* r : {&raster, &plain}) {
            r->SetViewport(whole);
            r->ClearViewport(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, under, depth);
            r->SetViewport(viewport);
            // Given in the viewport's pixels, so the inner one cuts it.
            const std::vector<VLClipVertex> c =
                QuadCorners(quad, int(viewport.Width), int(viewport.Height), 0.3f, colour);
            r->DrawTriangle(c[0], c[1], c[2], state);
            r->DrawTriangle(c[0], c[2], c[3], state);
            r->Flush();
        }
        EXPECT_TRUE(PixelsAndDepths(*screen, raster) == PixelsAndDepths(*plainScreen, plain));
    }
}

} // namespace
