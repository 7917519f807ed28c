#include "support/DeviceSnapshot.h"
#include "support/ScopedScreen.h"
#include "support/ScreenPixel.h"

#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "scene/CAniClock.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kShade = 0xA0000000;
// Eight seconds: each eighth of the turn takes one.
constexpr int kTurnMs = 8000;

// A clock made as the scenes make theirs, and the engine's screen open
// (headless) to draw on.
class CAniClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.IsOpen());
        ASSERT_TRUE(m_clock.Create(32, kShade));
    }
    void TearDown() override
    {
        // No frame time is left behind for other tests.
        Vexlor::ResMgr.FrameMove(m_tick);
        Vexlor::ResMgr.FrameMove(m_tick);
    }

    // One frame of the given length.
    void Frame(uint32_t ms)
    {
        Vexlor::ResMgr.FrameMove(m_tick);
        m_tick += ms;
        Vexlor::ResMgr.FrameMove(m_tick);
        m_clock.FrameMoveIfRunning();
    }

    void ExpectAt(int vertex, float x, float y) const
    {
        SCOPED_TRACE(vertex);
        EXPECT_NEAR(m_clock.GetVertices()[vertex].x, x, 1e-3f);
        EXPECT_NEAR(m_clock.GetVertices()[vertex].y, y, 1e-3f);
    }

    enginetest::ScopedScreen m_screen;
    CAniClock m_clock;
    uint32_t m_tick = 50000;
};

// The square's fan at rest: centre, then clockwise from twelve o'clock.
constexpr float kRest[CAniClock::kVertices][2] = {{16, 16}, {16, 0},  {32, 0}, {32, 16}, {32, 32},
                                                  {16, 32}, {0, 32},  {0, 16}, {0, 0},   {16, 0}};

} // namespace

TEST_F(CAniClockTest, CreateMakesTheWholeSquareAndAnIdleClock)
{
    EXPECT_TRUE(m_clock.IsFree());
    for (int i = 0; i < CAniClock::kVertices; ++i) {
        ExpectAt(i, kRest[i][0], kRest[i][1]);
        EXPECT_EQ(m_clock.GetVertices()[i].colour, kShade);
        EXPECT_FLOAT_EQ(m_clock.GetVertices()[i].z, 0.9f);
        EXPECT_FLOAT_EQ(m_clock.GetVertices()[i].rhw, 1.0f);
        EXPECT_EQ(m_clock.GetDrawVertices()[i].x, m_clock.GetVertices()[i].x);
    }
}

TEST_F(CAniClockTest, TheHandWalksRoundTheEdgeAndCollapsesThePassedCorners)
{
    m_clock.Start(kTurnMs);
    EXPECT_FALSE(m_clock.IsFree());

    Frame(1000);  // an eighth: the hand at the top-right corner
    ExpectAt(1, 32, 0);
    for (int i = 3; i < CAniClock::kVertices; ++i)
        ExpectAt(i, kRest[i][0], kRest[i][1]);

    Frame(3000);  // half a turn: the hand at the bottom's middle
    ExpectAt(1, 16, 32);
    for (int i = 2; i <= 5; ++i)
        ExpectAt(i, 16, 32);
    for (int i = 6; i < CAniClock::kVertices; ++i)
        ExpectAt(i, kRest[i][0], kRest[i][1]);  // the left half is still shaded
    EXPECT_FALSE(m_clock.IsFree());

    Frame(4000);  // the full turn ends the wipe and leaves the vertices be
    EXPECT_TRUE(m_clock.IsFree());
    ExpectAt(1, 16, 32);
    ExpectAt(6, 0, 32);
}

TEST_F(CAniClockTest, AFrameOverSeveralEighthsLeavesTheHandOnTheEighthReached)
{
    m_clock.Start(kTurnMs);
    Frame(5500);  // halfway up the left edge
    ExpectAt(1, 0, 24);
    for (int i = 2; i <= 6; ++i)
        ExpectAt(i, 0, 24);
    ExpectAt(7, 0, 16);
    ExpectAt(8, 0, 0);

    Frame(2000);  // the last eighth runs along the top back to twelve
    ExpectAt(1, 8, 0);
    for (int i = 2; i <= 8; ++i)
        ExpectAt(i, 8, 0);
    ExpectAt(9, 16, 0);
}

TEST_F(CAniClockTest, StartOnARunningClockKeepsTheFirstDuration)
{
    m_clock.Start(kTurnMs);
    Frame(2000);
    m_clock.Start(1000);
    EXPECT_FLOAT_EQ(m_clock.GetDuration(), 8.0f);
    ExpectAt(1, 32, 16);

    m_clock.Reset(1000);  // a reset starts the square again with the new time
    EXPECT_FLOAT_EQ(m_clock.GetDuration(), 1.0f);
    ExpectAt(1, 16, 0);
    ExpectAt(2, 32, 0);
    ExpectAt(3, 32, 16);
}

TEST_F(CAniClockTest, AStartWithoutAPositiveTimeFinishesAtOnce)
{
    for (int ms : {0, -30}) {
        SCOPED_TRACE(ms);
        m_clock.Start(ms);
        EXPECT_TRUE(m_clock.IsFree());
        Frame(10);
        m_clock.FrameMove(0);
        EXPECT_TRUE(m_clock.IsFree());
        ExpectAt(1, 16, 0);
    }
}

TEST_F(CAniClockTest, RenderDrawsTheUnsweptPartAtTheScreenPointOnlyWhileRunning)
{
    enginetest::DeviceSnapshot saved(*Vexlor::g_Render.GetDevice());
    Vexlor::g_Render.SetBackgroundColor(0xff808080);
    Vexlor::VLDrawRecorder& recorder = Vexlor::g_Render.GetRecorder();
    recorder.Enable(true);
    Vexlor::g_Render.BeginFrame();

    m_clock.Render(100, 50);
    EXPECT_TRUE(recorder.GetCalls().empty()) << "an idle clock draws nothing";

    m_clock.Start(kTurnMs);
    Frame(4000);
    m_clock.Render(100, 50);
    recorder.Enable(false);
    EXPECT_EQ(enginetest::ScreenPixel(108, 66), 0x303030u) << "the left half is shaded";
    EXPECT_EQ(enginetest::ScreenPixel(124, 66), 0x808080u) << "the swept right half is clear";
    ASSERT_EQ(recorder.GetCalls().size(), 1u);
    const Vexlor::VLDrawCall& fan = recorder.GetCalls()[0];
    EXPECT_EQ(fan.kind, Vexlor::VLDrawKind::Primitive);
    EXPECT_EQ(fan.world.primitiveType, uint32_t(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(fan.world.primitiveCount, 8u);
    EXPECT_EQ(fan.colour, kShade);
    EXPECT_EQ(fan.world.zEnable, 0u);
    EXPECT_EQ(fan.world.zWrite, 0u);
    EXPECT_EQ(fan.world.alphaBlend, 1u);
    EXPECT_EQ(fan.world.srcBlend, uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(fan.world.destBlend, uint32_t(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(fan.world.lighting, 0u);
    for (int i = 0; i < CAniClock::kVertices; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(m_clock.GetDrawVertices()[i].x, m_clock.GetVertices()[i].x + 100);
        EXPECT_FLOAT_EQ(m_clock.GetDrawVertices()[i].y, m_clock.GetVertices()[i].y + 50);
    }
    recorder.Clear();
}
