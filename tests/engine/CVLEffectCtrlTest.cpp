/*
 * Checks effect controls through their particle part: how long it plays, what outlasts a copy, how
 * it follows an item and what it draws. The timing tests copy a spark into an effect, bind it to a
 * resource manager, start it with Play and move both in steps of 250 ms. The drawing test renders
 * with the recorder on and compares the recorded calls with the pixels on the screen.
 */
#include "ScreenFixture.h"

#include "engine/CVLEffectCtrl.h"
#include "engine/CVLResManger.h"
#include "engine/VLCharacter.h"
#include "engine/VLModelFile.h"
#include "engine/VLSceneItem.h"
#include "ModelSamples.h"

#include <gtest/gtest.h>

#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// A spark of 2 seconds, half a metre wide.
CVLPartCtrl Spark(int strips = 0)
{
    VLParticleFile look;
    look.width = 0.5f;
    look.height = 0.5f;
    look.colour = 0xffffd040;
    look.length = 2.0f;
    look.strips = strips;
    return CVLPartCtrl("spark.par", look);
}

// Frames of 250 ms (exact in binary) on the manager the controls are bound to.
class FrameClock {
public:
    // The manager gets tick 1000 before a test steps, so the first Step is an advance of 250 ms
    // like the later ones.
    explicit FrameClock(CVLResManger& res) : m_res(res) { m_res.FrameMove(m_tick); }
    void Step(CVLEffectCtrl& effect, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_tick += 250;
            // The manager moves first, so it is already at the new tick when the effect bound to
            // it moves.
            m_res.FrameMove(m_tick);
            effect.FrameMove(m_tick);
        }
    }

private:
    CVLResManger& m_res;
    uint32_t m_tick = 1000;
};

std::vector<VLDrawCall> CallsOf(VLDrawKind kind)
{
    // The calls are copied, so a caller can keep them across a later BeginFrame; they stay in the
    // order they were recorded.
    std::vector<VLDrawCall> found;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == kind)
            found.push_back(call);
    return found;
}

} // namespace

TEST(CVLEffectCtrl, PlayOnceEndsAfterItsLengthScaledByTheRateAndLoopsPlayUntilEnd)
{
    CVLResManger res;
    const CVLPartCtrl spark = Spark();
    const struct {
        const char* name;
        int type;
        float rate;
        int framesPlaying;  // frames of 250 ms after which it still plays
    } kCases[] = {
        {"once", CVLPartCtrl::kPlayOnce, 1.0f, 7},
        {"once at rate 2", CVLPartCtrl::kPlayOnce, 2.0f, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CVLEffectCtrl effect;
        effect.CopyPartCtrl(&spark);
        effect.BindingRes(&res);
        const SkillCtrl skill{c.rate};
        effect.SetSkillCtrl(&skill);
        FrameClock clock(res);
        EXPECT_FALSE(effect.GetPartCtrl()->IsPlaying());
        effect.GetPartCtrl()->Play(c.type);
        // The spark lasts 2 s. At rate 1, 7 frames are 1.75 s and the eighth reaches 2 s; at rate
        // 2 it lasts only 1 s, so 3 frames are 0.75 s and the fourth ends it.
        clock.Step(effect, c.framesPlaying);
        EXPECT_TRUE(effect.GetPartCtrl()->IsPlaying());
        clock.Step(effect, 1);
        EXPECT_FALSE(effect.GetPartCtrl()->IsPlaying());
    }

    for (bool byPlayType : {false, true}) {
        SCOPED_TRACE(byPlayType ? "SetPlayType(0)" : "Play(0)");
        CVLEffectCtrl effect;
        effect.CopyPartCtrl(&spark);
        effect.BindingRes(&res);
        FrameClock clock(res);
        effect.GetPartCtrl()->Play(byPlayType ? CVLPartCtrl::kPlayOnce : CVLPartCtrl::kPlayLoop);
        // The part is already playing once here; the switch must turn the running play into a
        // loop.
        if (byPlayType)
            effect.GetPartCtrl()->SetPlayType(CVLPartCtrl::kPlayLoop);
        // 25 frames are 6.25 s, three lengths and 0.25 s more, so the part must have started
        // again, with its play time back below one length.
        clock.Step(effect, 25);
        EXPECT_TRUE(effect.GetPartCtrl()->IsPlaying());
        EXPECT_LT(effect.GetPartCtrl()->GetPlayTime(), 2.0f);
        effect.GetPartCtrl()->End();
        EXPECT_FALSE(effect.GetPartCtrl()->IsPlaying());
    }

    CVLEffectCtrl effect;
    effect.CopyPartCtrl(&spark);
    effect.GetPartCtrl()->Play(CVLPartCtrl::kPlayLoop);
    effect.Reset();
    EXPECT_FALSE(effect.GetPartCtrl()->IsPlaying()) << "Reset ends a loop";
}

// A hit's numbers rise once: a looping part that carries floating texts ends
// after one length, as a played-once part does.
TEST(CVLEffectCtrl, FloatingTextsPlayOnceEvenInALoop)
{
    CVLResManger res;
    const CVLPartCtrl spark = Spark();
    CVLEffectCtrl effect;
    effect.CopyPartCtrl(&spark);
    effect.BindingRes(&res);
    const char* texts[] = {"-35"};
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    effect.GetPartCtrl()->setFontEffectCom(texts, 1, &res, &up, 0, D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f), false, false);
    FrameClock clock(res);
    // A loop is asked for in both ways after the texts are set, and neither may outweigh them: 7
    // frames are 1.75 s of the 2 s, and the eighth ends the part.
    effect.GetPartCtrl()->Play(CVLPartCtrl::kPlayLoop);
    effect.GetPartCtrl()->SetPlayType(CVLPartCtrl::kPlayLoop);
    clock.Step(effect, 7);
    EXPECT_TRUE(effect.GetPartCtrl()->IsPlaying());
    clock.Step(effect, 1);
    EXPECT_FALSE(effect.GetPartCtrl()->IsPlaying()) << "the numbers are gone after one length";
}

