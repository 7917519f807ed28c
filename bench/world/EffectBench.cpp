// One frame of 500 particle effects in use over the sample harbour, half of
// them beyond the shown part of the map (stepped, not drawn), against 500
// plain effect sprites drawn at the same points. Goal: within 2x. Each
// benchmark checks that it drew what it should.
#include "HarbourEffects.h"

#include "app/CGameApp.h"
#include "engine/VLDrawRecorder.h"
#include "engine/VLRender.h"
#include "engine/VLEffectDraw.h"
#include "scene/CGameScene.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int kEffects = 500;
constexpr int kShown = kEffects / 2;

// The point of effect i: the first half inside the shown tiles round
// (218, 178), the rest far outside them.
D3DXVECTOR3 PointOf(int i)
{
    const float x = static_cast<float>(i % 25) * 0.5f;
    const float y = static_cast<float>(i / 25 % 10) * 0.5f;
    return i < kShown ? D3DXVECTOR3(212.0f + x, 172.0f + y, 2.0f) : D3DXVECTOR3(20.0f + x, 20.0f + y, 2.0f);
}

// The harbour opened headless, a scratch folder with the sample map and
// particle files, and a scene of kEffects effect nodes over it.
struct EffectWorld {
    EffectWorld()
    {
        magics = worldbench::LoadSplashTable();
        SceneDesc desc;
        desc.nType = 1;
        desc.strMapName = "harbor";
        desc.nMaxEff = kEffects;
        scene = std::make_unique<CGameScene>(desc);
        ok = harbour.IsOpen() && magics && scene->_InitScene() && scene->GetTerrain();
        if (ok)
            scene->GetTerrain()->SetShowCenter(220.0f, 180.0f);
        for (int i = 0; ok && i < kEffects; ++i)
            ok = worldbench::StartSplash(scene->GetEffect(i), PointOf(i));
    }

    worldbench::HarbourFolder harbour{"EffectBench", {"map", "effect", "texture", "scripts/table/TerrainInfo.txt"}};
    std::unique_ptr<CMagicSet> magics;
    std::unique_ptr<CGameScene> scene;
    bool ok = false;
};

// The effect sprites one more run of the step draws, recorded.
template <typename Step>
size_t DrawnSprites(Step step)
{
    Vexlor::VLDrawRecorder& recorder = Vexlor::g_Render.GetRecorder();
    recorder.Clear();
    recorder.Enable(true);
    step();
    recorder.Enable(false);
    size_t sprites = 0;
    for (const Vexlor::VLDrawCall& call : recorder.GetCalls())
        sprites += call.kind == Vexlor::VLDrawKind::EffectSprite;
    recorder.Clear();
    return sprites;
}

EffectWorld* g_pWorld = nullptr;

void EffectsFrame(benchmark::State& state)
{
    EffectWorld& world = *g_pWorld;
    if (!world.ok) {
        state.SkipWithError("the harbour or the effects did not load");
        return;
    }
    uint32_t tick = 1000;
    const auto frame = [&] {
        tick += 33;
        for (int i = 0; i < kEffects; ++i) {
            CEffectObj* effect = world.scene->GetEffect(i);
            effect->FrameMove(tick);
            effect->Render();
        }
        Vexlor::g_Render.GetRaster().Flush();
    };
    for (auto _ : state)
        frame();
    if (DrawnSprites(frame) != static_cast<size_t>(kShown))
        state.SkipWithError("not every shown effect was drawn once");
}
BENCHMARK(EffectsFrame)->Unit(benchmark::kMillisecond);

void PlainSprites(benchmark::State& state)
{
    if (!g_pWorld->ok) {
        state.SkipWithError("the harbour did not load");
        return;
    }
    const Vexlor::VLSpriteRecord record{"splash.par", -1, 1.0f, D3DXVECTOR3(1.0f, 1.0f, 1.0f)};
    const auto frame = [&] {
        for (int i = 0; i < kEffects; ++i)
            Vexlor::VLDrawEffectSprite(PointOf(i), 1.0f, 1.0f, 0xffffffff, true, record);
        Vexlor::g_Render.GetRaster().Flush();
    };
    for (auto _ : state)
        frame();
    if (DrawnSprites(frame) == 0)
        state.SkipWithError("no sprite was drawn");
}
BENCHMARK(PlainSprites)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    EffectWorld world;
    g_pWorld = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return world.ok ? 0 : 1;
}
