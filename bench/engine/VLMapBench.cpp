// One frame of the sample harbour (33 x 33 tiles seen through the camera,
// with the depth buffer) against one full-screen SDL_FillRect in the same
// run. Goal: a frame costs at most 20 fills ("fills_per_frame").
#include "engine/VLGameApp.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "engine/VLTableSets.h"
#include "platform/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace Vexlor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kShownTiles = 33 * 33;

class HarbourApp : public VLGameApp {
public:
    VLMap map;

protected:
    void Render() override
    {
        map.Render();
        map.RenderSea();
    }
};

platform::LRESULT BenchProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

HarbourApp* g_app = nullptr;
double g_fillSeconds = 0.0;

// Seconds per iteration of the timed loop, measured around it.
template <typename Step>
double TimeEach(benchmark::State& state, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? spent.count() / double(state.iterations()) : 0.0;
}

void BM_FullScreenFill(benchmark::State& state)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    const uint32_t colour = SDL_MapRGB(screen->format, 10, 10, 125);
    g_fillSeconds = TimeEach(state, [&] { SDL_FillRect(screen, nullptr, colour); });
    if (*static_cast<const uint32_t*>(screen->pixels) != colour)
        state.SkipWithError("the fill left the screen unchanged");
}
BENCHMARK(BM_FullScreenFill)->Unit(benchmark::kMicrosecond);

void BM_HarbourFrame(benchmark::State& state)
{
    // One recorded frame first: the map must draw every shown tile.
    g_Render.GetRecorder().Enable(true);
    g_app->VLGameApp::Render();
    const size_t tiles = g_Render.GetRecorder().GetCalls().size();
    g_Render.GetRecorder().Enable(false);
    if (tiles != kShownTiles) {
        state.SkipWithError("the harbour frame did not draw the 33 x 33 shown tiles");
        return;
    }
    const double frame = TimeEach(state, [] { g_app->VLGameApp::Render(); });
    if (g_fillSeconds > 0.0)
        state.counters["fills_per_frame"] = frame / g_fillSeconds;
}
BENCHMARK(BM_HarbourFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!platform::RegisterClass(platform::WindowClass{"GixMapBench", &BenchProc, 0}))
        return 1;
    HarbourApp app;
    if (!app.Init(nullptr, "GixMapBench", kWidth, kHeight, 32, 0))
        return 1;
    const std::string data = std::string(GIX_SOURCE_DIR) + "/gamedata/";
    if (!app.LoadTerrainSet((data + "scripts/table/TerrainInfo").c_str(), 0) ||
        !app.map.Load((data + "map/harbor.map").c_str(), 0))
        return 1;
    app.map.SetShowSize(33, 33);
    app.map.SetShowCenter(220.0f, 180.0f);
    g_Render.LookAt(D3DXVECTOR3(234.0f, 152.0f, 20.0f), D3DXVECTOR3(218.0f, 178.0f, 1.0f), 1);
    g_Render.SetCurrentView(1, 0);
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.End();
    return 0;
}
