// One frame of the sample harbour (33 x 33 tiles seen through the camera,
// with the depth buffer) against one full-screen SDL_FillRect in the same
// run. Goal: a frame costs at most 20 fills ("fills_per_frame").
#include "BenchSupport.h"

#include "engine/VLGameApp.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "engine/VLTableSets.h"

#include <SDL.h>
#include <benchmark/benchmark.h>


using namespace Vexlor;
using enginebench::TimeEach;

namespace {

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

HarbourApp* g_app = nullptr;
double g_fillSeconds = 0.0;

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
    HarbourApp app;
    if (!enginebench::OpenHarbour(app, app.map, "GixMapBench"))
        return 1;
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.End();
    return 0;
}
