/*
 * Drives a camera frame by frame against a known table of camera types and checks zoom, turn, type
 * blend, follow path and shake by number. The fixture overwrites the shared type table and two
 * values of g_Config, so it keeps copies from before. Time passes through the ticks handed to
 * FrameMove, mostly in steps of 100 ms. The follow point has a path of its own: PushFollowPoint
 * queues points and UpdateFollow travels them, apart from the camera's frames.
 */
#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr float kEps = 1e-4f;

// Land types near 10 m / far 20 m, ships near 30 m / far 40 m; the rotating
// types show more of the map.
const CameraTypeEntry kTypes[kCameraTypes] = {
    {10, 20, 5, 8, 30, 40, 60, 60, 1},
    {10, 20, 4, 6, 30, 45, 40, 40, 0},
    {30, 40, 9, 12, 50, 60, 80, 80, 0},
    {30, 40, 9, 12, 50, 60, 90, 90, 1},
};

class CCameraCtrlTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so m_config and m_saved already hold the values from
    // before the test when these lines overwrite them.
    void SetUp() override
    {
        for (int type = 0; type < kCameraTypes; ++type)
            *GetCameraTypeEntry(type) = kTypes[type];
        // A timed turn starts with 0.5 as its remaining time and loses 0.0012 for each
        // millisecond, so a 100 ms frame takes off 0.12.
        g_Config.m_fCameraVel = 0.5f;
        g_Config.m_fCameraAccl = 0.0012f;
    }

    // Runs frames 100 ms apart.
    void Frames(int count)
    {
        // The tick moves before the call, so the first frame run here comes at 1100 and later
        // calls go on from where the last one ended.
        for (int i = 0; i < count; ++i) {
            m_tick += 100;
            m_cam.FrameMove(m_tick);
        }
    }

    testsupport::SavedValue<GameConfig> m_config{g_Config};
    // The entries are copied by value, because GetCameraTypeEntry hands out pointers into the
    // table that SetUp is about to change.
    CameraTypeEntry m_saved[kCameraTypes] = {*GetCameraTypeEntry(0), *GetCameraTypeEntry(1), *GetCameraTypeEntry(2),
                                             *GetCameraTypeEntry(3)};
    CCameraCtrl m_cam;
    uint32_t m_tick = 1000;

    void TearDown() override
    {
        for (int type = 0; type < kCameraTypes; ++type)
            *GetCameraTypeEntry(type) = m_saved[type];
    }
};

// Length in the ground plane only; height is left out, so a turn about the z axis must not change
// it.
float Level(const D3DXVECTOR3& v) { return std::hypot(v.x, v.y); }

} // namespace

TEST_F(CCameraCtrlTest, StartsWithoutATypeAtTheDefaultAngle)
{
    EXPECT_EQ(m_cam.GetType(), -1);
    EXPECT_FLOAT_EQ(m_cam.GetAngle(), 0.61086506f);
    EXPECT_FLOAT_EQ(m_cam.GetTargetAngle(), 0.61086506f);
    EXPECT_EQ(m_cam.GetXYDistance(), 0.0f);
    EXPECT_FALSE(m_cam.IsDefaultView()) << "zoom 0";
    EXPECT_EQ(CCameraCtrl::kLookAhead, 6.0f);
}

TEST_F(CCameraCtrlTest, TypeIndexesOutsideTheTableAreIgnored)
{
    EXPECT_EQ(GetCameraTypeEntry(-1), nullptr);
    EXPECT_EQ(GetCameraTypeEntry(4), nullptr);
    // With no type set before, a bad index has to leave -1 in place; further down a bad index must
    // neither replace type 1 nor start a blend.
    m_cam.InitType(4, nullptr);
    m_cam.InitType(-1, nullptr);
    EXPECT_EQ(m_cam.GetType(), -1);
    m_cam.InitType(1, nullptr);
    m_cam.BeginTypeBlend(7);
    EXPECT_EQ(m_cam.GetType(), 1);
    EXPECT_FALSE(m_cam.IsTypeBlending());
}

