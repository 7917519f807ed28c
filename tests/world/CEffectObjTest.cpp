/*
 * Creates effect nodes from small tables written for the test and follows them through emission,
 * flight, following a character and leaving use. An id selects the source: here 1000 and 1001 are
 * single magics, the ids from 2000 to 2005 are groups, and the others used are rows of the scene
 * effect table. Nodes come from the scene's pool through Free, or stand alone on the stack where a
 * test needs no pool. The usual order is CreateEffect, settings such as SetLoop or SetDelay,
 * Emission, SetValid and then one FrameMove per frame. The flight functions are also called
 * directly on a single control.
 */
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "engine/CVLResManger.h"
#include "tables/CEffParamSet.h"
#include "tables/CGroupParamSet.h"
#include "tables/CMagicSet.h"
#include "tables/CSkillRecord.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CServerHarm.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Scene effects of the test: a lasting one (50), a following one (405,
// follow index 2), plain ones (500, 3500), one-shots (805, 810), one
// with a dummy from its record (406, dummy 3, follow index 0) and one with
// a follow index outside the table (407).
constexpr char kSceneEffects[] =
    "50\tmist.par\tMist\tmist\t0\t0\t-1\t-1\t0\t1\t0\t0\n"
    "405\tfire.par\tFire\tfire\t1\t2\t-1\t-1\t0\t1\t0\t0.5\n"
    "406\tfire.par\tFire\tfire\t1\t0\t3\t-1\t0\t1\t0\t0.5\n"
    "407\tfire.par\tFire\tfire\t1\t5\t-1\t-1\t0\t1\t0\t0.5\n"
    "500\tsplash.par\tSplash\tsplash\t0\t0\t-1\t0\t120\t1\t0\t0\n"
    "805\tspark.par\tSpark\tspark\t0\t0\t-1\t-1\t0\t1\t0\t0\n"
    "810\tspark.par\tSpark\tspark\t0\t0\t-1\t-1\t0\t1\t0\t0\n"
    "3500\tsplash.par\tSplash\tsplash\t0\t0\t-1\t-1\t0\t1\t0\t0\n";

// Groups of the test beside the samples: fans of three and of one arrow
// and a stagger of four.
constexpr char kGroups[] = "0\tvolley\t0\t5\t0\n"
                           "3\tfan3\t0\t3\t0\n"
                           "4\tfan1\t0\t1\t0\n"
                           "5\tstagger4\t0\t4\t1\n";

// The sample harbour with two deckhands 10 m apart, eight effect nodes,
// the sample particle files, single effects and groups, and the scene
// effects above; the scene is the application's current one.
class EffectObjTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata" / "effect", "effect", fs::copy_options::recursive);
        WriteText("scripts/table/sceneffectinfo.txt", kSceneEffects);
        WriteText("scripts/table/MagicGroupInfo.txt", kGroups);
        // The resource manager is global, so effects left there by an earlier test are dropped
        // before the copied files and new tables are used.
        Vexlor::ResMgr.ClearEffects();
        m_pMagics = std::make_unique<CMagicSet>(0, 4000);
        m_pSingles = std::make_unique<CEffParamSet>(0, 100);
        m_pGroups = std::make_unique<CGroupParamSet>(0, 10);
        ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/sceneffectinfo", false));
        ASSERT_TRUE(m_pSingles->LoadRawDataInfo("scripts/table/MagicSingleinfo", false));
        ASSERT_TRUE(m_pGroups->LoadRawDataInfo("scripts/table/MagicGroupInfo", false));
        Frame();
        apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 0, 0, 8)));
        m_scene = CGameApp::GetCurScene();
        m_pFrom = m_scene->AddCharacter(1);
        m_pTo = m_scene->AddCharacter(1);
        ASSERT_TRUE(m_pFrom && m_pTo);
        m_pFrom->SetPos(500, 500);
        m_pTo->SetPos(1500, 500);
        Frame();
    }
    void TearDown() override
    {
        // The scene goes first, because its nodes were created from the tables that are released
        // after it.
        apptest::LeaveScene();
        m_pGroups.reset();
        m_pSingles.reset();
        m_pMagics.reset();
        Vexlor::ResMgr.ClearEffects();
        WorldSampleTest::TearDown();
    }

    // One frame of 100 ms for the resource manager's frame time.
    void Frame()
    {
        // Two clocks move together: the application's tick and the resource manager's frame time,
        // by which flights are scaled. Moving the tick alone leaves the frame time at its last
        // value, which the test of the arc relies on.
        CGameApp::SetCurTick(CGameApp::GetCurTick() + 100);
        Vexlor::ResMgr.FrameMove(CGameApp::GetCurTick());
    }
    CEffectObj* Free() { return m_scene->GetFreeEffect(); }

    TestGameClock m_Clock;
    std::unique_ptr<CMagicSet> m_pMagics;
    std::unique_ptr<CEffParamSet> m_pSingles;
    std::unique_ptr<CGroupParamSet> m_pGroups;
    CGameScene* m_scene = nullptr;
    CCharacter* m_pFrom = nullptr;
    CCharacter* m_pTo = nullptr;
};

