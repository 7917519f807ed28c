/*
 * Follows a magic effect from its record through launch, delay and play to the drawn sprite.
 * MagicRes supplies the records, a particle file and a hand-driven clock, so timing is exact and
 * independent of real time. A control must be created from a record first, then Emission starts
 * the flight, and only a playing one draws. The drawing test adds a screen fixture and checks both
 * the recorded call and a pixel.
 */
#include "ModelSamples.h"
#include "ScreenFixture.h"
#include "support/LogCapture.h"

#include "engine/CMagicCtrl.h"
#include "engine/CVLEffectCtrl.h"
#include "engine/CVLResManger.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace Vexlor;

namespace {

constexpr int kBolt = 4;
constexpr float kPlayTime = 1.0f;

// A resource manager that knows magic kBolt (flight behaviour 3, 12 m/s,
// one second of play, scale 2) and its particle file.
class MagicRes {
public:
    // The second record is valid but its file is never written, which gives Create a case that
    // fails after the record is found. The FrameMove at tick 1000 sets the starting time, so the
    // first Step is a plain 250 ms.
    MagicRes() : m_dir("magic")
    {
        m_dir.Write("effect/bolt.par", "par 1\nsprite 0.5 0.5\ncolour ff80c0ff\nlength 1\nend\n");
        res.RegisterMagicParam(kBolt, VLMagicParam{"bolt.par", 3, 12.0f, kPlayTime, 2.0f});
        res.RegisterMagicParam(kBolt + 1, VLMagicParam{"missing.par", 0, 1.0f, 0.0f, 1.0f});
        res.FrameMove(m_tick);
    }
    // One frame of 250 ms.
    void Step(CMagicCtrl& magic)
    {
        // Manager and magic get the same tick, the manager first, so both are in the same frame.
        m_tick += 250;
        res.FrameMove(m_tick);
        magic.FrameMove(m_tick);
    }

    CVLResManger res;

private:
    WorkDir m_dir;
    uint32_t m_tick = 1000;
};

void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

} // namespace

