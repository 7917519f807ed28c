// One frame step and drawing of a scene of 650 scene objects, 300
// characters, 300 items and 1000 effects over the sample harbour, with the
// recorder off, against a plain loop that steps and draws the same nodes
// and the terrain. Goals: within 1.3x, at most 10 ms a frame with every
// drawing worker, and no memory allocated per frame (both loops count the
// allocations of one frame after the timed ones and fail when there is
// any). Both run with one drawing worker and with one per core the process
// may use ("workers"); a frame ends when its drawing is on the screen.
#include "../engine/AllocationCount.h"
#include "../world/HarbourEffects.h"

#include "engine/VLBandWorkers.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kObjects = 650;
constexpr int kCharacters = 300;
constexpr int kItems = 300;
constexpr int kEffects = 1000;

// Node i stands on a grid of half metres round the harbour town.
int SpotX(int i) { return 21000 + (i % 40) * 50; }
int SpotY(int i) { return 17000 + (i / 40 % 40) * 50; }

template <class Node>
void Place(Node* node, int i)
{
    node->SetPos(SpotX(i), SpotY(i));
    node->SetValid(true);
}

struct SceneWorld {
    SceneWorld()
    {
        std::filesystem::create_directories("model");
        WriteText("model/walker.lab", "lab 1\nname Walker\nframes 10\nbox 1 1 2\nend\n");
        WriteText("model/coin.lgo", "lgo 1\nshape box\nsize 0.4 0.4 0.4\ncolour ffe0c040\nend\n");
        WriteText("model/bench.lmo", "lmo 1\npart 0 2 2 1 0 0 0.5 ff806040\nend\n");
        magics = worldbench::LoadSplashTable();
        SceneDesc desc;
        desc.nType = 1;
        desc.strMapName = "harbor";
        desc.nMaxCha = kCharacters;
        desc.nMaxObj = kObjects;
        desc.nMaxItem = kItems;
        desc.nMaxEff = kEffects;
        scene = std::make_unique<CGameScene>(desc);
        ok = harbour.IsOpen() && magics && scene->_InitScene() && scene->_Init() && scene->GetTerrain();
        if (ok)
            scene->GetTerrain()->SetShowCenter(220.0f, 180.0f);
        for (int i = 0; ok && i < kObjects; ++i) {
            CSceneObj* obj = scene->GetSceneObj(i);
            ok = obj->Load("bench.lmo", 1) == 0;
            obj->SetScene(scene.get());
            // Taken into use, the object joins the scene's list of its kind.
            Place(obj, i);
        }
        for (int i = 0; ok && i < kCharacters; ++i) {
            CCharacter* cha = scene->GetCha(i);
            cha->Reset();
            ok = cha->LoadBone("walker.lab") == 0;
            Place(cha, i);
        }
        for (int i = 0; ok && i < kItems; ++i) {
            CSceneItem* item = scene->GetSceneItem(i);
            ok = item->Load("coin.lgo", 0) == 0;
            Place(item, i);
        }
        for (int i = 0; ok && i < kEffects; ++i)
            ok = worldbench::StartSplash(scene->GetEffect(i), D3DXVECTOR3(SpotX(i) / 100.0f, SpotY(i) / 100.0f, 2.0f));
    }

    static void WriteText(const char* path, const char* text)
    {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fputs(text, file);
            std::fclose(file);
        }
    }

    worldbench::HarbourFolder harbour{"SceneFrameBench", {"map", "effect"}};
    std::unique_ptr<CMagicSet> magics;
    std::unique_ptr<CGameScene> scene;
    bool ok = false;
};

SceneWorld* g_pWorld = nullptr;

// With the world loaded and the drawing workers set, runs the frame in the
// timed loop, then counts the allocations of one more frame, which must be
// none.
template <typename Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
    if (!g_pWorld->ok) {
        state.SkipWithError("the harbour or the nodes did not load");
        return;
    }
    Vexlor::VLSoftRaster& raster = Vexlor::g_Render.GetRaster();
    raster.SetWorkers(int(state.range(0)));
    const auto drawn = [&] {
        frame();
        raster.Flush();
    };
    for (auto _ : state)
        drawn();
    const long before = benchsupport::AllocationCount();
    drawn();
    const long allocations = benchsupport::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("a frame allocated memory");
}

void SceneFrame(benchmark::State& state)
{
    uint32_t tick = 1000;
    CGameScene& scene = *g_pWorld->scene;
    RunFrames(state, [&] {
        tick += 33;
        scene.FrameMove(tick);
        scene.Render();
    });
    if (scene.GetSceneObjDrawCnt() != kObjects || scene.GetChaDrawCnt() != kCharacters)
        state.SkipWithError("the frame drew another number of objects or characters than the scene holds");
}
BENCHMARK(SceneFrame)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(Vexlor::VLBandWorkers::AvailableCores())
    ->Unit(benchmark::kMillisecond);

void PlainLoop(benchmark::State& state)
{
    uint32_t tick = 1000;
    CGameScene& scene = *g_pWorld->scene;
    RunFrames(state, [&] {
        tick += 33;
        scene.GetTerrain()->Render();
        for (int i = 0; i < kCharacters; ++i) {
            scene.GetCha(i)->FrameMove(tick);
            scene.GetCha(i)->Render();
        }
        for (int i = 0; i < kObjects; ++i) {
            scene.GetSceneObj(i)->FrameMove(tick);
            scene.GetSceneObj(i)->Render();
        }
        for (int i = 0; i < kItems; ++i) {
            scene.GetSceneItem(i)->FrameMove(tick);
            scene.GetSceneItem(i)->Render();
        }
        for (int i = 0; i < kEffects; ++i) {
            scene.GetEffect(i)->FrameMove(tick);
            scene.GetEffect(i)->Render();
        }
        scene.GetTerrain()->RenderSea();
    });
}
BENCHMARK(PlainLoop)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(Vexlor::VLBandWorkers::AvailableCores())
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    SceneWorld world;
    g_pWorld = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return world.ok ? 0 : 1;
}