TEST_F(EffectObjTest, CreateEffectFailsForIdZeroAndReusesTheControlOfTheSameId)
{
    CEffectObj effect;
    ASSERT_TRUE(effect.CreateEffect(1001));
    EXPECT_TRUE(effect.IsSingleMagic());
    // A failed call does not keep the earlier effect: the single magic of 1001 is gone and the tag
    // is back at -1.
    EXPECT_FALSE(effect.CreateEffect(0));
    EXPECT_FALSE(effect.IsSingleMagic());
    EXPECT_EQ(effect.GetTag(), -1);
    EXPECT_FALSE(effect.CreateEffect(999)) << "no record";
    EXPECT_FALSE(effect.CreateEffect(407)) << "follow index 5 is outside the table";
    EXPECT_EQ(effect.GetEffectCtrl(), nullptr) << "a failed new load leaves the node cleared";

    ASSERT_TRUE(effect.CreateEffect(406));
    const Vexlor::CVLEffectCtrl* control = effect.GetEffectCtrl();
    EXPECT_EQ(effect.GetTypeID(), CEffectObj::kTypeFollowCha);
    EXPECT_EQ(effect.GetDummy(), 3);
    EXPECT_EQ(effect.GetFollowProc(), &EffectFollowDummy);
    // Changes the node before the same id is created again. The control is kept, but the owner
    // goes back to -1, the world id to 0 and the dummy to the 3 of the record.
    effect.AttachCha(m_pFrom, CEffectObj::kAttachCha, -1);
    effect.SetOwnerID(2);
    ASSERT_TRUE(effect.CreateEffect(406));
    EXPECT_EQ(effect.GetEffectCtrl(), control) << "the same id reuses its control";
    EXPECT_EQ(effect.GetTypeID(), CEffectObj::kTypeFollowCha);
    EXPECT_EQ(effect.GetWorldID(), 0u);
    EXPECT_EQ(effect.GetDummy(), 3);
    EXPECT_EQ(effect.GetOwnerID(), -1);
    EXPECT_EQ(effect.GetFollowProc(), &EffectFollowDummy);

    const char* const texts[] = {"-12", "Miss"};
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    effect.SetFontEffectCom(texts, 2, &Vexlor::ResMgr, &up, 1, D3DXCOLOR(), false, false);
    EXPECT_EQ(effect.GetEffectCtrl()->GetPartCtrl()->GetFontTexts().size(), 2u);
}