TEST(CVLEffectCtrl, RatesAndCopiesKeepWhatTheEffectWasGiven)
{
    CVLEffectCtrl effect;
    // A null part is accepted and leaves the effect with a part that has no file name but can
    // still be set up.
    effect.CopyPartCtrl(nullptr);
    EXPECT_EQ(effect.GetPartCtrl()->GetFileName(), "");
    effect.setScale(2.0f, 3.0f, 4.0f);
    effect.setUseZBuff(false);
    const CVLPartCtrl spark = Spark();
    // Scale and depth setting were given before this copy; they must stay with the effect while
    // the file name comes from the spark.
    effect.CopyPartCtrl(&spark);
    EXPECT_EQ(effect.GetPartCtrl()->GetFileName(), "spark.par");
    EXPECT_EQ(effect.GetPartCtrl()->GetScale(), D3DXVECTOR3(2.0f, 3.0f, 4.0f));
    EXPECT_FALSE(effect.GetPartCtrl()->IsUseZBuff());
    const SkillCtrl unset;
    effect.SetSkillCtrl(&unset);
    // Neither a SkillCtrl with its default rate nor a null one may change the rate of 1.
    effect.SetSkillCtrl(nullptr);
    EXPECT_FLOAT_EQ(effect.GetPartCtrl()->GetPlayRate(), 1.0f) << "-1 leaves the rate unset";
    effect.GetPartCtrl()->SetPlayRate(0.0f);
    EXPECT_FLOAT_EQ(effect.GetPartCtrl()->GetPlayRate(), 1.0f);
    const D3DXVECTOR3 dir(1.0f, 0.0f, 0.0f);
    effect.setDir(&dir);
    effect.setYaw(0.5f);
    EXPECT_EQ(effect.GetDir(), dir);
    EXPECT_FLOAT_EQ(effect.GetYaw(), 0.5f);
}

TEST(CVLEffectCtrl, FollowsAnItemsDummiesAndDrawsStripsBehindItsModel)
{
    RegisterModelText("blade.lgo",
                      "lgo 1\nshape box\nsize 0.1 0.1 1\ndummy 1 0 0 0.2\ndummy 2 0 0 1.0\nend\n");
    VLSceneItem blade;
    ASSERT_EQ(blade.Load("blade.lgo", 0), 0);
    blade.GetMatrixCtrl()->SetPos(D3DXVECTOR3(10.0f, 20.0f, 1.0f));
    CVLResManger res;
    CVLEffectCtrl glow;
    const CVLPartCtrl plain = Spark();
    glow.CopyPartCtrl(&plain);
    glow.BindingRes(&res);
    glow.GetPartCtrl()->SetItemDummy(&blade, 1, 2);
    FrameClock clock(res);
    // Dummies 1 and 2 stand 0.2 and 1.0 above the blade's origin, so their middle is at 0.6; with
    // the blade at height 1 the glow belongs at 1.6.
    clock.Step(glow, 1);
    EXPECT_EQ(glow.GetPartCtrl()->GetPos(), D3DXVECTOR3(10.0f, 20.0f, 1.6f)) << "between the two dummies";

    CVLEffectCtrl trail;
    const CVLPartCtrl striped = Spark(2);
    trail.CopyPartCtrl(&striped);
    trail.BindingRes(&res);
    ASSERT_EQ(trail.GetPartCtrl()->GetStripNum(), 2);
    trail.GetPartCtrl()->SetStripItem(&blade, false);
    // Two strips join three points, so of the four places visited the first, x = 10, drops out and
    // 11 is the oldest kept.
    for (float x : {10.0f, 11.0f, 12.0f, 13.0f}) {
        blade.GetMatrixCtrl()->SetPos(D3DXVECTOR3(x, 20.0f, 1.0f));
        clock.Step(trail, 1);
    }
    const std::vector<D3DXVECTOR3> expected{{11, 20, 1}, {12, 20, 1}, {13, 20, 1}};
    EXPECT_EQ(trail.GetPartCtrl()->GetStripPoints(), expected) << "the last strips + 1 places";
    EXPECT_EQ(trail.GetPartCtrl()->GetPos(), D3DXVECTOR3(13.0f, 20.0f, 1.0f));
    trail.Reset();
    EXPECT_TRUE(trail.GetPartCtrl()->GetStripPoints().empty());
    // The registered model text is not owned by this test's objects, so it is cleared to keep it
    // from later tests.
    ClearModelTexts();
}

