// One GUI frame of 1,500 sprites (scaled, tinted, a third cut by the clip
// rectangle), 150 fills and outlines and 300 texts, drawn headless through
// CGuiRender and CGuiFont, against the same picture through the engine's
// plain blits of surfaces prepared beforehand (scaled and tinted once, texts
// rendered once). Goal: the GUI frame within 2x of the plain one, and no heap
// allocation for sprites and fills after the first frame: the GUI benchmark
// counts them and fails when there is one. Each benchmark first checks, on a
// recorded frame, that it draws everything.
#include "FormsBench.h"
#include "../engine/AllocationCount.h"

#include "base/LG.h"
#include "engine/CVLFont.h"
#include "engine/UIClip.h"
#include "engine/VLGameApp.h"
#include "engine/VLRender.h"
#include "engine/VLTextCodec.h"
#include "engine/VLTexture.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/TexturesAndColors.h"
#include "platform/Window.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "tables/VLTexSet.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Vexlor::g_Render;


namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTextures = 10;
constexpr int kTexel = 32;
constexpr int kSprites = 1500;
constexpr int kFills = 100;
constexpr int kOutlines = 50;
constexpr int kTexts = 300;
constexpr int kLines = 100;

// Both benchmarks draw from the same entries: the GUI path applies scale and tint during the draw,
// the plain path bakes them into a surface before timing starts.
struct Sprite {
    int texture;
    int x, y;
    float scale;
    uint32_t tint;
    bool clipped;
};

struct Box {
    int x1, y1, x2, y2;
    uint32_t argb;
};

// Icons: a disc, opaque inside, fading at its rim, clear outside.
std::vector<uint32_t> Icon(int n)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < kTexel; ++y)
        for (int x = 0; x < kTexel; ++x) {
            const int dx = x - kTexel / 2;
            const int dy = y - kTexel / 2;
            const int d2 = dx * dx + dy * dy;
            // The rim runs from radius 12 to 16: a squared distance of 200 gives 255 - 56 * 2 =
            // 143, and the last value before clear, at 255, is 33, so the subtraction cannot go
            // below zero.
            const uint32_t alpha = d2 < 144 ? 255u : d2 < 256 ? uint32_t(255 - (d2 - 144) * 2) : 0u;
            texels.push_back(alpha << 24 | uint32_t(n * 25) << 16 | uint32_t(x * 8) << 8 | uint32_t(y * 8));
        }
    return texels;
}

std::vector<Sprite> MakeSprites()
{
    std::vector<Sprite> sprites;
    for (int i = 0; i < kSprites; ++i) {
        // A multiplicative hash scatters the sprites without a random generator, so the picture is
        // the same in each run. The unsigned product wraps modulo 2^32.
        const uint32_t hash = uint32_t(i) * 2654435761u;
        // Scales run from 0.5 to 2, so the largest sprite is 64 pixels wide and the margin of 64
        // keeps it on the screen. Sprite 1 lands at 241, 31 with scale 0.75. The shifted hash
        // fills just the low 24 bits, which leaves the alpha at 0xff, or 0xc0 for one sprite in
        // four.
        sprites.push_back(Sprite{i % kTextures, int(hash % (kWidth - 64)), int((hash >> 12) % (kHeight - 64)),
                                 0.5f + float(i % 7) * 0.25f, (i % 4 ? 0xff000000u : 0xc0000000u) | (hash >> 8),
                                 i % 3 == 0});
    }
    return sprites;
}

std::vector<Box> MakeBoxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < kFills + kOutlines; ++i) {
        const uint32_t hash = uint32_t(i) * 40503u;
        const int x = int(hash % (kWidth - 100));
        const int y = int((hash >> 4) % (kHeight - 60));
        // Boxes are 20 to 99 wide and 10 to 59 high, so the margins of 100 and 60 above keep them
        // inside the screen. The shift binds after the product and clears the top byte, so the
        // alpha stays 0x80.
        boxes.push_back(Box{x, y, x + 20 + i % 80, y + 10 + i % 50, 0x80000000u | (hash * 977u >> 8)});
    }
    return boxes;
}

