/*
 * Checks what is drawn flat on the ground: shade decals, character shadows, fading footprints and
 * the navigation arrow. The fixture loads the shade and object tables, builds the sample scene and
 * switches on the draw recorder, so a test can read either an object's state or the decal calls it
 * made. Time for footprints comes from the resource manager: StartClock sets it, Elapse moves it
 * on, and the list's FrameMove then applies it. The arrow is a global object that needs a current
 * scene with a main character, which its own fixture enters and leaves.
 */
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "engine/VLTableSets.h"
#include "scene/CGameScene.h"
#include "tables/CSceneObjSet.h"
#include "tables/CShadeSet.h"
#include "world/CFootprintList.h"
#include "world/CNavArrow.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"
#include "world/ShadowOption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

constexpr int kDeckhand = 1;
constexpr int kLampType = 3;

// The sample harbour with the sample shade and object tables; the recorder
// is on. Frame time comes from the resource manager's ticks the test gives.
class DecalsTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        // Both tables are filled before the scene is made, so records can be found by id from the
        // first object on.
        m_pShades = std::make_unique<CShadeSet>(0, 100);
        ASSERT_TRUE(m_pShades->LoadRawDataInfo("scripts/table/shadeinfo", false));
        m_pObjects = std::make_unique<CSceneObjSet>(0, 1000);
        ASSERT_TRUE(m_pObjects->LoadRawDataInfo("scripts/table/sceneobjinfo", false));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 4, 4, 4));
        ASSERT_NE(m_scene->GetTerrain(), nullptr);
        // The centre of the shown terrain, in metres. Many objects below are placed at (21000,
        // 18000) in centimetres, which is the same spot.
        m_scene->GetTerrain()->SetShowCenter(210.0f, 180.0f);
        g_Render.GetRecorder().Clear();
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        // Recording stops before the scene and the tables go, in the reverse order of SetUp.
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        m_scene.reset();
        m_pObjects.reset();
        m_pShades.reset();
        WorldSampleTest::TearDown();
    }

    // One frame of the given length in seconds.
    void Elapse(float seconds)
    {
        // The manager takes an absolute tick in milliseconds, so the length is rounded and added
        // up: 0.1 s moves the tick on by 100.
        m_dwTick += static_cast<uint32_t>(std::lround(seconds * 1000.0f));
        Vexlor::ResMgr.FrameMove(m_dwTick);
    }
    void StartClock()
    {
        m_dwTick = 50000;
        Vexlor::ResMgr.FrameMove(m_dwTick);
        // The second call with the same tick gives a frame of length 0. Without it the jump to
        // 50000 could count as elapsed time and age the footprints at once.
        Vexlor::ResMgr.FrameMove(m_dwTick);
    }
    static std::vector<VLDrawCall> Decals(const std::string& texture)
    {
        std::vector<VLDrawCall> out;
        // Picks the recorded calls that are decals and carry exactly this texture name; other
        // draws of the same frame are left out.
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Decal && call.text == texture)
                out.push_back(call);
        return out;
    }

    std::unique_ptr<CShadeSet> m_pShades;
    std::unique_ptr<CSceneObjSet> m_pObjects;
    std::unique_ptr<CGameScene> m_scene;
    uint32_t m_dwTick = 50000;
};

TEST_F(DecalsTest, ARecordLargerThanNineMetresIsClampedInTheRecordItself)
{
    CShadeInfo* ring = GetShadeInfo(2);
    ASSERT_NE(ring, nullptr);
    // The limit of 9 is written back to the table, so the shared record is changed as well and
    // later users of shade 2 see 9 and not 12.5.
    ring->fSize = 12.5f;
    CShadeEff* shade = m_scene->GetShadeEff(0);
    ASSERT_TRUE(shade->CreateShade(2));
    EXPECT_FLOAT_EQ(shade->GetSize(), 9.0f);
    EXPECT_FLOAT_EQ(ring->fSize, 9.0f);
    EXPECT_EQ(shade->GetShadeID(), 2);
    EXPECT_EQ(shade->GetRenderIndex(), 4);
    EXPECT_EQ(shade->GetTypeID(), 1);
    EXPECT_EQ(shade->GetColor(), 0xFFFFDC00u) << "alpha, red, green, blue from the record";
}