TEST_F(CCameraCtrlTest, FirstTypeAppliesAtOnceBehindTheTargetKeepingTheEyesSlope)
{
    const D3DXVECTOR3 pos(100, 200, 3);
    // A new type begins at zoom 1, the far end of its ranges: distance 20 from 10 to 20, height 6
    // from 4 to 6 and field of view 45 from 30 to 45.
    m_cam.InitType(kCameraLand, &pos);
    EXPECT_EQ(m_cam.GetType(), kCameraLand);
    EXPECT_FLOAT_EQ(m_cam.GetXYDistance(), 20.0f);
    EXPECT_FLOAT_EQ(m_cam.GetZHeight(), 6.0f);
    EXPECT_FLOAT_EQ(m_cam.GetFov(), 45.0f);
    EXPECT_EQ(m_cam.GetZoom(), 1.0f);
    EXPECT_EQ(m_cam.GetTargetAngle(), 0.0f) << "rotation is off";
    EXPECT_EQ(m_cam.GetAngle(), 0.0f);
    EXPECT_TRUE(m_cam.IsDefaultView());
    EXPECT_TRUE(m_cam.m_RefPos == pos);
    EXPECT_NEAR(m_cam.GetFollowPoint().x, 100.0f, kEps);

    // The eye first stands 20 m behind along +y, 6 m up; the direction then
    // keeps the slope, so the level distance becomes 20 * 20 / sqrt(436).
    const float slope = 20.0f / std::sqrt(20.0f * 20.0f + 6.0f * 6.0f);
    // The slope is 20 / 20.88, about 0.958, so the eye ends about 19.16 m behind the target at y
    // 219.16, while its height stays the full 6 m above the target's 3.
    EXPECT_NEAR(m_cam.GetDirection().y, slope, kEps);
    EXPECT_EQ(m_cam.GetDirection().z, 0.0f);
    Frames(1);
    EXPECT_NEAR(m_cam.m_EyePos.x, 100.0f, kEps);
    EXPECT_NEAR(m_cam.m_EyePos.y, 200.0f + 20.0f * slope, kEps);
    EXPECT_NEAR(m_cam.m_EyePos.z, 9.0f, kEps);
    const D3DXVECTOR3 view = m_cam.GetViewVector();
    EXPECT_NEAR(D3DXVec3Length(&view), 1.0f, kEps);
    EXPECT_LT(view.y, 0.0f) << "looks from the eye back to the target";
    // The level direction (0, 0.958, 0) crossed with up (0, 0, 1) gives (0.958, 0, 0), so this
    // vector is as long as the direction and not of unit length.
    EXPECT_NEAR(m_cam.GetRight().x, slope, kEps) << "direction x up";
}

TEST_F(CCameraCtrlTest, RotatingTypeStartsAtThirtyFiveDegrees)
{
    m_cam.EnableRotate(true);
    m_cam.InitType(kCameraLandRotate, nullptr);
    EXPECT_FLOAT_EQ(m_cam.GetAngle(), CCameraCtrl::kDefaultAngle);
    // (0, 1, 0) turned the way D3DXMatrixRotationZ turns.
    EXPECT_LT(m_cam.GetDirection().x, 0.0f);
}

TEST_F(CCameraCtrlTest, TypeChangeBlendsOverFiftyFrames)
{
    m_cam.InitType(kCameraLand, nullptr);
    // Only a change from one type to another blends; the first InitType above applied at once.
    // GetType names the new type from the start of the blend, while distance and field of view are
    // still on their way.
    m_cam.InitType(kCameraShip, nullptr);
    EXPECT_TRUE(m_cam.IsTypeBlending());
    EXPECT_EQ(m_cam.GetType(), kCameraShip);
    Frames(25);
    EXPECT_NEAR(m_cam.GetBlendFactor(), 0.5f, kEps);
    EXPECT_NEAR(m_cam.GetXYDistance(), 30.0f, 1e-3f) << "halfway from 20 to 40";
    EXPECT_NEAR(m_cam.GetFov(), 52.5f, 1e-3f);
    // This makes 49 frames, one short of the end. The 50th must land exactly on the ship values,
    // which is why the last checks use no tolerance.
    Frames(24);
    EXPECT_TRUE(m_cam.IsTypeBlending());
    Frames(1);
    EXPECT_FALSE(m_cam.IsTypeBlending());
    EXPECT_EQ(m_cam.GetXYDistance(), 40.0f);
    EXPECT_EQ(m_cam.GetZHeight(), 12.0f);
    EXPECT_EQ(m_cam.GetFov(), 60.0f);
}

