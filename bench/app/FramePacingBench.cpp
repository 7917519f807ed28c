// Frame pacing of the main loop, headless, with a scene that does nothing:
// the median and worst frame interval against the pacer's, and the processor
// time the loop uses while it mostly waits.
#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/LG.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class TimingScene : public CAppScene {
public:
    explicit TimingScene(double seconds) : m_seconds(seconds) {}
    void FrameMove(uint32_t) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_started)
            intervals.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
        else
            m_start = now;
        m_started = true;
        m_last = now;
        if (std::chrono::duration<double>(now - m_start).count() >= m_seconds)
            g_pGameApp->SetIsRun(false);
    }
    void Render() override {}

    std::vector<double> intervals;

private:
    double m_seconds;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
};

void PrepareFolder()
{
    namespace fs = std::filesystem;
    fs::create_directories("pacing/scripts/table");
    std::ofstream("pacing/scripts/table/TerrainInfo.txt") << "1\tsand\t\t200,180,120\n";
    std::ofstream("pacing/scripts/table/ResourceInfo.txt") << "1\tnone.bmp\t0\n";
    fs::current_path("pacing");
}

void BM_FramePacing(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    PrepareFolder();
    LG_Enable(false);
    (void)RegisterWndClass("Gix");
    for (auto _ : state) {
        CGameApp app;
        g_pGameApp = &app;
        if (!app.Init(nullptr, "Gix", 320, 240, 32, 0)) {
            state.SkipWithError("the application did not start");
            break;
        }
        auto scene = std::make_unique<TimingScene>(10.0);
        TimingScene* timing = scene.get();
        CGameApp::SetCurScene(std::move(scene));
        const std::clock_t cpuStart = std::clock();
        const auto wallStart = std::chrono::steady_clock::now();
        app.MainLoop();
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::vector<double> sorted = timing->intervals;
        std::sort(sorted.begin(), sorted.end());
        state.counters["interval_ms"] = GetFramePacer().GetInterval();
        state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        app.End();
        g_pGameApp = nullptr;
    }
}
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