TEST_F(EffectObjTest, OneShotEffectsPlayOnceUnlessTheyLoopAndTheirOwnIdsAlwaysLoop)
{
    const struct {
        int id;
        bool loop;
        bool loops;
    } kCases[] = {{810, false, true}, {805, false, false}, {805, true, true}, {500, false, true}};
    // Of these three ids SetLoop decides for 805 alone: 810 and 500 loop although it was given
    // false.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.loop ? " loop" : ""));
        CEffectObj effect;
        ASSERT_TRUE(effect.CreateEffect(c.id));
        effect.SetLoop(c.loop);
        effect.Emission(-1, nullptr, nullptr);
        EXPECT_TRUE(effect.IsEmitted());
        EXPECT_TRUE(effect.GetEffectCtrl()->GetPartCtrl()->IsPlaying());
        EXPECT_EQ(effect.GetEffectCtrl()->GetPartCtrl()->IsLoop(), c.loops);
    }
}

TEST_F(EffectObjTest, ADelayedEmissionIsStoredAndRunsWhenItsTimeHasPassed)
{
    CEffectObj* effect = Free();
    ASSERT_TRUE(effect->CreateEffect(500));
    // The delay is 250 ms against frames of 100: after 200 the emission still waits, after 300 it
    // runs with the stored points. A null end point is stored as -1 in each coordinate.
    effect->SetDelay(250);
    const D3DXVECTOR3 from(5.0f, 6.0f, 0.0f);
    effect->Emission(-1, &from, nullptr);
    EXPECT_EQ(effect->GetStoredTo(), D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(effect->GetStoredFrom(), from);
    EXPECT_FALSE(effect->IsEmitted());
    effect->SetValid(true);
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        effect->FrameMove(CGameApp::GetCurTick());
        EXPECT_TRUE(effect->IsDelayed());
    }
    Frame();
    effect->FrameMove(CGameApp::GetCurTick());
    EXPECT_FALSE(effect->IsDelayed());
    EXPECT_TRUE(effect->IsEmitted());
    EXPECT_EQ(effect->GetPos(), from);
}

TEST_F(EffectObjTest, NodesLeaveUseWhenUnemittedOrorphanedOrTooOld)
{
    CEffectObj* magic = Free();
    ASSERT_TRUE(magic->CreateEffect(1000));
    magic->SetValid(true);
    magic->FrameMove(CGameApp::GetCurTick());
    EXPECT_FALSE(magic->IsValid()) << "a magic never emitted";

    CEffectObj* follower = Free();
    CEffectObj* onDummy = Free();
    ASSERT_TRUE(follower->CreateEffect(405));
    ASSERT_TRUE(onDummy->CreateEffect(500));
    follower->AttachCha(m_pFrom, CEffectObj::kAttachCha, -1);
    onDummy->AttachCha(m_pFrom, CEffectObj::kAttachCha, 2);
    // The last argument of AttachCha makes the difference: -1 follows the character's position and
    // drops out with it, 2 follows a dummy and stays in use when the character is gone.
    for (CEffectObj* effect : {follower, onDummy}) {
        effect->Emission(-1, nullptr, nullptr);
        effect->SetValid(true);
    }
    m_pFrom->SetValid(false);
    follower->FrameMove(CGameApp::GetCurTick());
    onDummy->FrameMove(CGameApp::GetCurTick());
    EXPECT_FALSE(follower->IsValid()) << "position following";
    EXPECT_TRUE(onDummy->IsValid()) << "dummy following";

    const uint32_t created = CGameApp::GetCurTick();
    const struct {
        int id;
        bool loop;
        uint32_t age;
        bool out;
    } kCases[] = {{50, false, 700000, false}, {3500, false, 700000, false}, {500, true, 700000, false},
                  {500, false, 600000, false}, {500, false, 600001, true}};
    // The age limit is 600000 ms and must be passed, not met: 600000 stays, 600001 goes. It spares
    // the looping effect and the ids 50 and 3500. No frame runs in the loop, so the nodes are
    // created at the tick kept in created.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.age);
        CEffectObj effect;
        ASSERT_TRUE(effect.CreateEffect(c.id));
        effect.SetLoop(c.loop);
        effect.SetValid(true);
        effect.CheckTimeOut(created + c.age);
        EXPECT_EQ(effect.IsValid(), !c.out);
    }
}

