// A frame of the sample harbour with 300 posed, labelled characters walking
// in the town against the harbour alone, in the same run. Goal: the frame
// with the characters costs at most 3 harbour frames ("harbour_frames").
#include "engine/VLCharacter.h"
#include "BenchSupport.h"
#include "ScratchFolder.h"

#include "engine/VLGameApp.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace Vexlor;
using enginebench::TimeEach;

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr float kSpacing = 0.9f;
const lwPoseInfo kWalk{0, 29, {0, 15, 0, 0}, 2};

// Both benchmarks draw through this one Render, so their frames differ only by what withCharacters
// adds after the map and the sea.
class HarbourApp : public VLGameApp {
public:
    VLMap map;
    std::vector<std::unique_ptr<VLCharacter>> characters;
    bool withCharacters = false;

protected:
    void Render() override
    {
        map.Render();
        map.RenderSea();
        if (!withCharacters)
            return;
        // FrameMove runs inside the frame, so the measured time covers advancing each character as
        // well as drawing it.
        for (const auto& character : characters) {
            character->FrameMove();
            character->Render();
        }
    }
};

HarbourApp* g_app = nullptr;
// Written by BM_HarbourAlone, which is registered first, and read by the benchmark after it. It
// stays 0 when a filter leaves the first one out.
double g_harbourSeconds = 0.0;

// The model draws one recorded frame makes.
size_t CountModels()
{
    g_Render.GetRecorder().Enable(true);
    // Calls kept from an earlier recording would be counted too, so the list is emptied before the
    // frame.
    g_Render.GetRecorder().Clear();
    g_app->VLGameApp::Render();
    // Only model draws carrying the label text count, so a character drawn without its label makes
    // the total too small.
    size_t models = 0;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        models += call.kind == VLDrawKind::Model && call.text == "Deckhand";
    // Recording goes off again before the caller starts its timed loop, which would otherwise pay
    // for it.
    g_Render.GetRecorder().Enable(false);
    return models;
}

void BM_HarbourAlone(benchmark::State& state)
{
    // The flag is shared and the library may call a benchmark several times, so each one sets it
    // for itself.
    g_app->withCharacters = false;
    g_harbourSeconds = TimeEach(state, [] { g_app->VLGameApp::Render(); });
}
BENCHMARK(BM_HarbourAlone)->Unit(benchmark::kMicrosecond);

void BM_HarbourWith300Characters(benchmark::State& state)
{
    g_app->withCharacters = true;
    if (CountModels() != g_app->characters.size()) {
        state.SkipWithError("not every character was drawn with its label");
        return;
    }
    const double frame = TimeEach(state, [] { g_app->VLGameApp::Render(); });
    if (g_harbourSeconds > 0.0)
        state.counters["harbour_frames"] = frame / g_harbourSeconds;
}
BENCHMARK(BM_HarbourWith300Characters)->Unit(benchmark::kMicrosecond);

// Needs the loaded map, because every character stands at the height the map gives for its spot.
// Returns false at the first model or pose that fails.
bool PlaceCharacters(HarbourApp& app)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto character = std::make_unique<VLCharacter>();
            if (character->LoadBone("0000.lab") < 0 || character->GetPoseCtrl()->InsertPose(&kWalk, 1) < 0)
                return false;
            // Row 2, column 3 stands at x = 212 + 2.7 = 214.7 and y = 174 + 1.8 = 175.8.
            const float x = 212.0f + kSpacing * float(column), y = 174.0f + kSpacing * float(row);
            character->GetMatrixCtrl()->SetPos(D3DXVECTOR3(x, y, app.map.GetHeight(x, y)));
            character->GetMatrixCtrl()->SetYaw(0.3f * float(column));
            character->GetMatrixCtrl()->UpdateYawPitchRoll();
            character->PlayPose(0, PLAY_LOOP, float(row + column), 1.0f, 0, 0);
            app.characters.push_back(std::move(character));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the app so that it is destroyed after it: the working folder lasts as long
    // as anything that may use it.
    const benchsupport::ScratchFolder folder("VLModelBench", {"."});
    HarbourApp app;
    if (!enginebench::OpenHarbour(app, app.map, "GixModelBench"))
        return 1;
    if (!PlaceCharacters(app))
        return 1;
    g_Render.LightEnable(0, true);
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The characters go before End() shuts the app down.
    app.characters.clear();
    app.End();
    return 0;
}
