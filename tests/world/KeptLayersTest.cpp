// The sample harbour drawn frame after frame with the terrain and the opaque
// objects kept from one frame to the next while they stay the same, against
// the same frames drawn whole, pixel for pixel.
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "engine/VLBandWorkers.h"
#include "engine/VLRender.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using Vexlor::g_Render;

namespace {

constexpr int kPalmType = 1;
constexpr int kLampType = 3;
constexpr int kFrames = 36;
// What happens before a frame.
constexpr int kTurnFirst = 6, kTurnEnd = 9;
constexpr int kUnderThePalm = 14;
constexpr int kSectionLoad = 26;
constexpr int kResize = 31;
// The window's size before and after it grows.
constexpr int kWidth = 320, kHeight = 240;
constexpr int kGrownWidth = 400, kGrownHeight = 300;

struct Frame {
    std::vector<uint8_t> pixels;
    bool keptLayersPutBack = false;
    // The rows of the sea put back over the kept layers.
    int seaRowsPutBack = 0;
};

class KeptLayersTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        m_pObjects = std::make_unique<CSceneObjSet>(0, 1000);
        ASSERT_TRUE(m_pObjects->LoadRawDataInfo("scripts/table/sceneobjinfo", false));
        // The palm's roof fades a few frames only, and then stands still.
        GetSceneObjInfo(kPalmType)->fFadeMin = 0.9f;
        m_nSavedView = g_Render.GetCurrentView();
        g_Render.SetCurrentView(1, 0);
        m_vSavedEye = g_Render.GetEye();
        m_vSavedTarget = g_Render.GetLookTarget();
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        g_Render.LookAt(m_vSavedEye, m_vSavedTarget, 1);
        g_Render.SetCurrentView(m_nSavedView, 0);
        g_Render.GetRaster().SetWorkers(Vexlor::VLBandWorkers::AvailableCores());
        g_Render.CloseScreen();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_pObjects.reset();
        WorldSampleTest::TearDown();
    }

    // The harbour town with a palm, a lamp and the player walking past,
    // drawn frame by frame as the program draws it: the camera turns, the
    // player stands under the palm, a map section comes into sight and the
    // window grows. Drawn whole, the screen is set anew before every frame,
    // so nothing is left of the last one.
    static std::vector<Frame> Play(bool whole, int workers)
    {
        std::unique_ptr<CGameScene> scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 32, 0, 4));
        Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
        CCharacter* hero = map ? scene->AddCharacter(1) : nullptr;
        CSceneObj* palm = hero ? scene->AddSceneObj(kPalmType) : nullptr;
        CSceneObj* lamp = palm ? scene->AddSceneObj(kLampType) : nullptr;
        if (!lamp) {
            ADD_FAILURE() << "the harbour, its player, palm and lamp";
            return {};
        }
        scene->SetMainCha(hero->GetID());
        palm->SetPos(21000, 18000);
        lamp->SetPos(20500, 18200);
        map->SetShowCenter(210.0f, 180.0f);
        map->DynamicLoading(0);
        const D3DXVECTOR3 target(210.0f, 180.0f, 0.0f);
        int width = kWidth, height = kHeight;
        float turn = 0.0f;
        std::vector<Frame> frames;
        for (int f = 0; f < kFrames; ++f) {
            if (f >= kTurnFirst && f < kTurnEnd)
                turn += 0.1f;
            if (f == kSectionLoad) {
                map->SetShowCenter(226.0f, 180.0f);
                map->DynamicLoading(uint32_t(f));
            }
            if (f == kResize) {
                width = kGrownWidth;
                height = kGrownHeight;
            }
            if ((f == 0 || f == kResize || whole) && !g_Render.OpenScreen(width, height, 32, false)) {
                ADD_FAILURE() << "no screen of " << width << " x " << height;
                return {};
            }
            if (g_Render.GetRaster().GetWorkers() != workers)
                g_Render.GetRaster().SetWorkers(workers);
            const D3DXVECTOR3 eye(210.0f - 15.0f * std::sin(turn), 180.0f - 15.0f * std::cos(turn), 25.0f);
            g_Render.LookAt(eye, target, 1);
            const int x = f < kUnderThePalm ? 20600 + 7 * f : 21000 + 3 * (f - kUnderThePalm);
            hero->SetPos(x, 18000);

            g_Render.BeginFrame();
            scene->Render();
            g_Render.FillRect(8, 8, 120, 40, 0x80203040);
            frames.push_back(_Take());
        }
        EXPECT_LT(palm->GetFadeOpacity(), 0.95f) << "the roof over the player faded";
        return frames;
    }

    static Frame _Take()
    {
        Frame frame;
        const SDL_Surface* screen = g_Render.GetScreen();
        for (int y = 0; y < screen->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
            frame.pixels.insert(frame.pixels.end(), row, row + size_t(screen->w) * screen->format->BytesPerPixel);
        }
        const auto& calls = g_Render.GetRecorder().GetCalls();
        frame.keptLayersPutBack = std::any_of(calls.begin(), calls.end(), [](const Vexlor::VLDrawCall& call) {
            return call.kind == Vexlor::VLDrawKind::KeptLayers;
        });
        for (const Vexlor::VLDrawCall& call : calls)
            if (call.kind == Vexlor::VLDrawKind::KeptOverlay)
                frame.seaRowsPutBack += call.y2;
        return frame;
    }

    static void ExpectKeptFramesAreWhole(int workers);

    std::unique_ptr<CSceneObjSet> m_pObjects;
    int m_nSavedView = 1;
    D3DXVECTOR3 m_vSavedEye;
    D3DXVECTOR3 m_vSavedTarget;
};