TEST_F(EffectObjTest, AFollowingEffectStandsAtItsCharacterAndOnAShipAboveItsWholeMetres)
{
    CEffectObj* effect = Free();
    ASSERT_TRUE(effect->CreateEffect(405));
    effect->AttachCha(m_pFrom, CEffectObj::kAttachCha, -1);
    effect->Emission(-1, nullptr, nullptr);
    effect->SetValid(true);
    // The offset has no effect while the character is a body. On a ship the 250 cm enter as 2
    // whole metres, giving 2.01 where 2.5 m would give 2.51.
    effect->SetHeightOff(250);
    effect->FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(effect->GetPos(), m_pFrom->GetPos());
    m_pFrom->SetChaType(2);
    effect->FrameMove(CGameApp::GetCurTick());
    EXPECT_FLOAT_EQ(effect->GetPos().z, 2.01f);
    EXPECT_FLOAT_EQ(effect->GetPos().x, m_pFrom->GetPos().x);
}

TEST_F(EffectObjTest, TheEffectFileLineNamesTheTagAndThePoolId)
{
    CEffectObj effect;
    effect.SetID(12);
    ASSERT_TRUE(effect.CreateEffect(405));
    // The group ID joins tag and pool id: 405 x 1000 + 12 = 405012. The 19 characters between the
    // brackets are not compared; the check starts right after them.
    const std::string line = EffectLogLine(effect, true);
    ASSERT_GT(line.size(), 22u);
    EXPECT_EQ(line[0], '[');
    EXPECT_EQ(line[20], ']');
    EXPECT_EQ(line.substr(21), "\tCreate\tgroup ID:405012\tIDX:405\tID:12\tType:1\tCount:0\n");
    EXPECT_NE(EffectLogLine(effect, false).find("\tDestroy\t"), std::string::npos);
}

// One arrow (single effect 0) started from (1, 1, 5) toward the point on
// the node, at the speed.
std::unique_ptr<Vexlor::CMagicCtrl> Arrow(const D3DXVECTOR3& to, float speed)
{
    auto ctrl = std::make_unique<Vexlor::CMagicCtrl>();
    EXPECT_TRUE(ctrl->Create(0, &Vexlor::ResMgr));
    const D3DXVECTOR3 from(1.0f, 1.0f, 5.0f);
    ctrl->Emission(&from, &to);
    // The speed is set after Emission and also written straight into m_fVel, so the flight
    // functions work with the plain number: 12 means 1.2 m in a frame of 0.1 s.
    ctrl->SetVel(speed);
    ctrl->m_fVel = speed;
    return ctrl;
}

TEST_F(EffectObjTest, StraightAndTrackingFlightsEndOnOrNearTheirTarget)
{
    CEffectObj* node = Free();
    auto straight = Arrow(D3DXVECTOR3(2.0f, 1.0f, 5.0f), 12.0f);
    // Uses the frame time of 0.1 s left by the last Frame of SetUp. A step beyond the end puts the
    // magic on the end itself and stops it.
    MagicFlyStraight(straight.get(), node);
    EXPECT_TRUE(straight->IsStop()) << "1.2 m overshoots the metre";
    EXPECT_EQ(straight->m_vPos, D3DXVECTOR3(2.0f, 1.0f, 5.0f));

    auto track = Arrow(D3DXVECTOR3(11.0f, 1.0f, 5.0f), 30.0f);
    float lastX = 1.0f;
    for (int frame = 0; frame < 20 && !track->IsStop(); ++frame) {
        // Speed 30 would make 3 m a frame, but tracking caps the step at 1.5. The magic stops once
        // it is near, less than 1 m away here, and need not stand on the target.
        MagicFlyTrack(track.get(), node);
        EXPECT_LE(track->m_vPos.x - lastX, 1.5f + 1e-4f) << "at most 1.5 m a frame";
        lastX = track->m_vPos.x;
    }
    EXPECT_TRUE(track->IsStop());
    EXPECT_LT(std::fabs(track->m_vPos.x - 11.0f), 1.0f);

    auto high = Arrow(D3DXVECTOR3(1.9f, 1.9f, 10.0f), 1.0f);
    // The target is 0.9 m off in x and in y and 5 m up. Height does not count for nearness, so the
    // first call stops the magic, which stays low instead of jumping up to 10.
    MagicFlyTrack(high.get(), node);
    EXPECT_TRUE(high->IsStop()) << "5 m higher but near in x and y";
    EXPECT_LT(high->m_vPos.z, 6.0f);
}