TEST_F(CCameraCtrlTest, ATypeBlendHoldsBackATimedZoom)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.InitType(kCameraShip, nullptr);
    m_cam.StartTimedZoom(-0.03f);
    // The 50 frames of the type blend leave both the zoom and its remaining time alone, so the
    // timed zoom makes its first step in frame 51.
    Frames(50);
    EXPECT_EQ(m_cam.GetZoom(), 1.0f);
    EXPECT_TRUE(m_cam.IsTimedZoom());
    Frames(1);
    EXPECT_LT(m_cam.GetZoom(), 1.0f);
}

TEST_F(CCameraCtrlTest, ZoomPastTheFarEndStopsExactlyThere)
{
    m_cam.InitType(kCameraLand, nullptr);
    // The zoom already stands at 1, so a step outwards overshoots. It has to be cut back to
    // exactly 1 and the timed zoom ended, even though time remains.
    m_cam.StartTimedZoom(0.03f);
    Frames(1);
    EXPECT_FALSE(m_cam.IsTimedZoom());
    EXPECT_EQ(m_cam.GetZoom(), 1.0f);
    EXPECT_EQ(m_cam.GetXYDistance(), 20.0f);
    EXPECT_EQ(m_cam.GetZHeight(), 6.0f);
    EXPECT_EQ(m_cam.GetFov(), 45.0f);
}

TEST_F(CCameraCtrlTest, TimedZoomDecaysWithTheFrameTime)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.StartTimedZoom(-0.03f);
    // Each 100-ms frame zooms by speed x remaining time, then the remaining
    // time (0.7) loses 100 x 0.0005 = 0.05; the camera's first frame measures
    // no time.
    float expected = 1.0f;
    float remaining = 0.7f;
    int frames = 0;
    // This frame still zooms by 0.03 x 0.7 = 0.021 but takes nothing off the remaining time, as no
    // earlier tick exists to measure from. The expected zoom is therefore 0.979 before the loop
    // starts.
    m_cam.FrameMove(m_tick);
    expected -= 0.03f * remaining;
    // The remaining time falls from 0.7 to 0 in 14 steps of 0.05, and these frames zoom by 0.03 x
    // 5.25 = 0.1575 in all, down to about 0.82. Rounding may shift the end by a frame, and the
    // limit of 100 stops the loop should the zoom never end.
    while (m_cam.IsTimedZoom() && frames < 100) {
        Frames(1);
        expected -= 0.03f * remaining;
        remaining -= 0.05f;
        ++frames;
    }
    EXPECT_NEAR(frames, 14, 1);
    EXPECT_NEAR(m_cam.GetZoom(), expected, 1e-3f);
    EXPECT_NEAR(m_cam.GetXYDistance(), 10.0f + 10.0f * m_cam.GetZoom(), kEps);
    EXPECT_NEAR(m_cam.GetFov(), 30.0f + 15.0f * m_cam.GetZoom(), kEps);
}

TEST_F(CCameraCtrlTest, WithoutTheRotateOptionTurnsAndTargetAnglesDoNothing)
{
    m_cam.InitType(kCameraLand, nullptr);
    // With rotation off the request is dropped at once and not kept for later, and the target
    // angle stays at the 0 that the land type gave it.
    m_cam.StartTimedTurn(1.0f);
    EXPECT_FALSE(m_cam.IsTimedTurn());
    m_cam.SetRotateTarget(1.2f);
    EXPECT_EQ(m_cam.GetTargetAngle(), 0.0f);
}

TEST_F(CCameraCtrlTest, TimedTurnDecaysAndTurnsTheDirection)
{
    m_cam.EnableRotate(true);
    m_cam.InitType(kCameraLandRotate, nullptr);
    // Without this wait the alignment would still be changing the angle, and its steps would be
    // counted as part of the turn measured below.
    Frames(100);  // the alignment EnableRotate asked for settles
    const float before = m_cam.GetAngle();
    const D3DXVECTOR3 dir = m_cam.GetDirection();
    m_cam.StartTimedTurn(0.03f);
    Frames(1);
    // Speed 0.003 times the remaining time 0.5.
    EXPECT_NEAR(m_cam.GetAngle() - before, 0.0015f, 1e-6f);
    EXPECT_NEAR(Level(m_cam.GetDirection()), Level(dir), kEps) << "a turn keeps the level length";
    // 0.5 - 100 x 0.0012 per frame: four more frames turn, then it ends.
    Frames(3);
    EXPECT_TRUE(m_cam.IsTimedTurn());
    Frames(1);
    EXPECT_FALSE(m_cam.IsTimedTurn());
    // The five frames turn by the time left before each of them, 1.3 in sum, which makes 0.0039.
    // After the fourth 0.02 is left, so the fifth still turns and then brings the time below zero.
    EXPECT_NEAR(m_cam.GetAngle() - before, 0.003f * (0.5f + 0.38f + 0.26f + 0.14f + 0.02f), 1e-5f);
}

