/*
 * Tests a motion that carries a position from a start to a target along an arc, with time taken
 * from the application's tick. Start sets the two ends, the speed and the radius, and each Update
 * works out the position from the time passed since then. The angle is speed times seconds. The
 * motion ends on the target once most of the way is covered, or after a fixed deadline.
 */
#include "app/CGameApp.h"
#include "world/CTimedMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The application's tick, driven by the test and put back afterwards.
class TimedMotionTest : public ::testing::Test {
protected:
    void SetUp() override { CGameApp::SetCurTick(kStart); }
    void TearDown() override { CGameApp::SetCurTick(m_dwSavedTick); }

    static void Advance(uint32_t ms) { CGameApp::SetCurTick(CGameApp::GetCurTick() + ms); }
    static void ExpectAt(const D3DXVECTOR3& pos, float x, float y, float z)
    {
        EXPECT_NEAR(pos.x, x, 1e-4f);
        EXPECT_NEAR(pos.y, y, 1e-4f);
        EXPECT_NEAR(pos.z, z, 1e-4f);
    }

    static constexpr uint32_t kStart = 50000;
    // Read when the fixture is constructed, which is before SetUp replaces the tick.
    uint32_t m_dwSavedTick = CGameApp::GetCurTick();
    CTimedMotion m_Motion;
    const D3DXVECTOR3 m_Start{10.0f, 20.0f, 1.0f};
    const D3DXVECTOR3 m_Target{12.0f, 20.0f, 0.5f};
};

TEST_F(TimedMotionTest, RisesAlongTheArcAndChangesNothingWithinOneTick)
{
    EXPECT_TRUE(m_Motion.IsDone()) << "never started";
    m_Motion.Start(m_Start, m_Target, 5.0f, 0.3f);
    m_Motion.Update();
    EXPECT_FALSE(m_Motion.IsDone());
    // Start does not set the position, and an Update within the same tick leaves it alone, so it
    // still has its initial zeros.
    ExpectAt(m_Motion.GetPos(), 0.0f, 0.0f, 0.0f);

    Advance(400);
    m_Motion.Update();
    // 400 ms at speed 5 give an angle of 2.0 and t = (1 + 0.416) / 2 = 0.708. That puts x at about
    // 11.42 and z at 1 + 0.3 * 0.909 = 1.27.
    const float t = (1.0f - std::cos(2.0f)) / 2.0f;
    ExpectAt(m_Motion.GetPos(), 10.0f + 2.0f * t, 20.0f, 1.0f + 0.3f * std::sin(2.0f));
    const D3DXVECTOR3 before = m_Motion.GetPos();
    m_Motion.Update();
    ExpectAt(m_Motion.GetPos(), before.x, before.y, before.z);
    EXPECT_FALSE(m_Motion.IsDone());

    // At 500 ms t passes 0.9: the motion jumps to its target.
    Advance(100);
    // The angle is now 2.5, so t = (1 + 0.801) / 2 = 0.9006, just past the limit.
    m_Motion.Update();
    EXPECT_TRUE(m_Motion.IsDone());
    ExpectAt(m_Motion.GetPos(), 12.0f, 20.0f, 0.5f);
}

TEST_F(TimedMotionTest, AnOwnerThatStopsUpdatingFindsItOnTheTargetAfterTheDeadline)
{
    // At this speed the angle hardly grows, so only the deadline can end the motion.
    m_Motion.Start(m_Start, m_Target, 0.001f, 0.5f);
    Advance(CTimedMotion::kMaxMs);
    m_Motion.Update();
    EXPECT_FALSE(m_Motion.IsDone()) << "the deadline itself still moves";
    Advance(1);
    m_Motion.Update();
    EXPECT_TRUE(m_Motion.IsDone());
    ExpectAt(m_Motion.GetPos(), 12.0f, 20.0f, 0.5f);
}

TEST_F(TimedMotionTest, OneSpotGivesAVerticalArc)
{
    const D3DXVECTOR3 below(10.0f, 20.0f, 0.0f);
    m_Motion.Start(m_Start, below, 8.0f, 0.5f);
    Advance(150);
    m_Motion.Update();
    ExpectAt(m_Motion.GetPos(), 10.0f, 20.0f, 1.0f + 0.5f * std::sin(1.2f));
    Advance(200);
    // At 350 ms the angle is 2.8 and t is about 0.97, so the motion ends at the target's height.
    // The share of the way comes from the angle, not from the distance, which is zero across the
    // ground here.
    m_Motion.Update();
    EXPECT_TRUE(m_Motion.IsDone());
    ExpectAt(m_Motion.GetPos(), 10.0f, 20.0f, 0.0f);
}

TEST_F(TimedMotionTest, ARadiusOfZeroEndsOnTheTargetAtOnce)
{
    // Regression: the share of the way would be 0 / 0.
    m_Motion.Start(m_Start, m_Target, 5.0f, 0.0f);
    EXPECT_TRUE(m_Motion.IsDone());
    ExpectAt(m_Motion.GetPos(), 12.0f, 20.0f, 0.5f);
    Advance(100);
    m_Motion.Update();
    ExpectAt(m_Motion.GetPos(), 12.0f, 20.0f, 0.5f);
}

} // namespace