// Interface texts as a window shows them: names, numbers and Chinese.
std::vector<std::string> MakeLines()
{
    const char* const kWords[] = {"船长", "Captain", "航海 Lv.", "金币 gold", "港口 Harbor"};  // GBK in the program
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(std::string(kWords[i % 5]) + " " + std::to_string(i * 37));
    return lines;
}

class BenchApp : public Vexlor::VLGameApp {};

platform::LRESULT BenchProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

// Everything both benchmarks draw, and the textures' ids.
struct Scene {
    // The initialisers use no outside input, so a Scene can be built before the GUI starts; the
    // texture ids stay 0 until main looks them up.
    std::vector<Sprite> sprites = MakeSprites();
    std::vector<Box> boxes = MakeBoxes();
    std::vector<std::string> lines = MakeLines();
    int textureIds[kTextures] = {};
};
// Benchmark functions receive nothing but their state, so the scene reaches them through this
// pointer. It refers to a local of main and must be set before the benchmarks run.
Scene* g_scene = nullptr;

// The clip rectangle is state shared by whatever draws next, so a caller has to switch it off
// again. It moves with the sprite: one of 16 pixels keeps its lower right 8 x 8, one of 64 a 24 x
// 24 patch.
void ClipFor(const Sprite& s, bool on)
{
    if (on)
        Vexlor::ui::UIClip::Instance().SetClipRect(s.x + 8, s.y + 8, 24, 24);
    else
        Vexlor::ui::UIClip::Instance().Reset();
}

// The boxes: the first kFills filled translucent, the others outlined opaque.
template <class Fill, class Outline>
void ForEachBox(const Scene& scene, Fill fill, Outline outline)
{
    for (int i = 0; i < kFills + kOutlines; ++i) {
        const Box& b = scene.boxes[size_t(i)];
        // Boxes 0 to 99 are filled and 100 to 149 outlined; for an outline 0x80123456 becomes
        // 0xff123456.
        if (i < kFills)
            fill(b.x1, b.y1, b.x2, b.y2, b.argb);
        else
            outline(b.x1, b.y1, b.x2, b.y2, b.argb | 0xff000000u);
    }
}

// The texts, four to a row.
template <class Draw>
void ForEachText(Draw draw)
{
    for (int i = 0; i < kTexts; ++i)
        draw(i % kLines, (i % 4) * 200, (i / 4) * 8);
}

// One frame is reused for the sprites, with texture and scale replaced before each draw.
// BM_GuiFrame counts heap allocations around this call, so anything added here that allocates
// makes the benchmark fail.
void DrawGuiSpritesAndBoxes(const Scene& scene)
{
    GUI::CGuiRender& render = GUI::CGuiRender::I();
    GUI::stGuiFrame frame;
    frame.nWidth = kTexel;
    frame.nHeight = kTexel;
    for (const Sprite& s : scene.sprites) {
        frame.nTexture = scene.textureIds[s.texture];
        frame.fScaleX = frame.fScaleY = s.scale;
        if (s.clipped)
            ClipFor(s, true);
        render.RenderSpriteColor(s.x, s.y, frame, s.tint);
        if (s.clipped)
            ClipFor(s, false);
    }
    ForEachBox(
        scene, [&](int x1, int y1, int x2, int y2, uint32_t c) { render.FillFrame(x1, y1, x2, y2, c); },
        [&](int x1, int y1, int x2, int y2, uint32_t c) { render.LineFrame(x1, y1, x2, y2, c); });
}

void DrawGuiTexts(const Scene& scene)
{
    ForEachText([&](int line, int x, int y) {
        GUI::CGuiFont::I().Render(scene.lines[size_t(line)].c_str(), x, y, 0xffffffff);
    });
}

// Sees just what was drawn while the recorder was on, so callers count before they switch it off.
size_t CountOf(Vexlor::VLDrawKind kind)
{
    size_t n = 0;
    for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        n += call.kind == kind;
    return n;
}

