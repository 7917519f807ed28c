// The effects over the sample harbour: a walker from the sample models with
// a fire bound to his right hand and a ring decal under his feet, drawn by
// the engine's frame; recorder and screenshot are checked together.
#include "EngineTestApp.h"

#include "engine/CVLEffectCtrl.h"
#include "engine/CVLResManger.h"
#include "engine/CVLShadeCtrl.h"
#include "engine/VLCharacter.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace enginetest;
using namespace Vexlor;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kFrames = 4;
constexpr int kRightHand = 9;
constexpr uint32_t kFrameMs = 100;
// Where the walker starts, and how far he goes each frame.
const D3DXVECTOR3 kStart(219.0f, 175.0f, 0.0f);
constexpr float kStep = 0.5f;
// The ring of the shade table's record 2: 4.5 m, yellow, added to the ground.
constexpr float kRingSize = 4.5f;
constexpr uint32_t kRingColour = 0xffffdc00;
// The ring texture's white band lies between these fractions of the half size.
constexpr float kRingMiddle = (5.5f / 8.0f + 1.0f) / 2.0f;

struct Frame {
    D3DXVECTOR3 hand;
    std::vector<VLDrawCall> calls;
};

// The sample folders the scene reads, copied into the test's own folder.
void CopySampleFolders()
{
    const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
    for (const char* folder : {"model", "effect", "texture/effect"}) {
        fs::create_directories(folder);
        fs::copy(data / folder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

class HarbourEffects {
public:
    bool Load()
    {
        const std::string data = std::string(GIX_SOURCE_DIR) + "/gamedata/";
        if (!m_app.LoadTerrainSet((data + "scripts/table/TerrainInfo").c_str(), 0) ||
            !m_map.Load((data + "map/harbor.map").c_str(), 0) || m_walker.LoadBone("0000.lab") != 0)
            return false;
        m_map.SetShowSize(33, 33);
        m_map.SetShowCenter(220.0f, 180.0f);
        g_Render.LookAt(D3DXVECTOR3(234.0f, 152.0f, 20.0f), D3DXVECTOR3(218.0f, 178.0f, 1.0f), 1);
        g_Render.SetCurrentView(1, 0);
        m_walker.GetMatrixCtrl()->SetYaw(0.6f);
        // The scene effect "fire" is drawn without the depth test, as its
        // record asks, and loops while it is bound.
        const CVLPartCtrl* fire = m_res.GetPartCtrlByID(m_res.GetPartCtrlID("fire.par"));
        if (!fire || !m_ring.Create("ring.tga", &m_res, kRingSize, true, 0, 0))
            return false;
        m_fire.CopyPartCtrl(fire);
        m_fire.BindingRes(&m_res);
        m_fire.setUseZBuff(false);
        m_fire.GetPartCtrl()->Play(CVLPartCtrl::kPlayLoop);
        m_ring.setColor(D3DXCOLOR(kRingColour));
        m_ring.SetAlphaType(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        m_app.draw = [this] { _Render(); };
        return true;
    }

    // Walks a step, moves the fire to the hand and the ring under the feet,
    // and draws the frame.
    Frame Step(int frame)
    {
        D3DXVECTOR3 at = kStart + D3DXVECTOR3(kStep * float(frame), 0.0f, 0.0f);
        at.z = m_map.GetHeight(at.x, at.y);
        m_walker.GetMatrixCtrl()->SetPos(at);
        m_walker.GetMatrixCtrl()->UpdateYawPitchRoll();
        m_walker.FrameMove();
        const uint32_t tick = 1000 + kFrameMs * uint32_t(frame);
        m_res.FrameMove(tick);
        D3DXMATRIX hand;
        Frame out;
        if (m_walker.GetObjDummyRunTimeMatrix(&hand, kRightHand) == 0) {
            m_fire.BindingBone(&hand);
            out.hand = D3DXVECTOR3(hand._41, hand._42, hand._43);
        }
        m_fire.FrameMove(tick);
        m_ring.MoveTo(&at, &m_map, 0.6f);
        m_ring.FrameMove(tick);
        m_app.Frame(tick);
        out.calls = g_Render.GetRecorder().GetCalls();
        return out;
    }

    TestApp m_app;
    VLMap m_map;
    VLCharacter m_walker;
    CVLResManger m_res;
    CVLEffectCtrl m_fire;
    CVLShadeCtrl m_ring;

private:
    void _Render()
    {
        m_map.Render();
        m_map.RenderSea();
        m_ring.Render();
        g_Render.LightEnable(0, true);
        m_walker.Render();
        g_Render.LightEnable(0, false);
        m_fire.Render();
    }
};

const VLDrawCall* FindKind(const std::vector<VLDrawCall>& calls, VLDrawKind kind)
{
    for (const VLDrawCall& call : calls)
        if (call.kind == kind)
            return &call;
    return nullptr;
}

} // namespace

TEST(EffectHarbour, AFireFollowsTheWalkersHandOverARingUnderHisFeet)
{
    CopySampleFolders();
    RegisterTestClass();
    HarbourEffects scene;
    ASSERT_TRUE(scene.m_app.Init(nullptr, kClassName, kWidth, kHeight, 32, 0));
    g_Render.GetRecorder().Enable(true);
    ASSERT_TRUE(scene.Load());

    Frame last;
    float firstX = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        last = scene.Step(frame);
        const VLDrawCall* fire = FindKind(last.calls, VLDrawKind::EffectSprite);
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->world.file, "fire.par");
        EXPECT_NEAR(fire->world.from[0], last.hand.x, 1e-4f);
        EXPECT_NEAR(fire->world.from[1], last.hand.y, 1e-4f);
        EXPECT_NEAR(fire->world.from[2], last.hand.z, 1e-4f);
        if (frame == 0)
            firstX = fire->world.from[0];
        EXPECT_NEAR(fire->world.from[0] - firstX, kStep * float(frame), 1e-3f) << "it walks with him";
        const VLDrawCall* ring = FindKind(last.calls, VLDrawKind::Decal);
        ASSERT_NE(ring, nullptr);
        EXPECT_NEAR(ring->world.from[0], kStart.x + kStep * float(frame), 1e-4f);
        EXPECT_FLOAT_EQ(ring->world.from[2], scene.m_map.GetHeight(ring->world.from[0], ring->world.from[1]));
    }
    EXPECT_TRUE(scene.m_fire.GetPartCtrl()->IsPlaying());
    ASSERT_TRUE(g_Render.CaptureScreen("effects.bmp"));
    g_Render.GetRecorder().Enable(false);

    const testsupport::BmpImage picture("effects.bmp");
    ASSERT_TRUE(picture.IsLoaded());
    // The fire lies on top of everything in its own colour.
    const VLDrawCall* fire = FindKind(last.calls, VLDrawKind::EffectSprite);
    const int fx = (fire->x1 + fire->x2) / 2, fy = (fire->y1 + fire->y2) / 2;
    ASSERT_TRUE(fx >= 0 && fx < kWidth && fy >= 0 && fy < kHeight);
    EXPECT_EQ(picture.At(fx, fy), fire->colour & 0xffffff);
    // The ring's band adds yellow to the ground on every side of him.
    const VLDrawCall* ring = FindKind(last.calls, VLDrawKind::Decal);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const float turn = 1.5707963f * float(side) + 0.3f;
        const float reach = kRingSize * 0.5f * kRingMiddle;
        const float x = ring->world.from[0] + reach * std::cos(turn), y = ring->world.from[1] + reach * std::sin(turn);
        int sx = -1, sy = -1;
        ASSERT_TRUE(g_Render.WorldToScreen(x, y, scene.m_map.GetHeight(x, y), &sx, &sy));
        const uint32_t shown = picture.At(sx, sy);
        EXPECT_GE(shown >> 16 & 0xff, 0xf0u);
        EXPECT_GE(shown >> 8 & 0xff, 0xd0u);
    }
    scene.m_app.End();
}
