// A frame of the sample harbour in editor mode, with the terrain editor's
// grid view and a full region view (every tile of its 61 x 61 window marked)
// over it, against the plain harbour frame in the same run. Goal: the editor
// frame costs at most twice the plain one ("editor_over_plain").
#include "BenchSupport.h"
#include "ScratchFolder.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLDrawRecorder.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "world/CHelperBox.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using Vexlor::g_Render;
using enginebench::TimeEach;

namespace {

constexpr int kRegion = 5;
constexpr uint32_t kRegionColour = 0x8cff00ff;
constexpr int kRegionWindow = 61 * 61;
constexpr int kGridBoxes = 40 * 40;

double g_plainSeconds = 0.0;

void PlainFrame()
{
    g_Render.BeginFrame();
    Vexlor::VLMap& map = *CGameApp::GetCurScene()->GetTerrain();
    map.Render();
    map.RenderSea();
    g_Render.RenderAllLines();
}

void EditorFrame()
{
    PlainFrame();
    g_TerrainEditor.Render();
}

void BM_PlainHarbourFrame(benchmark::State& state)
{
    g_plainSeconds = TimeEach(state, PlainFrame);
}
BENCHMARK(BM_PlainHarbourFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorHarbourFrame(benchmark::State& state)
{
    // One recorded frame first: the region view must mark its whole window
    // and the grid view draw its 1600 boxes of six faces each. The quads'
    // alpha follows the stage state the boxes leave, so only their colour
    // counts.
    g_Render.GetRecorder().Enable(true);
    EditorFrame();
    int regionQuads = 0;
    int boxFaces = 0;
    for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
        if (call.kind != Vexlor::VLDrawKind::Primitive)
            continue;
        regionQuads += ((call.colour ^ kRegionColour) & 0xffffff) == 0;
        boxFaces += call.world.primitiveType == uint32_t(D3DPT_TRIANGLEFAN);
    }
    g_Render.GetRecorder().Enable(false);
    g_Render.GetRecorder().Clear();
    if (regionQuads != kRegionWindow || boxFaces != kGridBoxes * 6) {
        state.SkipWithError("the region view or the grid view did not draw in full");
        return;
    }
    const double frame = TimeEach(state, EditorFrame);
    if (g_plainSeconds > 0.0)
        state.counters["editor_over_plain"] = frame / g_plainSeconds;
}
BENCHMARK(BM_EditorHarbourFrame)->Unit(benchmark::kMicrosecond);

// The harbour scene made current, seen from the gate as the world scene
// sees it, with the editor on, its grid view shown and region 5 laid on
// every tile around the gate.
bool OpenHarbour(CGameApp& app)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !g_Render.OpenScreen(800, 600, 32, false))
        return false;
    SceneDesc desc;
    desc.strName = "harbour";
    desc.nType = 1;
    desc.strMapName = "harbor";
    desc.nMaxCha = desc.nMaxObj = desc.nMaxItem = desc.nMaxEff = 1;
    auto scene = std::make_unique<CGameScene>(desc);
    if (!scene->_InitScene() || !scene->GetTerrain())
        return false;
    Vexlor::VLMap& map = *scene->GetTerrain();
    map.SetShowSize(33, 33);
    map.SetShowCenter(220.0f, 180.0f);
    for (int y = 140; y < 220; ++y)
        for (int x = 180; x < 250; ++x)
            map.GetTile(x, y)->setRegion(kRegion, 1);
    scene->SetPickPos(D3DXVECTOR3(218.3f, 178.4f, 1.0f));
    if (!app.GotoScene(scene.release(), true, false))
        return false;
    g_Render.LookAt(Vexlor::VLVector3(234.0f, 152.0f, 20.0f), Vexlor::VLVector3(218.0f, 178.0f, 1.0f), 1);
    g_Render.SetCurrentView(1, 0);
    if (!g_MarkerBox.Create(g_Render.GetDevice(), kMarkerBoxHalfSize))
        return false;
    g_pGameApp = &app;
    app.EnableCameraFollow(true);
    g_Config.m_bEditor = 1;
    g_TerrainEditor.Init();
    g_TerrainEditor.SetEnable(1);
    g_TerrainEditor.m_bGridView = 1;
    g_TerrainEditor.SetRegion(kRegion);
    return g_TerrainEditor.IsEnable();
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ScratchFolder folder("CTerrainEditorBench", {"."});
    auto app = std::make_unique<CGameApp>();
    if (!OpenHarbour(*app))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app->End();
    g_pGameApp = nullptr;
    g_MarkerBox.Release();
    g_Render.CloseScreen();
    SDL_Quit();
    return 0;
}