// The recorded frame doubles as the warm-up: work done once on first use falls there, outside the
// timing and the allocation count.
void BM_GuiFrame(benchmark::State& state)
{
    const Scene& scene = *g_scene;
    g_Render.GetRecorder().Enable(true);
    g_Render.BeginFrame();
    DrawGuiSpritesAndBoxes(scene);
    DrawGuiTexts(scene);
    const size_t sprites = CountOf(Vexlor::VLDrawKind::Sprite);
    const size_t texts = CountOf(Vexlor::VLDrawKind::Text);
    g_Render.GetRecorder().Enable(false);
    // A fill is expected as one recorded sprite and an outline as four, one per side: 1500 + 100 +
    // 4 * 50 = 1800.
    if (sprites != size_t(kSprites + kFills + 4 * kOutlines) || texts != size_t(kTexts)) {
        state.SkipWithError("the GUI frame did not draw everything");
        return;
    }
    long spriteAllocations = 0;
    for (auto _ : state) {
        g_Render.BeginFrame();
        // The counted span leaves out BeginFrame, the texts and Present, whose allocations are not
        // part of the goal.
        const long before = benchsupport::AllocationCount();
        DrawGuiSpritesAndBoxes(scene);
        spriteAllocations += benchsupport::AllocationCount() - before;
        DrawGuiTexts(scene);
        g_Render.Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // This is the total over the whole run, not a figure per frame.
    state.counters["sprite_fill_allocations"] = double(spriteAllocations);
    if (spriteAllocations != 0)
        state.SkipWithError("sprites or fills allocated after the first frame");
}
BENCHMARK(BM_GuiFrame)->Unit(benchmark::kMillisecond);

// A surface holding the sprite as drawn: scaled (nearest texel) and tinted.
SDL_Surface* Prepare(const Vexlor::VLTexture& texture, float scale, uint32_t tint)
{
    // The scales are multiples of a quarter, so the size is exact: 0.75 gives 24.
    const int size = int(float(kTexel) * scale);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Dividing by the scale maps back to the source and truncates; at scale 0.75 the last
            // row, 23, reads texel row 30, so the index stays below 32.
            const uint32_t t = texture.GetRow(int(float(y) / scale))[int(float(x) / scale)];
            uint32_t out = 0;
            // Channels are multiplied one by one, alpha included, with 255 as the neutral factor:
            // 200 tinted by 128 gives 100.
            for (int shift : {0, 8, 16, 24})
                out |= ((t >> shift & 0xff) * (tint >> shift & 0xff) / 255) << shift;
            // The pitch counts bytes and may exceed the row's pixels, so the row is found on a
            // byte pointer before the cast.
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = out;
        }
    // The conversion returns a new surface in the display's format, which the caller owns; it
    // needs the video mode to be set already.
    SDL_Surface* display = SDL_DisplayFormatAlpha(s);
    SDL_FreeSurface(s);
    return display;
}

