#pragma once
// What the engine benchmarks share: the window procedure of their window
// class, the time of each step of a timed loop, and the sample harbour
// opened headless at 800 x 600 and seen as the world scene sees it.
#include "engine/VLGameApp.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <chrono>

namespace enginebench {

inline platform::LRESULT BenchProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam,
                                   platform::LPARAM lparam)
{
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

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

// Opens the app's screen, loads the terrain kinds and "harbor.map" from
// gamedata/ into map and turns the camera onto the start point.
inline bool OpenHarbour(Vexlor::VLGameApp& app, Vexlor::VLMap& map, const char* className)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!platform::RegisterClass(platform::WindowClass{className, &BenchProc, 0}) ||
        !app.Init(nullptr, className, 800, 600, 32, 0))
        return false;
    const std::string data = std::string(GIX_SOURCE_DIR) + "/gamedata/";
    if (!app.LoadTerrainSet((data + "scripts/table/TerrainInfo").c_str(), 0) ||
        !map.Load((data + "map/harbor.map").c_str(), 0))
        return false;
    map.SetShowSize(33, 33);
    map.SetShowCenter(220.0f, 180.0f);
    Vexlor::g_Render.LookAt(Vexlor::VLVector3(234.0f, 152.0f, 20.0f), Vexlor::VLVector3(218.0f, 178.0f, 1.0f), 1);
    Vexlor::g_Render.SetCurrentView(1, 0);
    return true;
}

} // namespace enginebench