TEST_F(EffectObjTest, ATrailGrowsOnlyOnceItsTimerExceedsItsStep)
{
    CEffectObj* node = Free();
    auto trail = Arrow(D3DXVECTOR3(50.0f, 1.0f, 5.0f), 1.0f);
    // Counts after each frame of 300 ms. The timer has no effect at 0.3 and 0.6, passes the step
    // at 0.9 and starts over, so the sixth frame adds the second piece.
    const int kCounts[] = {0, 0, 1, 1, 1, 2};
    for (int count : kCounts) {
        CGameApp::SetCurTick(CGameApp::GetCurTick() + 300);
        Vexlor::ResMgr.FrameMove(CGameApp::GetCurTick());
        MagicFlyTrail(trail.get(), node);
        EXPECT_EQ(trail->m_nTrailNum, count);
    }
}

TEST_F(EffectObjTest, OnlyASingleMagicsArcStopsAfterTenSeconds)
{
    CEffectObj single;
    CEffectObj group;
    ASSERT_TRUE(single.CreateEffect(1000));
    ASSERT_TRUE(group.CreateEffect(2000));
    // Moves the tick without the resource manager, so the frame time stays at 0.1 s. At speed 1
    // the arc is still far from its target 10 m away, and the stop can come from the node's age
    // alone.
    CGameApp::SetCurTick(CGameApp::GetCurTick() + 10001);
    for (CEffectObj* node : {&single, &group}) {
        auto arc = Arrow(D3DXVECTOR3(11.0f, 1.0f, 5.0f), 1.0f);
        MagicFlyArc(arc.get(), node);
        EXPECT_EQ(arc->IsStop(), node == &single);
    }
}

TEST_F(EffectObjTest, GroupsFanOutAtTheStartsHeightOrStartOneAfterTheOther)
{
    // The line from start to target runs along +x, so atan2 gives the fan offset itself: (i - 1) x
    // 0.375 for three arrows. The start is at height 2 and the target at 0, and the ends keep the
    // start's 2.
    const D3DXVECTOR3 from(1.0f, 1.0f, 2.0f);
    const D3DXVECTOR3 to(11.0f, 1.0f, 0.0f);
    const struct {
        int group;
        std::vector<float> angles;
    } kFans[] = {{2003, {-0.375f, 0.0f, 0.375f}}, {2004, {0.0f}}};
    for (const auto& fan : kFans) {
        SCOPED_TRACE(fan.group);
        CEffectObj node;
        ASSERT_TRUE(node.CreateEffect(fan.group));
        node.Emission(7, &from, &to);
        const std::vector<Vexlor::CMagicCtrl*> ctrls = node.GetMagicCtrls();
        ASSERT_EQ(ctrls.size(), fan.angles.size());
        for (size_t i = 0; i < ctrls.size(); ++i) {
            EXPECT_NEAR(std::atan2(ctrls[i]->m_vDir.y, ctrls[i]->m_vDir.x), fan.angles[i], 1e-4f);
            EXPECT_FLOAT_EQ(ctrls[i]->m_vEnd.z, 2.0f);
            EXPECT_NEAR(ctrls[i]->m_fDist, 10.0f, 1e-4f);
            EXPECT_EQ(ctrls[i]->m_nTargetID, 7);
        }
    }

    CEffectObj stagger;
    ASSERT_TRUE(stagger.CreateEffect(2005));
    stagger.Emission(-1, &from, &to);
    const std::vector<Vexlor::CMagicCtrl*> ctrls = stagger.GetMagicCtrls();
    ASSERT_EQ(ctrls.size(), 4u);
    // Frames of 0.1 s: control i starts i x 0.2 s after the emission.
    for (int frame = 1; frame <= 7; ++frame) {
        Frame();
        for (Vexlor::CMagicCtrl* ctrl : ctrls)
            ctrl->FrameMove(CGameApp::GetCurTick());
        // Control i is due at frame 2i, which is not tested itself; the frames before and after it
        // are. For control 3 those are 5 and 7, hence seven frames. Control 0 has no frame before.
        for (int i = 0; i < 4; ++i) {
            if (frame == 2 * i - 1) {
                EXPECT_TRUE(ctrls[i]->IsDail()) << "control " << i << " still waits";
            }
            if (frame == 2 * i + 1) {
                EXPECT_FALSE(ctrls[i]->IsDail()) << "control " << i << " has started";
            }
        }
    }
}