// Loading, scaling, tinting and text rendering happen ahead of the timed loop, which leaves mostly
// blits and box drawing to measure.
void BM_PlainBlitFrame(benchmark::State& state)
{
    const Scene& scene = *g_scene;
    std::vector<Vexlor::VLTexture> textures(kTextures);
    for (int i = 0; i < kTextures; ++i)
        textures[size_t(i)].Load(BenchIcon(i).c_str());
    std::vector<SDL_Surface*> sprites;
    for (const Sprite& s : scene.sprites)
        sprites.push_back(Prepare(textures[size_t(s.texture)], s.scale, s.tint));
    // The size 12 matches the one main passes to AddFont; change them together to keep the texts
    // comparable.
    TTF_Font* font = TTF_OpenFont(Vexlor::CVLFont::GetFaceFile().c_str(), 12);
    std::vector<SDL_Surface*> texts;
    const SDL_Color white = {255, 255, 255, 0};
    for (const std::string& line : scene.lines) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, Vexlor::GbkToUtf8(line).c_str(), white);
        texts.push_back(SDL_DisplayFormatAlpha(rendered));
        SDL_FreeSurface(rendered);
    }
    TTF_CloseFont(font);
    auto draw = [&] {
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Called for unclipped sprites too, which resets the rectangle left by the one before.
            ClipFor(scene.sprites[i], scene.sprites[i].clipped);
            g_Render.BlitSurface(sprites[i], scene.sprites[i].x, scene.sprites[i].y);
        }
        // The last sprite, 1499, is not a clipped one, but this keeps the boxes and texts uncut if
        // the sprite count changes.
        Vexlor::ui::UIClip::Instance().Reset();
        ForEachBox(
            scene, [](int x1, int y1, int x2, int y2, uint32_t c) { g_Render.FillRect(x1, y1, x2, y2, c); },
            [](int x1, int y1, int x2, int y2, uint32_t c) { g_Render.FrameRect(x1, y1, x2, y2, c); });
        ForEachText([&](int line, int x, int y) { g_Render.BlitSurface(texts[size_t(line)], x, y); });
    };
    g_Render.GetRecorder().Enable(true);
    g_Render.BeginFrame();
    draw();
    // Here an outline is recorded as one call, so 150 are expected, unlike the four sprites of the
    // GUI path.
    const size_t boxes = CountOf(Vexlor::VLDrawKind::FillRect) + CountOf(Vexlor::VLDrawKind::FrameRect);
    g_Render.GetRecorder().Enable(false);
    if (boxes != size_t(kFills + kOutlines) || sprites.size() != size_t(kSprites)) {
        state.SkipWithError("the plain frame did not draw everything");
        return;
    }
    for (auto _ : state) {
        g_Render.BeginFrame();
        draw();
        g_Render.Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (SDL_Surface* s : sprites)
        SDL_FreeSurface(s);
    for (SDL_Surface* s : texts)
        SDL_FreeSurface(s);
}
BENCHMARK(BM_PlainBlitFrame)->Unit(benchmark::kMillisecond);

} // namespace

// Numbers from 0 up wrap round the ten files, so 1499 gives icon9. The path is relative and
// resolves because main changes into its temporary folder.
std::string BenchIcon(int n) { return "texture/bench/icon" + std::to_string(n % kTextures) + ".tga"; }

int main(int argc, char** argv)
{
    // The last argument 0 keeps a driver already chosen in the environment. It has to come before
    // SDL starts its video.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The process id keeps simultaneous runs out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("gix_gui_bench." + std::to_string(getpid()));
    fs::create_directories(folder / "texture/ui");
    fs::current_path(folder);
    testsupport::WriteFile("texture/ui/frame.tga", testsupport::MakeTga(1, 1, 0xffffffffu));
    for (int i = 0; i < kTextures; ++i)
        testsupport::WriteFile(BenchIcon(i),
                               testsupport::MakeTga(kTexel, kTexel, Icon(i)));
    LG_Enable(false);
    if (!platform::RegisterClass(platform::WindowClass{"GixGuiBench", &BenchProc, 0}))
        return 1;
    // Stays 1 when Init fails; a benchmark that reports an error does not change it.
    int code = 1;
    {
        BenchApp app;
        VLTexSet textures;
        // Must be in place before the GetTextureID calls below, and is taken back before the
        // texture set goes out of scope.
        SetTextureIdProvider(&VLTexSet::GetTextureIDOf);
        Scene scene;
        if (app.Init(nullptr, "GixGuiBench", kWidth, kHeight, 32, 0)) {
            for (int i = 0; i < kTextures; ++i)
                scene.textureIds[i] = GetTextureID(BenchIcon(i).c_str());
            GUI::CGuiRender::I().Init();
            GUI::CGuiFont::I().AddFont("", 0, 12, 12);
            GUI::CGuiRender::I().SetScreen(kWidth, kHeight, false);
            g_Render.SetBackgroundColor(0xff0a0a7d);
            g_scene = &scene;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            // The GUI's objects go first, while the fonts and the app are still up.
            GUI::CGuiData::ClearAllGui();
            code = 0;
        }
        GUI::CGuiFont::I().Clear();
        app.End();
        SetTextureIdProvider(nullptr);
    }
    // Leaves the folder before deleting it, so that the process does not sit in a removed
    // directory.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return code;
}
