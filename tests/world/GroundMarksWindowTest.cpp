// The harbour town in the application's own loop: a lamp lighting the
// ground, a palm over the main character, his side ring, footprints behind
// him and the navigation arrow toward a searched point.
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "engine/VLTableSets.h"
#include "gui/draw/CGuiFont.h"
#include "support/GameForms.h"
#include "support/LitTables.h"
#include "support/SavedValue.h"
#include "tables/CSceneObjSet.h"
#include "tables/CShadeSet.h"
#include "world/CFootprintList.h"
#include "world/CNavArrow.h"
#include "world/CShadeEff.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

constexpr int kFrames = 40;
// Set for a look at the frame: where the run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_GROUND_MARKS_SHOT";

struct LoopResult {
    int frames = 0;
    bool shot = false;
    std::vector<VLDrawCall> calls;
};

class GroundMarksScene : public CGameScene {
public:
    explicit GroundMarksScene(LoopResult& result) : CGameScene(scenetest::MakeDesc("harbor", 2, 16, 0, 8)), out(result)
    {
    }

    bool Populate()
    {
        // The palms, lamps and mist come from the harbour's object file as
        // their sections come into view.
        m_pHero = AddCharacter(1);
        CShadeEff* ring = GetFreeShadeEff();
        if (!m_pHero || !ring || !ring->CreateShade(2))
            return false;
        m_pHero->SetPos(21500, 17600);
        SetMainCha(m_pHero->GetID());
        ring->SetFollowID(m_pHero->GetID());
        ring->SetUpSea(true);
        ring->PlayAt(0, &m_pHero->GetPos());
        ring->SetValid(true);
        GetFootprints()->Enable();
        return true;
    }

    void FrameMove(uint32_t tick) override
    {
        ++out.frames;
        g_Render.SetCurrentView(1, 0);
        g_Render.LookAt(D3DXVECTOR3(215.0f, 171.0f, 6.0f), D3DXVECTOR3(215.0f, 177.0f, 0.5f), 1);
        GetTerrain()->SetShowCenter(215.0f, 177.0f);
        // The hero walks north, a footprint every few frames.
        m_pHero->SetPos(21500, 17600 + out.frames * 6);
        if (out.frames % 4 == 0)
            GetFootprints()->Add(&m_pHero->GetPos(), 3.1415927f);
        CGameScene::FrameMove(tick);
        if (out.frames == kFrames)
            g_pGameApp->SetIsRun(false);
    }

    // The test's own camera looks at the marks; the loading end's camera
    // placement (from the camera tables, not loaded here) is left out.
    void LoadingCall() override {}

    void RenderOverlay() override
    {
        CGameScene::RenderOverlay();
        if (out.frames != kFrames)
            return;
        out.calls = g_Render.GetRecorder().GetCalls();
        out.shot = g_Render.CaptureScreen("marks.bmp");
    }

private:
    LoopResult& out;
    CCharacter* m_pHero = nullptr;
};

class GroundMarksWindowTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        testsupport::WriteGameWindowForms();
        testsupport::CopyLitTables();
        g_Config.SetDefaults();
        GUI::CGuiFont::I().Reset();
        GUI::CGuiFont::I().AddFont("font", 0, 12, 12);
        (void)RegisterWndClass("Gix");
        ASSERT_TRUE(m_terrains.Load("scripts/table/TerrainInfo"));
        ASSERT_TRUE(m_shades.LoadRawDataInfo("scripts/table/shadeinfo", false));
        ASSERT_TRUE(m_objects.LoadRawDataInfo("scripts/table/sceneobjinfo", false));
    }
    void TearDown() override
    {
        g_NavArrow.SetShow(false);
        g_NavArrow.Release();
        WorldSampleTest::TearDown();
    }

    // The loop adapts the pacer's rate to the machine's load; the rate of
    // the tests after it does not depend on that.
    TestGameClock m_clock;
    Vexlor::VLTerrainSet m_terrains;
    CShadeSet m_shades{0, 100};
    CSceneObjSet m_objects{0, 1000};
    testsupport::SavedValue<CGameApp*> m_app{g_pGameApp, nullptr};
};

int Count(const std::vector<VLDrawCall>& calls, const char* texture)
{
    int n = 0;
    for (const VLDrawCall& call : calls)
        n += call.kind == VLDrawKind::Decal && call.text == texture;
    return n;
}

int CountModels(const std::vector<VLDrawCall>& calls, const char* file)
{
    int n = 0;
    for (const VLDrawCall& call : calls)
        n += call.kind == VLDrawKind::Model && call.text.find(file) != std::string::npos;
    return n;
}

TEST_F(GroundMarksWindowTest, TheLoopDrawsTheLampsLightFootprintsTheRingAndTheArrow)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 480, 360, 32, 0));
    LoopResult result;
    auto scene = std::make_unique<GroundMarksScene>(result);
    ASSERT_TRUE(scene->_InitScene());
    ASSERT_TRUE(scene->Populate());
    apptest::EnterScene(std::move(scene));
    const D3DXVECTOR3 target(200.0f, 178.0f, 0.0f);
    g_NavArrow.SetTarget("harbor", &target);
    g_NavArrow.SetShow(true);
    g_Render.GetRecorder().Enable(true);
    EXPECT_EQ(app.MainLoop(), 0);
    g_Render.GetRecorder().Enable(false);
    g_Render.GetRecorder().Clear();
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    app.End();
    g_pGameApp = nullptr;

    ASSERT_EQ(result.frames, kFrames);
    EXPECT_GE(Count(result.calls, "pug.tga"), 5) << "the footprints of the last six seconds";
    EXPECT_EQ(Count(result.calls, "ring.tga"), 1);
    EXPECT_EQ(Count(result.calls, "inarraw.tga"), 1);
    EXPECT_GT(CountModels(result.calls, "tree01"), 0) << "the harbour's palms stand from its object file";
    ASSERT_TRUE(result.shot);
    if (const char* copy = std::getenv(kShotVariable)) {
        EXPECT_STRNE(driver, "dummy") << "the run for a look had no display";
        fs::copy_file("marks.bmp", copy, fs::copy_options::overwrite_existing);
    }
}

} // namespace