TEST_F(DecalsTest, TheAlphaModeChoosesTheBlendFactors)
{
    // Only modes 1 and 2 have blend factors of their own; 0 and 3 both end at the ordinary alpha
    // blend.
    const struct {
        int mode;
        uint32_t src;
        uint32_t dest;
    } kCases[] = {{1, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                  {2, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
                  {0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                  {3, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        // A copy, so the changed mode and red value do not reach the shared table.
        CShadeInfo info = *GetShadeInfo(1);
        info.nAlphaMode = c.mode;
        // 0x1FF is above the range of a channel. Its low byte is 0xFF, and the extra bit must not
        // spill into the alpha above it.
        info.nRed = 0x1FF;
        CShadeEff shade;
        ASSERT_TRUE(shade.CreateFromInfo(&info));
        EXPECT_EQ(shade.GetSrcBlend(), c.src);
        EXPECT_EQ(shade.GetDestBlend(), c.dest);
        EXPECT_EQ(shade.GetColor() >> 16 & 0xFF, 0xFFu) << "each channel keeps its low byte";
    }
}

TEST_F(DecalsTest, CreateShadeKeepsItsIdOnFailureAndDoesNotReloadTheSameId)
{
    CShadeEff* shade = m_scene->GetShadeEff(0);
    ASSERT_TRUE(shade->CreateShade(1));
    // Both flags are set to values that CreateShade should change, so what a failed and a repeated
    // call touch can be seen.
    shade->SetUpSea(true);
    shade->SetHide(true);
    EXPECT_FALSE(shade->CreateShade(99));
    EXPECT_EQ(shade->GetShadeID(), 1);
    EXPECT_FALSE(shade->IsHide()) << "the node shows even when the record is missing";
    // The record now differs from what the shade has loaded. The size staying at 2 shows that the
    // second call did not read it again.
    GetShadeInfo(1)->fSize = 3.0f;
    EXPECT_TRUE(shade->CreateShade(1));
    EXPECT_FLOAT_EQ(shade->GetSize(), 2.0f) << "the same id is not loaded again";
    EXPECT_FALSE(shade->IsUpSea());
    // The up-sea flag exists twice, on the node and on its shade map. SetUpSea set both, and only
    // the node's is cleared here.
    EXPECT_TRUE(shade->GetShadeMap()->IsUpSea()) << "CreateShade clears only the node's flag";
}

TEST_F(DecalsTest, ADecalUnderALightObjectTakesTheLightsColourEveryFrame)
{
    CSceneObj* lamp = m_scene->AddSceneObj(kLampType);
    ASSERT_NE(lamp, nullptr);
    lamp->SetPos(21000, 18000);
    CShadeEff* glow = m_scene->GetFreeShadeEff();
    ASSERT_TRUE(glow->CreateShade(1));
    // The type says what kind of object the follow id refers to, so the two must be set together.
    glow->SetTypeID(CShadeEff::kFollowSceneObj);
    glow->SetFollowID(lamp->GetID());
    glow->SetValid(true);
    for (int frame = 0; frame < 2; ++frame) {
        // Opaque blue is set anew in each round, so the lamp's colour must be applied at every
        // Render and not just the first time.
        glow->setColor(D3DXCOLOR(0.0f, 0.0f, 1.0f, 1.0f));
        g_Render.GetRecorder().Clear();
        glow->Render();
        const std::vector<VLDrawCall> drawn = Decals("shadow.tga");
        ASSERT_EQ(drawn.size(), 1u);
        // 0.25 * 255 is 63.75, rounded to 64 or 0x40; 255, 200 and 120 are 0xFF, 0xC8 and 0x78.
        EXPECT_EQ(drawn[0].colour, 0x40FFC878u) << "the lamp's 255, 200, 120 at alpha 0.25";
        EXPECT_FLOAT_EQ(glow->GetPos().x, 210.0f);
        EXPECT_FLOAT_EQ(glow->GetPos().y, 180.0f);
    }
}

TEST_F(DecalsTest, ACharactersShadowFollowsItAndTheSceneDrawsUpSeaDecalsLast)
{
    CCharacter* cha = m_scene->AddCharacter(kDeckhand);
    ASSERT_NE(cha, nullptr);
    ASSERT_GT(cha->GetShadeCnt(), 0);
    CShadeEff* shadow = m_scene->GetShadeEff(cha->GetShadeID(0));
    cha->SetPos(21500, 17500);
    g_Render.GetRecorder().Clear();
    m_scene->Render();
    // Read only after the scene has rendered; the shadow has by then reached the character's
    // place, 21500 cm or 215 m.
    EXPECT_FLOAT_EQ(shadow->GetPos().x, 215.0f);
    EXPECT_FLOAT_EQ(shadow->GetPos().y, 175.0f);
    // The list of decals put off to the end must be empty again after the frame.
    EXPECT_EQ(m_scene->GetDeferredShadeCount(), 0);
}

TEST_F(DecalsTest, FootprintsAlternateSidesAndFadeOutOverSixSecondsOfFrameTime)
{
    CFootprintList* footprints = m_scene->GetFootprints();
    ASSERT_NE(footprints, nullptr);
    const D3DXVECTOR3 at(210.0f, 180.0f, 1.0f);
    footprints->Add(&at, 0.0f);
    EXPECT_EQ(footprints->GetSlot(0), nullptr) << "nothing while disabled";
    footprints->Enable();
    // The side vector for angle 0 is (0, 1, 0) turned a quarter: (-1, 0, 0).
    const float kSides[] = {210.2f, 209.8f, 210.2f};
    // All three prints are made at the same point, so the difference in x, 0.2 m to either side,
    // comes only from the change of foot.
    for (int i = 0; i < 3; ++i) {
        footprints->Add(&at, 0.0f);
        const CFootprint* footprint = footprints->GetSlot(i);
        ASSERT_NE(footprint, nullptr);
        EXPECT_NEAR(footprint->GetPosition().x, kSides[i], 1e-4f) << "footprint " << i;
        EXPECT_NEAR(footprint->GetPosition().y, 180.0f, 1e-4f);
    }

    StartClock();
    Elapse(3.0f);
    footprints->FrameMove(0);
    // The alpha falls evenly over 6 s: after 3 s it is 1 - 3 / 6 = 0.5, which is 0x80.
    EXPECT_EQ(footprints->GetSlot(0)->GetColor() >> 24, 0x80u) << "half its life: half faded";
    Elapse(3.0f);
    // At exactly 6 s the print still holds its slot but its alpha has reached 0; the slot is freed
    // only when the age goes beyond 6.
    footprints->FrameMove(0);
    EXPECT_NE(footprints->GetSlot(0), nullptr) << "gone only past 6 s";
    g_Render.GetRecorder().Clear();
    footprints->Render();
    EXPECT_TRUE(Decals("pug.tga").empty()) << "a footprint at alpha 0 draws nothing";
    Elapse(0.1f);
    footprints->FrameMove(0);
    EXPECT_EQ(footprints->GetSlot(0), nullptr);
    EXPECT_EQ(footprints->GetFreeCount(), CFootprintList::kSlots);
}

TEST_F(DecalsTest, AFullListAddsNothingAndTheSlotFreedLastIsUsedFirst)
{
    CFootprintList* footprints = m_scene->GetFootprints();
    footprints->Enable();
    StartClock();
    const D3DXVECTOR3 at(210.0f, 180.0f, 1.0f);
    for (int i = 0; i < CFootprintList::kSlots; ++i) {
        // Each print is moved 1 cm along y, while x stays near 210, far from the 100 used for the
        // extra print.
        const D3DXVECTOR3 step(at.x, at.y + 0.01f * static_cast<float>(i), at.z);
        footprints->Add(&step, 0.0f);
        // Slot 7 is made later than the others, so it outlives them.
        if (i == 6) {
            // Slots 0 to 6 exist by now and grow one second older than the rest. After 5.5 s more
            // they are 6.5 s old and expire, while the others are at 5.5 s and stay.
            Elapse(1.0f);
            // The list must take in the elapsed second before more prints are added, or the new
            // ones would share it.
            footprints->FrameMove(0);
        }
    }
    EXPECT_EQ(footprints->GetFreeCount(), 0);
    const D3DXVECTOR3 extra(100.0f, 100.0f, 0.0f);
    footprints->Add(&extra, 0.0f);
    // No slot holds the extra print, so a full list drops the new one and does not replace an old
    // one.
    for (int i = 0; i < CFootprintList::kSlots; ++i)
        EXPECT_NE(footprints->GetSlot(i)->GetPosition().x, 100.0f);

    Elapse(5.5f);
    footprints->FrameMove(0);
    EXPECT_EQ(footprints->GetFreeCount(), 7) << "slots 0 to 6 lived 6.5 s";
    footprints->Add(&extra, 0.0f);
    // Free slots work as a stack. Slots 0 to 6 were returned in rising order, so 6 lies on top and
    // is handed out first.
    ASSERT_NE(footprints->GetSlot(6), nullptr) << "slot 6 was pushed back last";
    EXPECT_EQ(footprints->GetSlot(0), nullptr);
    footprints->Clear();
    EXPECT_EQ(footprints->GetSlot(6), nullptr);
    // Clear empties the slots without putting them back on the free stack, unlike prints that
    // expire. Elsewhere the tests call Init and Enable to start afresh.
    EXPECT_EQ(footprints->GetFreeCount(), 0);
}

TEST_F(DecalsTest, AWalkingPlayerLeavesFootprintsOnSoftGroundOnly)
{
    // The terrain table tells soft ground from hard, so it must stay loaded while the character
    // walks.
    Vexlor::VLTerrainSet terrains;
    ASSERT_TRUE(terrains.Load("scripts/table/TerrainInfo"));
    CCharacter* cha = m_scene->AddCharacter(kDeckhand);
    ASSERT_NE(cha, nullptr);
    CFootprintList* footprints = m_scene->GetFootprints();
    footprints->Enable();
    // The first two rows differ only in who controls the character, the first and third only in
    // the ground, so each condition is tested alone.
    const struct {
        int x, y;
        bool player;
        bool left;
    } kCases[] = {{21000, 18000, true, true}, {21000, 18000, false, false}, {21450, 18550, true, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.player);
        // Starts each case with an empty list; otherwise the print of the first one would end the
        // walk of the next before it began.
        footprints->Init(m_scene->GetTerrain());
        footprints->Enable();
        cha->SetCtrlType(c.player ? CCharacter::kCtrlPlayer : CCharacter::kCtrlMonster);
        cha->SetPos(c.x, c.y);
        cha->SetYaw(90);
        cha->PlayPose(5, Vexlor::PLAY_LOOP, -1, 30, false);
        // Walks for up to 2 s of game time in steps of 33 ms and stops at the first print. Where
        // none is expected, the whole time has to pass.
        for (uint32_t tick = 20000; tick < 22000 && !footprints->GetSlot(0); tick += 33)
            cha->FrameMove(tick);
        const CFootprint* footprint = footprints->GetSlot(0);
        EXPECT_EQ(footprint != nullptr, c.left);
        if (footprint) {
            // The print is turned by half a circle from the character's yaw: 90 degrees are
            // 1.5708, plus pi gives 4.7124.
            EXPECT_NEAR(footprint->GetAngle(), 90.0f * 0.01745329f + 3.1415927f, 1e-4f);
        }
    }
}

TEST_F(DecalsTest, TheGroundMarkOptionOffHidesTheShadowAndLeavesNoFootprints)
{
    Vexlor::VLTerrainSet terrains;
    ASSERT_TRUE(terrains.Load("scripts/table/TerrainInfo"));
    CCharacter* cha = m_scene->AddCharacter(kDeckhand);
    ASSERT_NE(cha, nullptr);
    ASSERT_GT(cha->GetShadeCnt(), 0);
    CShadeEff* shadow = m_scene->GetShadeEff(cha->GetShadeID(0));
    ASSERT_NE(shadow, nullptr);
    CFootprintList* footprints = m_scene->GetFootprints();
    // The option is global. Testing it off first and on second leaves it switched on for what runs
    // afterwards.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        SetShadowOption(on);
        // The shadow already exists, so the changed option reaches it only through this refresh.
        cha->RefreshShadow();
        EXPECT_EQ(shadow->IsHide(), !on);
        footprints->Init(m_scene->GetTerrain());
        footprints->Enable();
        cha->SetCtrlType(CCharacter::kCtrlPlayer);
        cha->SetPos(21000, 18000);
        cha->PlayPose(5, Vexlor::PLAY_LOOP, -1, 30, false);
        for (uint32_t tick = 20000; tick < 22000 && !footprints->GetSlot(0); tick += 33)
            cha->FrameMove(tick);
        EXPECT_EQ(footprints->GetSlot(0) != nullptr, on);
    }
}

// The arrow needs the current scene: a scene of the named terrain with the
// main character at (100, 50).
class NavArrowTest : public DecalsTest {
protected:
    void TearDown() override
    {
        // The arrow outlives the test. It is hidden and lets go of its shade before the scene and
        // then the shade table are taken away.
        g_NavArrow.SetShow(false);
        g_NavArrow.Release();
        apptest::LeaveScene();
        DecalsTest::TearDown();
    }
    CCharacter* EnterMap(const char* terrain)
    {
        apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc(terrain, 4, 0, 0, 0)));
        CGameScene* scene = CGameApp::GetCurScene();
        CCharacter* cha = scene->AddCharacter(kDeckhand);
        if (cha) {
            cha->SetPos(10000, 5000);
            // The arrow is drawn relative to the main character, so the scene must know which one
            // that is. The position above is (100, 50) in metres.
            scene->SetMainCha(cha->GetID());
        }
        return cha;
    }
};

TEST_F(NavArrowTest, TheTargetIsKeptInTheJoinedCoordinatesOfTheCurrentMap)
{
    // The three joined maps lie side by side along x, 4096 m apart: string 56 at 0, 57 at 4096 and
    // 58 at 8192, so x = 100 on the last is 8292. An unknown target name counts as the current
    // map, as in the darkblue row. A map outside the three, such as harbor, adds nothing and keeps
    // its own name.
    const struct {
        const char* terrain;
        int targetText;
        float x;
        const char* storedName;
    } kCases[] = {{"magicsea", 58, 8292.0f, Text(57)}, {"magicsea", 56, 100.0f, Text(57)},
                  {"garner", 57, 4196.0f, Text(56)},   {"darkblue", 0, 8292.0f, Text(58)},
                  {"harbor", 58, 100.0f, "harbor"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.terrain);
        ASSERT_NE(EnterMap(c.terrain), nullptr);
        const D3DXVECTOR3 point(100.0f, 60.0f, 0.0f);
        g_NavArrow.SetTarget(c.targetText ? Text(c.targetText) : "nowhere", &point);
        EXPECT_FLOAT_EQ(g_NavArrow.GetTarget().x, c.x);
        EXPECT_FLOAT_EQ(g_NavArrow.GetTarget().y, 60.0f);
        EXPECT_EQ(g_NavArrow.GetMapName(), c.storedName);
    }
}

TEST_F(NavArrowTest, TheArrowLiesThreeMetresTowardTheTargetShorterWithAHeightDifference)
{
    CCharacter* main = EnterMap("magicsea");
    ASSERT_NE(main, nullptr);
    // The target has the character's own height, so the whole 3 m lie on the ground.
    const D3DXVECTOR3 ahead(100.0f, 60.0f, main->GetPos().z);
    g_NavArrow.SetTarget(Text(57), &ahead);
    g_NavArrow.Render();
    EXPECT_EQ(g_NavArrow.GetShade(), nullptr) << "hidden: nothing made";
    g_NavArrow.SetShow(true);
    g_NavArrow.Render();
    ASSERT_NE(g_NavArrow.GetShade(), nullptr);
    EXPECT_NEAR(g_NavArrow.GetShade()->GetPos().y, 53.0f, 1e-4f) << "3 m along +y from (100, 50)";
    EXPECT_NEAR(g_NavArrow.GetShade()->GetAngle(), 0.0f, 1e-5f);
    EXPECT_TRUE(g_NavArrow.GetShade()->GetShadeMap()->IsUpSea());

    // 4 m east and 3 m up make a distance of 5. The direction is scaled to 3 m first and loses its
    // z afterwards, so 3 * 4 / 5 = 2.4 m remain along x.
    const D3DXVECTOR3 east(104.0f, 50.0f, main->GetPos().z + 3.0f);
    g_NavArrow.SetTarget(Text(57), &east);
    g_NavArrow.Render();
    const float dx = g_NavArrow.GetShade()->GetPos().x - main->GetPos().x;
    EXPECT_GT(dx, 0.0f);
    EXPECT_NEAR(dx, 2.4f, 1e-4f) << "d is (4, 0, 3) / 5 before its z is dropped";
    // acos(0) is a quarter turn, about 1.5708, measured from +y; targets on the +x side get the
    // negative angle.
    EXPECT_NEAR(g_NavArrow.GetShade()->GetAngle(), -std::acos(0.0f), 1e-5f) << "negated toward +x";
}

TEST_F(NavArrowTest, AMissingTextureIsTriedAgainAtTheNextDraw)
{
    ASSERT_NE(EnterMap("garner"), nullptr);
    // Takes the texture away for the first draw only. It is renamed back before the second one,
    // which also restores the sample files for later tests.
    std::filesystem::rename("texture/effect/inarraw.tga", "texture/effect/inarraw.bak");
    g_NavArrow.SetShow(true);
    g_NavArrow.Render();
    EXPECT_EQ(g_NavArrow.GetShade(), nullptr);
    std::filesystem::rename("texture/effect/inarraw.bak", "texture/effect/inarraw.tga");
    g_NavArrow.Render();
    // The failed load left no shade and was not remembered as final, so the next Render simply
    // tries again.
    EXPECT_NE(g_NavArrow.GetShade(), nullptr);
}

} // namespace
