// One frame of the sample harbour with 50 light objects colouring their
// tiles before the terrain is drawn and clearing them after, and 500 scene
// objects drawn part by part against the view volume (half of them round
// the shown tiles, half far outside), against the harbour frame alone in
// the same run. Goal: at most 2x ("harbour_frames"). Each benchmark checks
// that it drew what it should.
#include "HarbourEffects.h"

#include "engine/VLDrawRecorder.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "tables/CSceneObjSet.h"
#include "world/CSceneObj.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLights = 50;
constexpr int kObjects = 500;
constexpr int kShown = kObjects / 2;
constexpr int kRockType = 2;
constexpr int kRockParts = 2;
constexpr int kLampType = 3;
// Recorded draws of the world farther from the origin than this lie round
// the shown tiles (which are centred on (220, 180)).
constexpr float kFarSide = 100.0f;

// Centimetres: the shown objects and the lights on a half-metre grid round
// the centre of the shown tiles, the rest far outside them.
int SpotX(int i, bool shown) { return (shown ? 21000 : 2000) + (i % 25) * 80; }
int SpotY(int i, bool shown) { return (shown ? 17000 : 2000) + (i / 25 % 10) * 80; }

struct ObjectWorld {
    ObjectWorld()
    {
        g_bBinaryTable = false;
        objects = std::make_unique<CSceneObjSet>(0, 1000);
        SceneDesc desc;
        desc.nType = 1;
        desc.strMapName = "harbor";
        desc.nMaxObj = kLights + kObjects;
        scene = std::make_unique<CGameScene>(desc);
        ok = harbour.IsOpen() && objects->LoadRawDataInfo("scripts/table/sceneobjinfo", false) &&
             scene->_InitScene() && scene->GetTerrain();
        if (ok) {
            scene->GetTerrain()->SetShowSize(33, 33);
            scene->GetTerrain()->SetShowCenter(220.0f, 180.0f);
        }
        for (int i = 0; ok && i < kLights; ++i) {
            CSceneObj* lamp = scene->AddSceneObj(kLampType);
            ok = lamp != nullptr;
            if (ok) {
                lamp->SetPos(SpotX(i * 5, true), SpotY(i * 5, true));
                lights.push_back(lamp);
            }
        }
        // The rock of the sample is made of two parts, each with its box, so
        // that every part can be culled.
        if (std::FILE* rock = std::fopen("model/rock01.lgo", "w")) {
            std::fputs("lmo 1\npart 0 2 2 1 0 0 0.5 ff808080\nbbox 0 0 0 0.5 1 1 0.5\n"
                       "part 1 1 1 1 0 0 1.5 ff606060\nbbox 1 0 0 1.5 0.5 0.5 0.5\nend\n",
                       rock);
            std::fclose(rock);
        }
        for (int i = 0; ok && i < kObjects; ++i) {
            CSceneObj* obj = scene->AddSceneObj(kRockType);
            ok = obj != nullptr;
            if (ok) {
                obj->SetPos(SpotX(i, i < kShown), SpotY(i, i < kShown));
                drawn.push_back(obj);
            }
        }
    }

    worldbench::HarbourFolder harbour{
        "SceneObjBench", {"map", "model", "texture", "scripts/table/sceneobjinfo.txt"}};
    std::unique_ptr<CSceneObjSet> objects;
    std::unique_ptr<CGameScene> scene;
    std::vector<CSceneObj*> lights;
    std::vector<CSceneObj*> drawn;
    bool ok = false;
};

ObjectWorld* g_pWorld = nullptr;
double g_harbourSeconds = 0.0;

void HarbourAlone()
{
    g_pWorld->scene->GetTerrain()->Render();
    g_pWorld->scene->GetTerrain()->RenderSea();
    Vexlor::g_Render.GetRaster().Flush();
}

void LitObjects()
{
    for (CSceneObj* lamp : g_pWorld->lights)
        lamp->UpdateLightPos();
    g_pWorld->scene->GetTerrain()->Render();
    for (CSceneObj* obj : g_pWorld->drawn)
        obj->Render();
    g_pWorld->scene->GetTerrain()->RenderSea();
    for (CSceneObj* lamp : g_pWorld->lights)
        lamp->ClearTileColor();
    Vexlor::g_Render.GetRaster().Flush();
}

// The draw calls of one more frame, recorded.
template <typename Frame>
std::vector<Vexlor::VLDrawCall> Recorded(Frame frame)
{
    Vexlor::VLDrawRecorder& recorder = Vexlor::g_Render.GetRecorder();
    recorder.Clear();
    recorder.Enable(true);
    frame();
    recorder.Enable(false);
    std::vector<Vexlor::VLDrawCall> calls = recorder.GetCalls();
    recorder.Clear();
    return calls;
}

// The colour the frame drew the tile at (x, y) with; 0 when not drawn.
uint32_t TileColour(const std::vector<Vexlor::VLDrawCall>& calls, int x, int y)
{
    for (const Vexlor::VLDrawCall& call : calls)
        if (call.kind == Vexlor::VLDrawKind::Tile && call.x1 == x && call.y1 == y)
            return call.colour;
    return 0;
}

void HarbourFrame(benchmark::State& state)
{
    if (!g_pWorld->ok) {
        state.SkipWithError("the harbour or the objects did not load");
        return;
    }
    g_harbourSeconds = enginebench::TimeEach(state, HarbourAlone);
    if (TileColour(Recorded(HarbourAlone), 220, 180) == 0)
        state.SkipWithError("the harbour frame drew no tile at the centre");
}
BENCHMARK(HarbourFrame)->Unit(benchmark::kMicrosecond);

void LitObjectsFrame(benchmark::State& state)
{
    if (!g_pWorld->ok) {
        state.SkipWithError("the harbour or the objects did not load");
        return;
    }
    const double frame = enginebench::TimeEach(state, LitObjects);
    if (g_harbourSeconds > 0.0)
        state.counters["harbour_frames"] = frame / g_harbourSeconds;

    const std::vector<Vexlor::VLDrawCall> calls = Recorded(LitObjects);
    const D3DXVECTOR3& lamp = g_pWorld->lights.front()->GetLightPos();
    const int lampX = static_cast<int>(lamp.x), lampY = static_cast<int>(lamp.y);
    const std::vector<Vexlor::VLDrawCall> alone = Recorded(HarbourAlone);
    int near = 0, far = 0;
    for (const Vexlor::VLDrawCall& call : calls)
        if (call.kind == Vexlor::VLDrawKind::Model)
            ++(call.world.from[0] > kFarSide ? near : far);
    if (TileColour(calls, lampX, lampY) == TileColour(alone, lampX, lampY))
        state.SkipWithError("the lights did not colour the tile under the first lamp");
    else if (g_pWorld->scene->GetTerrain()->GetTile(lampX, lampY)->getTempColor() != 0)
        state.SkipWithError("the lights did not clear their tiles");
    else if (near != kShown * kRockParts || far != 0)
        state.SkipWithError("not every part round the shown tiles was drawn once, or parts far outside were");
}
BENCHMARK(LitObjectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ObjectWorld world;
    g_pWorld = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return world.ok ? 0 : 1;
}