// Looks at (0, 0, 1), the place where the test puts its sprite, so that the sprite falls inside
// the picture. The frame is begun last, once the view is chosen.
class EffectDrawing : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        g_Render.LookAt(D3DXVECTOR3(0.0f, -10.0f, 5.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), 1);
        g_Render.SetCurrentView(1, 0);
        g_Render.BeginFrame();
    }
};

TEST_F(EffectDrawing, APlayingSpriteIsDrawnAndRecordedWithPositionAlphaScaleAndTexts)
{
    CVLEffectCtrl effect;
    const CVLPartCtrl spark = Spark();
    effect.CopyPartCtrl(&spark);
    const D3DXVECTOR3 at(0.0f, 0.0f, 1.0f);
    effect.GetPartCtrl()->MoveTo(&at, nullptr);
    effect.Render();
    EXPECT_TRUE(CallsOf(VLDrawKind::EffectSprite).empty()) << "nothing before Play";

    effect.setScale(2.0f, 2.0f, 1.0f);
    effect.GetPartCtrl()->SetAlpha(0.5f);
    const char* texts[] = {"30", "miss"};
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    effect.GetPartCtrl()->setFontEffectCom(texts, 2, nullptr, &up, 7, D3DXCOLOR(0xffffffff), true, false);
    effect.GetPartCtrl()->Play(CVLPartCtrl::kPlayOnce);
    effect.Render();
    const std::vector<VLDrawCall> sprites = CallsOf(VLDrawKind::EffectSprite);
    ASSERT_EQ(sprites.size(), 1u);
    const VLDrawCall& sprite = sprites[0];
    EXPECT_EQ(sprite.world.file, "spark.par");
    EXPECT_EQ(sprite.world.magicId, -1);
    EXPECT_FLOAT_EQ(sprite.world.from[2], 1.0f);
    EXPECT_FLOAT_EQ(sprite.world.opacity, 0.5f);
    EXPECT_FLOAT_EQ(sprite.world.scale[0], 2.0f);
    // Half of 255 is 127.5, which rounds up to 128, or 0x80; the white texts below carry the same
    // top byte.
    EXPECT_EQ(sprite.colour >> 24, 128u);
    // The recorded box is held against the real pixels: its middle must be painted, and a point
    // two pixels right of its edge must not. The mask leaves the alpha byte out of the comparison.
    const int cx = (sprite.x1 + sprite.x2) / 2, cy = (sprite.y1 + sprite.y2) / 2;
    EXPECT_NE(ScreenPixel(cx, cy), kBackground & 0xffffff) << "the sprite shows in its box";
    EXPECT_EQ(ScreenPixel(sprite.x2 + 2, cy), kBackground & 0xffffff) << "and not beside it";

    const std::vector<VLDrawCall> floating = CallsOf(VLDrawKind::FloatText);
    ASSERT_EQ(floating.size(), 2u);
    EXPECT_EQ(floating[0].text, "30");
    EXPECT_EQ(floating[1].text, "miss");
    EXPECT_EQ(floating[0].world.textKind, 7);
    EXPECT_EQ(floating[0].world.textStyle, 1);
    EXPECT_FLOAT_EQ(floating[0].world.to[2], 1.0f);
    EXPECT_EQ(floating[0].colour, 0x80ffffffu) << "the text fades with the sprite";

    g_Render.BeginFrame();
    effect.GetPartCtrl()->setFontEffect("20", nullptr);
    effect.GetPartCtrl()->SetAlpha(0.0f);
    effect.Render();
    EXPECT_TRUE(CallsOf(VLDrawKind::FloatText).empty()) << "no font: no text";
    const std::vector<VLDrawCall> clear = CallsOf(VLDrawKind::EffectSprite);
    ASSERT_EQ(clear.size(), 1u) << "a clear sprite is still recorded";
    EXPECT_EQ(ScreenPixel((clear[0].x1 + clear[0].x2) / 2, (clear[0].y1 + clear[0].y2) / 2), kBackground & 0xffffff);
}