// The sample game folder's configuration must give the turn a time: at the
// defaults of 0 neither the dragged right button nor Shift+Left/Right turns
// the camera at all.
TEST_F(CCameraCtrlTest, TheSampleConfigurationLetsTheCameraTurn)
{
    // The defaults come back first, so that the 0.5 from SetUp cannot stand in for a value the
    // configuration file lacks.
    g_Config.SetDefaults();
    g_Config.Load((std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/gix.cfg").c_str());
    m_cam.EnableRotate(true);
    m_cam.InitType(kCameraLandRotate, nullptr);
    Frames(100);
    const float before = m_cam.GetAngle();
    m_cam.StartTimedTurn(0.03f);
    Frames(1);
    EXPECT_GT(m_cam.GetAngle() - before, 0.01f);
}

TEST_F(CCameraCtrlTest, AlignmentBlendsBackToTheTargetAngleAndZoomsOut)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.StartTimedZoom(-0.03f);
    // Moves the zoom away from 1 first, otherwise the alignment would have nothing to zoom back
    // and the check for the default view would prove less.
    Frames(5);
    ASSERT_LT(m_cam.GetZoom(), 1.0f);
    m_cam.EnableRotate(true);
    EXPECT_FLOAT_EQ(m_cam.GetTargetAngle(), CCameraCtrl::kDefaultAngle);
    Frames(1);
    EXPECT_TRUE(m_cam.IsTimedZoom()) << "alignment zooms out with 0.1";
    Frames(10);
    EXPECT_GT(m_cam.GetAngle(), 0.0f);
    EXPECT_LT(m_cam.GetAngle(), m_cam.GetTargetAngle());
    // The angle blend steps 0.015 a frame and ends once its step reaches 1.
    Frames(58);
    EXPECT_EQ(m_cam.GetAngle(), m_cam.GetTargetAngle());
    EXPECT_TRUE(m_cam.IsDefaultView());
    // The direction turned by the same angle: (0, 1) level direction at angle 0.
    const D3DXVECTOR3 dir = m_cam.GetDirection();
    // Undoes the turn about z: level (0, 1) turned by an angle a becomes (-sin a, cos a), hence
    // the minus sign and y as the second argument.
    EXPECT_NEAR(std::atan2(-dir.x, dir.y), CCameraCtrl::kDefaultAngle, 1e-4f);
}

TEST_F(CCameraCtrlTest, FollowQueuesOnlyPointsFurtherThanFourCentimetres)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.ResetFollow(1, 2, 0, true);
    m_cam.PushFollowPoint(1.01f, 2, 0);
    EXPECT_EQ(m_cam.GetFollowQueueSize(), 1u) << "an empty queue takes every point";
    m_cam.PushFollowPoint(1.04f, 2, 0);
    EXPECT_EQ(m_cam.GetFollowQueueSize(), 1u) << "3 cm from the last";
    // The distance is measured from the last queued point at 1.01, not from the refused one at
    // 1.04. From there it would be 2 cm and this point would be refused as well.
    m_cam.PushFollowPoint(1.06f, 2, 5);
    EXPECT_EQ(m_cam.GetFollowQueueSize(), 2u) << "5 cm from the last; height does not count";
}

TEST_F(CCameraCtrlTest, DeceleratingFollowWithoutPointsStaysPut)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.ResetFollow(3, 4, 1, true);
    // An empty path must not pull the point anywhere, neither towards the origin nor beyond the
    // place where ResetFollow put it.
    for (int i = 0; i < 10; ++i)
        m_cam.UpdateFollow();
    EXPECT_NEAR(m_cam.GetFollowPoint().x, 3.0f, kEps);
    EXPECT_NEAR(m_cam.GetFollowPoint().y, 4.0f, kEps);
    EXPECT_NEAR(m_cam.GetFollowPoint().z, 1.0f, kEps);
}