TEST(CMagicCtrl, CreateNeedsTheManagerTheRecordAndItsParticleFile)
{
    MagicRes magic;
    LogCapture log;
    CMagicCtrl ctrl;
    EXPECT_FALSE(ctrl.Create(kBolt, nullptr));
    EXPECT_FALSE(ctrl.Create(99, &magic.res));
    EXPECT_TRUE(log.Contains("no single-effect record"));
    EXPECT_FALSE(ctrl.Create(kBolt + 1, &magic.res));
    EXPECT_TRUE(log.Contains("[missing.par] cannot be read"));
    // None of the three failed attempts leaves a model behind, and the same object can still be
    // created properly afterwards.
    EXPECT_EQ(ctrl.GetModelNum(), 0);

    ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
    EXPECT_EQ(ctrl.GetRenderIdx(), 3);
    EXPECT_FLOAT_EQ(ctrl.m_fVel, 12.0f);
    EXPECT_EQ(ctrl.GetModelNum(), 1);
    ASSERT_NE(ctrl.GetModelEff(0), nullptr);
    EXPECT_EQ(ctrl.GetModelEff(1), nullptr);
    EXPECT_EQ(ctrl.GetModelEff(0)->GetScale(), D3DXVECTOR3(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(ctrl.IsPlaying());
}

TEST(CMagicCtrl, EmissionFillsTheFlightState)
{
    MagicRes magic;
    // A target distance of 0 ends the flight at the given point. Otherwise the end lies that far
    // along the direction: (0.6, 0.8, 0) times 10 gives (6, 8, 0), beyond the target (3, 4, 0).
    // When start and target coincide, the direction must come out as zero, not as the result of a
    // division by zero.
    const struct {
        const char* name;
        D3DXVECTOR3 from, to;
        float targetDist;
        D3DXVECTOR3 end, dir;
        float dist;
    } kCases[] = {
        {"to the target", {0, 0, 0}, {3, 4, 0}, 0.0f, {3, 4, 0}, {0.6f, 0.8f, 0}, 5.0f},
        {"upwards", {1, 1, 1}, {1, 1, 3}, 0.0f, {1, 1, 3}, {0, 0, 1}, 2.0f},
        {"a range of 10 m", {0, 0, 0}, {3, 4, 0}, 10.0f, {6, 8, 0}, {0.6f, 0.8f, 0}, 10.0f},
        {"onto itself", {2, 2, 2}, {2, 2, 2}, 0.0f, {2, 2, 2}, {0, 0, 0}, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CMagicCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
        // Leftovers of an earlier flight are planted here, so the zeros checked below must come
        // from Emission.
        ctrl.m_fCurDist = 7.0f;
        ctrl.m_nTrailNum = 3;
        ctrl.m_fTrailTime = 0.4f;
        // Must come before Emission, which works out the end point from it.
        ctrl.SetTargetDist(c.targetDist);
        ctrl.Emission(&c.from, &c.to);
        EXPECT_TRUE(ctrl.IsPlaying());
        EXPECT_EQ(ctrl.m_vPos, c.from);
        EXPECT_EQ(ctrl.m_vStart, c.from);
        ExpectNear(ctrl.m_vEnd, c.end);
        ExpectNear(ctrl.m_vTarget, c.end);
        ExpectNear(ctrl.m_vDir, c.dir);
        EXPECT_NEAR(ctrl.m_fDist, c.dist, 1e-4f);
        EXPECT_NEAR(ctrl.m_fDistSq, c.dist * c.dist, 1e-3f);
        EXPECT_EQ(ctrl.m_fCurDist, 0.0f);
        EXPECT_EQ(ctrl.m_nTrailNum, 0);
        EXPECT_EQ(ctrl.m_fTrailTime, 0.0f);
        EXPECT_EQ(ctrl.m_fArcDist, 0.0f);
        // The arc's centre lies half the distance below the middle, with
        // the start on the arc, and the end too when the flight is level.
        ExpectNear(ctrl.m_vArcCentre, (c.from + c.end) * 0.5f - D3DXVECTOR3(0, 0, c.dist * 0.5f));
        // For the flight from the origin to (3, 4, 0) the centre is (1.5, 2, -2.5) and the radius
        // about 3.54 for both ends. For the upward flight the centre falls on the start itself, so
        // the radius is 0 while the end is 2 away; hence the end is checked only for level
        // flights.
        const D3DXVECTOR3 toStart = c.from - ctrl.m_vArcCentre, toEnd = c.end - ctrl.m_vArcCentre;
        EXPECT_NEAR(D3DXVec3Length(&toStart), ctrl.m_fArcRadius, 1e-4f);
        if (c.from.z == c.end.z) {
            EXPECT_NEAR(D3DXVec3Length(&toEnd), ctrl.m_fArcRadius, 1e-4f);
        }
    }
    LogCapture log;
    CMagicCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
    const D3DXVECTOR3 from(1, 2, 3);
    // A missing target is refused with a log entry, and the magic does not start.
    ctrl.Emission(&from, nullptr);
    EXPECT_FALSE(ctrl.IsPlaying());
    EXPECT_TRUE(log.Contains("without both points"));
}

TEST(CMagicCtrl, DelaysCountDownStopAndInvalidEndPlayingAndResetClears)
{
    MagicRes magic;
    CMagicCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
    // Two steps of 0.25 s use up the delay. It runs down although nothing has been emitted yet,
    // and a negative delay counts as none.
    ctrl.SetDailTime(0.5f);
    EXPECT_TRUE(ctrl.IsDail());
    magic.Step(ctrl);
    EXPECT_TRUE(ctrl.IsDail());
    magic.Step(ctrl);
    EXPECT_FALSE(ctrl.IsDail()) << "0.5 s of frame time";
    ctrl.SetDailTime(-1.0f);
    EXPECT_FALSE(ctrl.IsDail());

    const D3DXVECTOR3 from(0, 0, 0), to(10, 0, 0);
    ctrl.Emission(&from, &to);
    ctrl.Stop();
    EXPECT_TRUE(ctrl.IsStop());
    EXPECT_FALSE(ctrl.IsPlaying());
    ctrl.Emission(&from, &to);
    EXPECT_FALSE(ctrl.IsStop()) << "a new flight starts afresh";
    ctrl.SetInValid();
    EXPECT_FALSE(ctrl.IsPlaying());

    // Speed and target are changed first so that Reset has something to undo.
    ctrl.SetVel(30.0f);
    ctrl.SetTargetID(7);
    ctrl.Emission(&from, &to);
    ctrl.Reset();
    EXPECT_FALSE(ctrl.IsPlaying());
    EXPECT_EQ(ctrl.m_nTargetID, -1);
    EXPECT_FLOAT_EQ(ctrl.m_fVel, 12.0f) << "the record's speed again";
    EXPECT_EQ(ctrl.m_vPos, D3DXVECTOR3());

    const D3DXVECTOR3 there(0, 5, 0);
    // The direction runs from the current position to the given point and is normalised: (0, 5, 0)
    // seen from the origin becomes (0, 1, 0).
    ctrl.MoveTo(&from);
    ctrl.ResetDir(&there);
    EXPECT_EQ(ctrl.m_vDir, D3DXVECTOR3(0, 1, 0));
}

TEST(CMagicCtrl, ModelsPlayTheirTimeAtTheRateAndWaitForTheDelay)
{
    MagicRes magic;
    CMagicCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
    const SkillCtrl twice{2.0f};
    ctrl.SetSkillCtrl(&twice);
    const D3DXVECTOR3 from(0, 0, 0), to(10, 0, 0);
    ctrl.Emission(&from, &to);
    ctrl.SetDailTime(0.25f);
    CVLModelEff* model = ctrl.GetModelEff(0);
    // The first step is spent on the delay of 0.25 s. Each later step plays 0.25 s at rate 2,
    // which is half a second, so the one second of play ends with the third step. Without the
    // delay the model would already be finished after the second.
    magic.Step(ctrl);
    EXPECT_TRUE(model->IsPlay()) << "the delay holds the model back";
    magic.Step(ctrl);
    EXPECT_TRUE(model->IsPlay());
    magic.Step(ctrl);
    EXPECT_FALSE(model->IsPlay()) << "one second of play at rate 2 after the delay";
}

class MagicDrawing : public ScreenFixture {};

TEST_F(MagicDrawing, APlayingMagicDrawsItsModelAtItsPositionUnderItsId)
{
    MagicRes magic;
    g_Render.LookAt(D3DXVECTOR3(0.0f, -10.0f, 5.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), 1);
    g_Render.SetCurrentView(1, 0);
    g_Render.BeginFrame();
    CMagicCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(kBolt, &magic.res));
    ctrl.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "nothing before Emission";
    const D3DXVECTOR3 from(-1, 0, 1), to(1, 0, 1);
    ctrl.Emission(&from, &to);
    // Moved off the start by hand, so the x of 0.5 in the recorded call proves that drawing uses
    // the current position and not the start at -1.
    ctrl.m_vPos = D3DXVECTOR3(0.5f, 0.0f, 1.0f);
    ctrl.Render();
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, VLDrawKind::EffectSprite);
    EXPECT_EQ(calls[0].world.magicId, kBolt);
    EXPECT_FLOAT_EQ(calls[0].world.from[0], 0.5f);
    EXPECT_FLOAT_EQ(calls[0].world.scale[0], 2.0f);
    // The particle file's colour ff80c0ff without its leading alpha byte, read at the middle of
    // the sprite's rectangle.
    EXPECT_EQ(ScreenPixel((calls[0].x1 + calls[0].x2) / 2, (calls[0].y1 + calls[0].y2) / 2), 0x80c0ffu);
    ctrl.Stop();
    // A new frame starts with no recorded calls; otherwise the sprite drawn before Stop would
    // still be counted.
    g_Render.BeginFrame();
    ctrl.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "a stopped magic is gone";
}
