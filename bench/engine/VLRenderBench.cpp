// Frames per second of the engine drawing 500 rectangles and 100 text lines
// headless, against plain SDL fills and blits of the same in the same run.
#include "engine/CVLFont.h"
#include "engine/VLGameApp.h"
#include "engine/VLRender.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Vexlor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRects = 500;
constexpr int kLines = 100;

struct Rect {
    int x, y, w, h;
    uint32_t argb;
};

// The same list on each call, so the engine and plain SDL draw identical rectangles.
std::vector<Rect> MakeRects()
{
    std::vector<Rect> rects;
    // The moduli keep every rectangle on the screen: x + w is at most 739 + 59 = 798 and y + h at
    // most 559 + 39 = 598, so nothing is clipped. For i = 100 this gives x = 0, y = 260, w = 40, h
    // = 20. The colour product wraps at 32 bits, and the shift leaves 24 bits of colour under a
    // full alpha byte.
    for (int i = 0; i < kRects; ++i)
        rects.push_back(Rect{(i * 37) % (kWidth - 60), (i * 53) % (kHeight - 40), 20 + i % 40, 10 + i % 30,
                             0xff000000u | uint32_t(i * 2654435761u >> 8)});
    return rects;
}

std::vector<std::string> MakeLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        char text[64];
        std::snprintf(text, sizeof(text), "第%d行 line %d 航海", i, i);  // GBK in the program
        lines.push_back(text);
    }
    return lines;
}

// The rectangles and texts are built with the app, so a timed frame only draws them.
class BenchApp : public VLGameApp {
public:
    CVLFont font;
    std::vector<Rect> rects = MakeRects();
    std::vector<std::string> lines = MakeLines();

protected:
    void Render() override
    {
        for (const Rect& r : rects)
            g_Render.FillRect(r.x, r.y, r.x + r.w, r.y + r.h, r.argb);
        for (int i = 0; i < kLines; ++i)
            font.DrawText(lines[size_t(i)].c_str(), (i % 4) * 200, (i / 4) * 24, 0xffffffff);
    }
};

platform::LRESULT BenchProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

BenchApp* g_app = nullptr;

// Whether one frame, recorded, draws every rectangle and every text line.
bool FrameDrawsEverything()
{
    VLDrawRecorder& recorder = g_Render.GetRecorder();
    // Emptied before the frame so that only its own calls count, and again after it so that none
    // are left behind.
    recorder.Clear();
    recorder.Enable(true);
    g_app->VLGameApp::Render();
    recorder.Enable(false);
    const size_t calls = recorder.GetCalls().size();
    recorder.Clear();
    // One call is expected per rectangle and per text line, 500 + 100 = 600. An extra call fails
    // the check just as a lost one does.
    return calls == static_cast<size_t>(kRects + kLines);
}

void BM_EngineFrame(benchmark::State& state)
{
    // No return is needed here, since a skipped state ends the loop below before its first pass.
    if (!FrameDrawsEverything())
        state.SkipWithError("a frame does not draw every rectangle and text line");
    for (auto _ : state)
        g_app->VLGameApp::Render();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

// The same picture drawn straight with SDL: the texts rendered once beforehand.
void BM_PlainSdlFrame(benchmark::State& state)
{
    // The screen the app opened in main; SDL owns it, so it is not freed here.
    SDL_Surface* screen = SDL_GetVideoSurface();
    TTF_Font* font = TTF_OpenFont(CVLFont::GetFaceFile().c_str(), 12);
    std::vector<SDL_Surface*> texts;
    const SDL_Color white = {255, 255, 255, 0};
    for (int i = 0; i < kLines; ++i) {
        char text[64];
        // Escaped bytes stay UTF-8, as TTF_RenderUTF8_Blended requires, whatever character set the
        // compiler gives to plain literals.
        std::snprintf(text, sizeof(text), "\xe7\xac\xac%d\xe8\xa1\x8c line %d \xe8\x88\xaa\xe6\xb5\xb7", i, i);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, white);
        // Converting to the screen's format beforehand spares each timed blit a pixel conversion.
        // Only the converted copy is kept.
        texts.push_back(SDL_DisplayFormatAlpha(rendered));
        SDL_FreeSurface(rendered);
    }
    const std::vector<Rect> rects = MakeRects();
    // A skipped run leaves the loop at once; what was made is freed below.
    if (!font || std::find(texts.begin(), texts.end(), nullptr) != texts.end())
        state.SkipWithError("the font or a text line could not be rendered");
    for (auto _ : state) {
        // The same colour as the engine's background in main: 0x0a, 0x0a, 0x7d is 10, 10, 125.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 10, 125));
        for (const Rect& r : rects) {
            SDL_Rect area = {int16_t(r.x), int16_t(r.y), uint16_t(r.w), uint16_t(r.h)};
            SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, uint8_t(r.argb >> 16), uint8_t(r.argb >> 8),
                                                   uint8_t(r.argb)));
        }
        for (int i = 0; i < kLines; ++i) {
            // Set up anew for each blit, because SDL_BlitSurface writes the clipped area back into
            // it.
            SDL_Rect at = {int16_t((i % 4) * 200), int16_t((i / 4) * 24), 0, 0};
            SDL_BlitSurface(texts[size_t(i)], nullptr, screen, &at);
        }
        SDL_Flip(screen);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // SDL_FreeSurface ignores null, so a text that failed to render needs no check.
    for (SDL_Surface* s : texts)
        SDL_FreeSurface(s);
    TTF_CloseFont(font);
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede Init, which opens the screen. The final 0 keeps a driver already chosen in
    // the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!platform::RegisterClass(platform::WindowClass{"GixBench", &BenchProc, 0}))
        return 1;
    BenchApp app;
    // Init names the window class registered above, and the font is created only once Init has
    // succeeded.
    if (!app.Init(nullptr, "GixBench", kWidth, kHeight, 32, 0) || !app.font.CreateFont(&g_Render, "", 12, 3, 0))
        return 1;
    g_Render.SetBackgroundColor(0xff0a0a7d);
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The font was created on the renderer, so it is released before End() shuts the app down.
    app.font.ReleaseFont();
    app.End();
    return 0;
}