// The kept layers of the world's drawing last only while the view stays the
// very same; a follow point that wandered by its last bit redrew them.
TEST_F(CCameraCtrlTest, AFollowedCharacterStandingStillGivesTheVerySameViewEveryFrame)
{
    const D3DXVECTOR3 standing(220.0f, 180.0f, 1.0f);
    m_cam.InitType(kCameraLand, &standing);
    const auto frame = [&](uint32_t tick) {
        // One frame of following in its working order: offer the position, move the follow point,
        // aim the camera at it, then let the camera compute its eye. Aiming before UpdateFollow
        // would show the point of the frame before.
        m_cam.PushFollowPoint(standing.x, standing.y, standing.z);
        m_cam.UpdateFollow();
        m_cam.SetTarget(m_cam.GetFollowPoint());
        m_cam.FrameMove(tick);
    };
    uint32_t tick = 1000;
    // These frames let the view settle; the reference is taken only after them.
    for (int i = 0; i < 100; ++i)
        frame(tick += 33);
    const D3DXVECTOR3 eye = m_cam.m_EyePos;
    const D3DXVECTOR3 target = m_cam.m_RefPos;
    for (int i = 0; i < 300; ++i) {
        frame(tick += 33);
        // Compares the bits of the floats, because a tolerance would hide the very drift in the
        // last bit that this test looks for.
        ASSERT_EQ(std::memcmp(&m_cam.m_EyePos, &eye, sizeof(eye)), 0) << "frame " << i;
        ASSERT_EQ(std::memcmp(&m_cam.m_RefPos, &target, sizeof(target)), 0) << "frame " << i;
    }
}

TEST_F(CCameraCtrlTest, FollowTravelsThePathAndSpeedsUpWhileItGrows)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.ResetFollow(0, 0, 0, true);
    for (int i = 1; i <= 8; ++i)
        m_cam.PushFollowPoint(static_cast<float>(i), 0, 0);
    // The whole path of eight points, 1 m apart, is queued before the follow begins, so the run
    // starts with a long queue and has a reason to speed up.
    m_cam.BeginFollow();
    float last = 0.0f;
    for (int i = 0; i < 40; ++i) {
        m_cam.UpdateFollow();
        EXPECT_GE(m_cam.GetFollowPoint().x, last) << "never goes back";
        last = m_cam.GetFollowPoint().x;
        EXPECT_NEAR(m_cam.GetFollowPoint().y, 0.0f, kEps);
    }
    EXPECT_GT(last, 3.0f);
    EXPECT_LE(last, 8.0f);
    // After this the queue gets no more points, and the 200 updates have to use up the rest and
    // stop at x 8 without passing it.
    m_cam.EndFollow();
    for (int i = 0; i < 200; ++i)
        m_cam.UpdateFollow();
    EXPECT_NEAR(m_cam.GetFollowPoint().x, 8.0f, kEps) << "the path drains to its end";
    EXPECT_EQ(m_cam.GetFollowQueueSize(), 0u);
}

TEST_F(CCameraCtrlTest, FollowHeightStepsTowardsTheCharacterButStopsAtOneAndAHalf)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.ResetFollow(0, 0, 0, true);
    // One frame of two seconds: the height is taken at the next offer.
    Vexlor::ResMgr.FrameMove(10000);
    Vexlor::ResMgr.FrameMove(12000);
    m_cam.PushFollowPoint(0, 0, 4.0f);
    EXPECT_EQ(m_cam.GetFollowTargetHeight(), 1.5f);
    for (int i = 0; i < 10; ++i)
        m_cam.UpdateFollow();
    // Ten steps of 0.05 give 0.5. The 30 further ones would lead to 2.0, but the height has to
    // stop at the target of 1.5, reached after 30 steps in all.
    EXPECT_NEAR(m_cam.GetFollowPoint().z, 0.5f, kEps) << "0.05 per step";
    for (int i = 0; i < 30; ++i)
        m_cam.UpdateFollow();
    EXPECT_EQ(m_cam.GetFollowPoint().z, 1.5f);
    m_cam.PushFollowPoint(0, 0, 1.2f);
    EXPECT_EQ(m_cam.GetFollowTargetHeight(), 1.2f);
}

