// Frame pacing of the main loop, headless: with a scene that does nothing,
// the median and worst frame interval against the pacer's; with and without
// a scene, the processor time the loop uses while it mostly waits (the goal:
// under 5% of a core without a scene).
#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

namespace {

class TimingScene : public CGameScene {
public:
    explicit TimingScene(double seconds) : CGameScene(SceneDesc{}), m_seconds(seconds) {}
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

constexpr double kRunSeconds = 10.0;

// The share of one core the process used while the loop ran.
class CpuShare {
public:
    CpuShare() : m_cpuStart(std::clock()), m_wallStart(std::chrono::steady_clock::now()) {}
    double Percent() const
    {
        const double cpu = static_cast<double>(std::clock() - m_cpuStart) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wallStart).count();
        return 100.0 * cpu / wall;
    }

private:
    std::clock_t m_cpuStart;
    std::chrono::steady_clock::time_point m_wallStart;
};

bool StartApp(benchmark::State& state, CGameApp& app)
{
    // Both runs share one copy of the sample folder, without a first
    // scene.
    static const bool prepared = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        LG_Enable(false);
        g_Config.SetDefaults();
        g_Config.m_nCreateScene = 0;
        (void)g_StringSet.LoadTxt("scripts/table/StringSet.txt");
        return RegisterWndClass("Gix");
    }();
    (void)prepared;
    g_pGameApp = &app;
    if (app.Init(nullptr, "Gix", 320, 240, 32, 0))
        return true;
    state.SkipWithError("the application did not start");
    g_pGameApp = nullptr;
    return false;
}

void EndApp(CGameApp& app)
{
    app.End();
    g_pGameApp = nullptr;
}

void BM_FramePacing(benchmark::State& state)
{
    for (auto _ : state) {
        CGameApp app;
        if (!StartApp(state, app))
            break;
        auto scene = std::make_unique<TimingScene>(kRunSeconds);
        TimingScene* timing = scene.get();
        app.GotoScene(scene.release(), true, false);
        const CpuShare cpu;
        app.MainLoop();
        state.counters["cpu_percent"] = cpu.Percent();
        std::vector<double> sorted = timing->intervals;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.size() < kRunSeconds * FramePacer::kMinRate)
            state.SkipWithError("the loop ran too few frames");
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["interval_ms"] = GetFramePacer().GetInterval();
        state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
        EndApp(app);
    }
}
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// No scene exists yet, as before the first scene loads: the loop only waits
// for messages until the window is closed (here: the quit message, posted
// after the run time).
void BM_IdleLoopWithoutAScene(benchmark::State& state)
{
    for (auto _ : state) {
        CGameApp app;
        // A start whose first scene kind is none of the four makes no scene.
        const int firstScene = std::exchange(g_Config.m_nCreateScene, -1);
        const bool started = StartApp(state, app);
        g_Config.m_nCreateScene = firstScene;
        if (!started)
            break;
        std::thread closer([] {
            std::this_thread::sleep_for(std::chrono::duration<double>(kRunSeconds));
            platform::PostQuitMessage(0);
        });
        const CpuShare cpu;
        const int code = app.MainLoop();
        state.counters["cpu_percent"] = cpu.Percent();
        closer.join();
        if (code != 0 || CGameApp::GetCurTick() != 0)
            state.SkipWithError("the loop did not wait for the quit message without running frames");
        EndApp(app);
    }
}
BENCHMARK(BM_IdleLoopWithoutAScene)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ScratchFolder folder("FramePacingBench", {"."});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