TEST_F(EffectObjTest, AMagicFliesFromOneCharacterToAnotherAndItsDelayedActionsRunOnce)
{
    // The hit refers to this record by pointer, so the record stands outside the loop and outlasts
    // both flights.
    CSkillRecord skill;
    skill.sHitMode = SkillHitInfo::kStyleFlight;
    skill.sHitEffect = 50;
    skill.chTargetType = 1;
    SkillHitInfo hit;
    hit.pSkill = &skill;
    hit.SetTarget(m_pTo);
    const struct {
        const char* what;
        int style;
    } kCases[] = {{"hit", CEffDelay::kStyleHarm}, {"effect at the point", CEffDelay::kStyleEffect}};
    // With its free-slot stack used up the scene hands out the first node
    // not in use.
    for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
        Free();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CEffectObj* magic = Free();
        ASSERT_NE(magic, nullptr);
        ASSERT_TRUE(magic->CreateEffect(1000));
        magic->SetVel(1200.0f);
        const D3DXVECTOR3 point(15.0f, 5.0f, 0.5f);
        // The action is stored with the magic before it flies and runs on arrival.
        if (c.style == CEffDelay::kStyleEffect)
            magic->GetEffDelay()->SetEffect(500, point);
        else
            magic->GetEffDelay()->SetServerHarm(hit, nullptr);
        magic->Emission(m_pTo->GetID(), &m_pFrom->GetPos(), &m_pTo->GetPos());
        magic->SetValid(true);
        // On arrival the node leaves use before its action runs, so the hit's effect can take the
        // same node and make it valid again. The loop then goes on to its bound of 50 frames,
        // which also gives a repeated action time to show.
        for (int frame = 0; frame < 50 && magic->IsValid(); ++frame) {
            Frame();
            magic->FrameMove(CGameApp::GetCurTick());
            magic->Render();
        }
        // The style goes back to none once the action has run, which keeps it from running twice.
        EXPECT_EQ(magic->GetEffDelay()->GetStyle(), CEffDelay::kStyleNone);
        if (c.style == CEffDelay::kStyleEffect) {
            // The node of the new effect is not known in advance, so the pool is searched for a
            // valid one with tag 500.
            CEffectObj* started = nullptr;
            for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
                if (m_scene->GetEffect(i)->IsValid() && m_scene->GetEffect(i)->GetTag() == 500)
                    started = m_scene->GetEffect(i);
            ASSERT_NE(started, nullptr);
            EXPECT_EQ(started->GetPos().x, point.x);
            started->SetValid(false);
        } else {
            EXPECT_EQ(CountEffects(m_pTo, 50), 1) << "the hit plays on the target";
            EXPECT_EQ(magic->GetTag(), 50) << "the magic left use on arrival and the hit took its node";
        }
    }
}

} // namespace