TEST_F(CCameraCtrlTest, ShakeMovesTheFrozenViewForTwentyFourFramesAndReturnsExactly)
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    // The renderer is global, so its eye, target and view number are kept here and put back at the
    // end of the test.
    const D3DXVECTOR3 savedEye = render.GetEye();
    const D3DXVECTOR3 savedTarget = render.GetLookTarget();
    const int savedView = render.GetCurrentView();

    m_cam.InitType(kCameraLand, nullptr);
    m_cam.StartTimedZoom(-0.03f);
    // The timed zoom must still be under way when the view freezes; only then can the test show
    // that the shake holds it and that it goes on afterwards.
    Frames(2);
    m_cam.ApplyView();
    D3DXMATRIX frozen;
    render.GetDevice()->GetTransform(D3DTS_VIEW, &frozen);
    const float zoom = m_cam.GetZoom();
    m_cam.FreezeView(true);
    ASSERT_TRUE(m_cam.IsShaking());

    float largest = 0.0f;
    for (int frame = 0; frame < CCameraCtrl::kShakeFrames; ++frame) {
        EXPECT_TRUE(m_cam.IsShaking()) << frame;
        Frames(1);
        m_cam.ApplyView();
        D3DXMATRIX view;
        render.GetDevice()->GetTransform(D3DTS_VIEW, &view);
        // _41 is the sideways shift in the view matrix, so this measures how far the shake moves
        // the picture from the frozen view.
        largest = std::max(largest, std::fabs(view._41 - frozen._41));
        EXPECT_EQ(m_cam.GetZoom(), zoom) << "the shake holds everything else";
    }
    EXPECT_FALSE(m_cam.IsShaking());
    EXPECT_NEAR(largest, 0.29f, 1e-3f) << "the third phase moves furthest";
    D3DXMATRIX after;
    // Reads the matrix from the last ApplyView in the loop, which followed frame 24, so the shake
    // itself must have brought the view back by then.
    render.GetDevice()->GetTransform(D3DTS_VIEW, &after);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(after(row, column), frozen(row, column), 1e-4f);
    Frames(1);
    EXPECT_LT(m_cam.GetZoom(), zoom) << "the zoom goes on";

    render.SetCurrentView(savedView, 0);
    render.LookAt(savedEye, savedTarget, savedView);
}

TEST_F(CCameraCtrlTest, TheRotateOptionBlendsToTheMainCharactersLandOrShipType)
{
    m_cam.InitType(kCameraLand, nullptr);
    m_cam.EnableRotate(true);
    EXPECT_FALSE(m_cam.IsTypeBlending()) << "without a scene the type stays";

    // A world scene with room for one character, the main one.
    auto owned = scenetest::MakeScene(scenetest::MakeDesc("", 1, 0, 0, 0));
    // The raw pointer stays good after the move, since only the ownership goes to EnterScene.
    CGameScene* scene = owned.get();
    apptest::EnterScene(std::move(owned));
    // Leaves the scene when the test returns, even if it returns early.
    struct SceneGone {
        ~SceneGone() { apptest::LeaveScene(); }
    } sceneGone;
    m_cam.EnableRotate(false);
    EXPECT_FALSE(m_cam.IsTypeBlending()) << "without a main character the type stays";

    scene->SetMainCha(0);
    const struct {
        int chaType;
        bool rotate;
        int type;
    } kCases[] = {{1, true, kCameraLandRotate}, {1, false, kCameraLand}, {2, true, kCameraShipRotate},
                  {2, false, kCameraShip}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "character type " << c.chaType << ", rotate " << c.rotate);
        CGameScene::GetMainCha()->SetChaType(c.chaType);
        m_cam.EnableRotate(c.rotate);
        EXPECT_EQ(m_cam.GetType(), c.type);
        EXPECT_TRUE(m_cam.IsTypeBlending());
        // Ends the blend before the next case, so that IsTypeBlending there tells of the new
        // change and not of a leftover one.
        Frames(50);
        EXPECT_FALSE(m_cam.IsTypeBlending());
        EXPECT_EQ(m_cam.IsRotateOn(), c.rotate) << "the type's own rotate value agrees and stays";
    }
}