// Drawn by one thread, each primitive as it comes, and by several drawing
// workers, from a queue.
TEST_F(KeptLayersTest, EveryFrameHasThePixelsOfTheFrameDrawnWhole)
{
    for (int workers : {1, 3}) {
        SCOPED_TRACE(testing::Message() << workers << " drawing workers");
        ExpectKeptFramesAreWhole(workers);
    }
}

} // namespace

void KeptLayersTest::ExpectKeptFramesAreWhole(int workers)
{
    const std::vector<Frame> kept = Play(false, workers);
    const std::vector<Frame> whole = Play(true, workers);
    ASSERT_EQ(kept.size(), size_t(kFrames));
    ASSERT_EQ(whole.size(), size_t(kFrames));
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const std::vector<uint8_t>& a = kept[size_t(f)].pixels;
        const std::vector<uint8_t>& b = whole[size_t(f)].pixels;
        ASSERT_EQ(a.size(), b.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            differing += std::memcmp(&a[i], &b[i], 4) != 0;
        EXPECT_EQ(differing, 0u) << "pixels differ";
        EXPECT_FALSE(whole[size_t(f)].keptLayersPutBack);
        EXPECT_EQ(whole[size_t(f)].seaRowsPutBack, 0);
    }
    // The layers are drawn anew in the frame that changes them and kept in
    // the next one that does not. A fading roof leaves the kept layers for
    // the see-through pass, which draws over them every frame.
    const struct {
        int frame;
        bool putBack;
    } expected[] = {
        {0, false}, {1, true}, {kTurnFirst - 1, true}, {kTurnFirst, false}, {kTurnEnd - 1, false},
        {kTurnEnd + 1, true}, {kUnderThePalm, false}, {kUnderThePalm + 1, true}, {kSectionLoad - 1, true},
        {kSectionLoad, false}, {kSectionLoad + 2, true}, {kResize, false}, {kResize + 2, true},
    };
    for (const auto& e : expected)
        EXPECT_EQ(kept[size_t(e.frame)].keptLayersPutBack, e.putBack) << "frame " << e.frame;
    // The sea is put back from the second frame on the same kept layers; in
    // the first it is drawn whole. After the turn it lies behind every row
    // of the picture, and it is put back in each, beside the player walking
    // across it too.
    for (const auto& e : expected) {
        const int rows = kept[size_t(e.frame)].seaRowsPutBack;
        if (e.putBack && kept[size_t(e.frame) - 1].keptLayersPutBack) {
            EXPECT_GT(rows, 0) << "frame " << e.frame;
        } else if (!e.putBack) {
            EXPECT_EQ(rows, 0) << "frame " << e.frame;
        }
    }
    for (int f = kTurnEnd + 1; f < kFrames; ++f) {
        if (kept[size_t(f)].keptLayersPutBack && kept[size_t(f) - 1].keptLayersPutBack) {
            EXPECT_EQ(kept[size_t(f)].seaRowsPutBack, f > kResize ? kGrownHeight : kHeight) << "frame " << f;
        }
    }
}
