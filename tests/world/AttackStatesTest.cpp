/*
 * Drives attacks by hand from the request through the approach and the pose to the hit. The
 * fixture gives the main character a state through Attack and the wolf one through WolfAttacks.
 * The tests then play the model and the server themselves: ActionBegin, ActionFrame and ActionEnd
 * stand for the pose's events, MoveEnd and ServerEnd for the server's messages. Time stands still
 * until a test moves the tick. Hit results pass from an attack's harm to the global synchro
 * manager, which applies them in its own FrameMove, so the tests that use it clear it.
 */
#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "platform/Random.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CEquipMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CServerHarm.h"
#include "world/CSynchroManage.h"
#include "world/MoveValues.h"
#include "world/ResultKinds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::SavedValue;

constexpr int kDeckhand = 1;
constexpr int kWolf = 103;
// The main character's attack interval in milliseconds. The tests expect it both as the time a
// pose is fitted into and as the wait before the skill may be used again.
constexpr int kFireSpeed = 500;

// The sample harbour with the main character (a deckhand) at (1000, 1000)
// and a wolf, both where the server has them; the sample skills, an
// application for the system lines and the camera, and the test's own
// request sender. The pacer runs at 30 frames a second and the tick is the
// test's.
class AttackStatesTest : public WorldSampleTest {
protected:
    // The order matters: the skill table must be loaded before GetSkillRecordInfo can hand out
    // skill 1, and both characters must be placed before Face works out a yaw from their
    // positions.
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        m_pSavedApp = g_pGameApp;
        g_pGameApp = &m_App;
        ClearChatLines();
        m_pSkills = std::make_unique<CSkillRecordSet>(0, 500, 128);
        ASSERT_TRUE(m_pSkills->LoadRawDataInfo("scripts/table/skillinfo", false));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 8, 0, 4, 16));
        m_pHero = m_scene->AddCharacter(kDeckhand);
        m_pWolf = m_scene->AddCharacter(kWolf);
        ASSERT_TRUE(m_pHero && m_pWolf);
        m_scene->SetMainCha(m_pHero->GetID());
        m_pHero->GetChaAttr().Set(SChaAttr::kAttackInterval, kFireSpeed);
        m_pWolf->SetCtrlType(CCharacter::kCtrlMonster);
        m_pWolf->SetWorldID(77);
        m_pWolf->SetServerHandle(78);
        Place(m_pHero, 1000, 1000);
        Place(m_pWolf, 1600, 1000);
        // A copy of the table's record, so a test may change its fields while the sample skill
        // itself stays as loaded for the tests that ask for it.
        m_Skill = *GetSkillRecordInfo(1);
        // With target type 1 a request names the target by its two ids, 77 and 78 for the wolf;
        // the ground point test sets type 2 and gets coordinates instead.
        m_Skill.chTargetType = 1;
        m_Skill.sHitMode = SkillHitInfo::kStyleNone;
        m_Skill.chPoseRandom = 0;
        m_Skill.sFlyEffect = 0;
        // The skill-use check asks whether the player learned the skill.
        g_stEquipMgr.AddLearnedSkill(&m_Skill);
        Face(m_pHero, m_pWolf);
        Face(m_pWolf, m_pHero);
    }
    // The scene goes before the skill table because attack states keep pointers to their skill
    // records, and some of those records live in the table.
    void TearDown() override
    {
        g_stEquipMgr.ClearLearnedSkills();
        m_scene.reset();
        m_pSkills.reset();
        // The trace test makes m_Skill the default skill. Without this line the static pointer
        // would outlive the fixture that holds the record.
        CCharacter::SetDefaultSkill(m_pSavedDefault);
        g_pGameApp = m_pSavedApp;
        WorldSampleTest::TearDown();
    }

    static std::vector<std::string> SysInfo() { return testsupport::ChatTexts(); }
    static void Place(CCharacter* cha, int x, int y)
    {
        // Both positions move together, so the character counts as standing still. A test that
        // wants a running target calls SetPos alone and leaves the server's position behind.
        cha->SetPos(x, y);
        cha->SetServerPos(x, y);
    }
    static void Tick(uint32_t ms) { CGameApp::SetCurTick(CGameApp::GetCurTick() + ms); }

    // The main character's attack, switched to as the world's click does.
    template <class State = CAttackState>
    State* Attack(CSkillRecord* skill, CCharacter* target)
    {
        auto state = std::make_unique<State>(m_pHero->GetActor());
        // Kept before the move, as the actor owns the state from SwitchState on. The pointer can
        // be used until the actor drops the state, so loops that step the actor compare it with
        // GetCurState before reading through it.
        State* attack = state.get();
        attack->SetNoCheck(true);
        attack->SetSkill(skill);
        attack->SetTarget(target);
        if (!m_pHero->GetActor()->SwitchState(std::move(state)))
            return nullptr;
        return attack;
    }
    // The attacker already faces its target, so the state attacks on its
    // next frame; the model is not stepped, the test hands out its events.
    static void TurnUntilAttacking(CActor* actor, const CWaitAttackState* state)
    {
        actor->FrameMove();
        // A fatal failure leaves just this helper, not the test that called it.
        ASSERT_EQ(state->GetPhase(), CWaitAttackState::kPhaseAttack);
    }
    // The main character's attack with the test's skill on the wolf a metre
    // ahead, already attacking; null when it is not.
    CAttackState* AttackWolfAtHand()
    {
        // 100 units from the main character, which is near enough to attack without a walk. From
        // the wolf's starting place at 1600 the same skill would begin with the approach.
        Place(m_pWolf, 1100, 1000);
        CAttackState* attack = Attack(&m_Skill, m_pWolf);
        if (!attack)
            return nullptr;
        m_pHero->GetActor()->FrameMove();
        return attack->GetPhase() == CWaitAttackState::kPhaseAttack ? attack : nullptr;
    }
    // The wolf's attack on the main character with the test's skill, as the
    // server reports it, already attacking.
    CWaitAttackState* WolfAttacks()
    {
        // Goes in through AddState, not SwitchState, and without the SetNoCheck that Attack uses.
        // One actor frame then takes the state to its attack phase, as the wolf already faces its
        // target.
        auto owned = std::make_unique<CWaitAttackState>(m_pWolf->GetActor());
        CWaitAttackState* state = owned.get();
        state->SetSkill(&m_Skill);
        state->SetTarget(m_pHero);
        m_pWolf->GetActor()->AddState(std::move(owned));
        m_pWolf->GetActor()->FrameMove();
        // Compared by address before the phase is read, since a state that is no longer current
        // may already be gone.
        if (m_pWolf->GetActor()->GetCurState() != state)
            return nullptr;
        return state->GetPhase() == CWaitAttackState::kPhaseAttack ? state : nullptr;
    }
    static void Face(CCharacter* attacker, const CCharacter* target)
    {
        attacker->SetYaw(attacker->AngleTo(target->GetCurX(), target->GetCurY()));
    }
    // A running total, so a test notes it beforehand and looks at the difference.
    int Requests() const { return m_Requests.Get().nBeginCount; }

    TestGameClock m_Clock;
    SavedValue<int> m_SavedPing{g_nLastPing};
    SavedValue<float> m_SavedRate{g_fMoveRate};
    SavedValue<MoveTiming> m_SavedTiming{g_MoveTiming};
    // Read while the fixture is constructed, hence before SetUp or a test body can change the
    // default.
    CSkillRecord* m_pSavedDefault = CCharacter::GetDefaultSkill();
    CGameApp m_App;
    CGameApp* m_pSavedApp = nullptr;
    std::unique_ptr<CSkillRecordSet> m_pSkills;
    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    // Declared after m_scene and so destroyed before it. The explicit reset of the scene in
    // TearDown is what ends the states while this record still exists.
    CSkillRecord m_Skill;
    RequestRecorder m_Requests;
};

// The server refuses a skill for want of SP that the client still counted:
// with the SP it sent ahead of its refusal, the skill checker's line tells
// the player why; a refusal for another reason, with the SP there, says
// nothing of it.
TEST_F(AttackStatesTest, ASkillRefusedByTheServerForWantOfSPGetsTheCheckersLine)
{
    // A guard object, because a failed ASSERT returns from the test early and the global boat
    // manager would keep a pointer to a character of a scene that is gone.
    struct HumanReset {
        ~HumanReset() { g_stBoatMgr.SetHuman(nullptr); }
    } humanReset;
    g_stBoatMgr.SetHuman(m_pHero);
    const int16_t cost = 30;
    // The SP cost is read from the skill bag as a 16-bit number at byte 4, so it is copied there
    // in the machine's own byte order.
    std::memcpy(m_Skill.GetSkillBagData() + 4, &cost, sizeof cost);
    const std::string line = FormatMessageText(Text(153), m_Skill.szName);
    // The cost is 30. With 80 SP the refusal must have another reason and no line is expected;
    // with 20 the line must appear exactly once.
    for (const int32_t sp : {80, 20}) {
        SCOPED_TRACE(sp);
        ClearChatLines();
        // The SP is full again when the attack starts and takes the tested value only after that,
        // which is how the server's update arrives just ahead of its refusal.
        m_pHero->GetChaAttr().Set(SChaAttr::kSP, 80);
        ASSERT_TRUE(AttackWolfAtHand());
        m_pHero->GetChaAttr().Set(SChaAttr::kSP, sp);
        m_pHero->GetActor()->FailedAction();
        const std::vector<std::string> lines = SysInfo();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), sp < cost ? 1 : 0);
        // FinishState marks the attack as done and the next frame removes it. The minute that
        // follows is far longer than the skill's wait, so the second round can start.
        m_pHero->GetActor()->FinishState();
        m_pHero->GetActor()->FrameMove();
        Tick(60000);
    }
}

TEST_F(AttackStatesTest, SpeedFactorsStretchEveryPoseToTheAverageLength)
{
    // The deckhand's poses 16, 7 and 1 span 10, 20 and 30 frames; pose 50
    // has no frames at all.
    m_Skill.sPose[0] = 16;
    m_Skill.sPose[1] = 7;
    m_Skill.sPose[2] = 1;
    m_Skill.sPose[3] = 50;
    m_Skill.nPoseNum = 4;
    // Lives on the stack and is never given to the actor, so nothing but the state's own choice of
    // poses and factors is tested.
    CWaitAttackState state(m_pHero->GetActor());
    state.SetSkill(&m_Skill);
    state.RefreshSpeedFactors();
    // The average is (10 + 20 + 30) / 3 = 20 frames, which gives 20/10 = 2, 20/20 = 1 and 20/30 =
    // 0.6667. The empty pose keeps 1 and stays out of the average; counted in, it would pull it
    // down to 15.
    const float kFactors[] = {2.0f, 1.0f, 0.6667f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(state.GetSpeedFactor(i), kFactors[i], 0.001f) << "pose " << i;
    // Five rounds over four poses, so the last one shows the wrap back to pose 0.
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(state.NextPose(), m_Skill.sPose[round % 4]);
        EXPECT_NEAR(state.GetCurSpeedFactor(), kFactors[round % 4], 0.001f);
    }

    m_Skill.chPoseRandom = 1;
    // The two draws are taken first and the seed is set again, so NextPose sees the same numbers.
    // They are separate statements because C++ does not fix the order of two calls inside one
    // expression.
    platform::SRand(99);
    const int first = platform::Rand();
    const int second = platform::Rand();
    platform::SRand(99);
    EXPECT_EQ(state.NextPose(), m_Skill.sPose[(first * 32767 + second) % 4]);
    // The last round in turn left the factor at 2, so a 1 here shows that a random pose resets it
    // instead of keeping the old value or taking one from the table.
    EXPECT_EQ(state.GetCurSpeedFactor(), 1.0f);
}

TEST_F(AttackStatesTest, KeyFramesFireTheStartEffectsTheReelAndTheHitAtThePoseEnd)
{
    // The wolf's attack as the server reports it: both key frames count as
    // key 0, the hit waits for the pose's end.
    m_Skill.sID = 83;
    m_Skill.sKeyFrame = 0;
    m_Skill.sCasterEffect[0] = 2;
    m_Skill.sCasterEffect[1] = 3;
    m_Skill.sCasterEffect[2] = 0;
    m_Skill.sHitMode = SkillHitInfo::kStyleKeyFrame;
    m_Skill.chHitKeyFrame = SkillHitInfo::kKeyPoseEnd;
    m_Skill.sHitEffect = 1;
    // Control type 6 makes the main character reel when it is struck, which shows as pose 7.
    m_pHero->SetCtrlType(6);
    // Gives the target an effect of its own to play when it is hit. It is counted at the pose's
    // end together with the skill's hit effect.
    m_pHero->AddStateHitEffect(3, -1);
    // The camera freezes the view it can invert.
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    D3DXMATRIX savedView;
    device->GetTransform(D3DTS_VIEW, &savedView);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    CWaitAttackState* state = WolfAttacks();
    ASSERT_NE(state, nullptr);
    const int pose = state->GetCurPose();

    CActor* actor = m_pWolf->GetActor();
    // The begin event must start nothing, because the skill's start key is 0. Were it taken for
    // that key, the counts after the loop would come to 3 instead of 2.
    actor->ActionBegin(pose);
    EXPECT_EQ(CountEffects(m_pWolf), 0) << "the start key is 0, not the pose's begin";
    EXPECT_FALSE(m_App.GetMainCam()->IsShaking());
    for (int key : {0, 1}) {
        actor->ActionFrame(pose, key);
        EXPECT_EQ(m_pHero->GetCurPose(), 7) << "a target of control type 6 reels at key " << key;
        // Puts the target back into pose 1, so that pose 7 at key 1 is a fresh reel and not the
        // one left from key 0.
        m_pHero->PlayPose(1, 1, -1, 30, false);
    }
    EXPECT_EQ(CountEffects(m_pWolf, 2), 2);
    EXPECT_EQ(CountEffects(m_pWolf, 3), 2);
    EXPECT_TRUE(m_App.GetMainCam()->IsShaking()) << "skill 83 freezes the view";
    // Both keys have fired by now and the hit has still not landed, as its key is the pose's end.
    EXPECT_EQ(CountEffects(m_pHero, 1), 0);

    actor->ActionEnd(pose);
    EXPECT_EQ(CountEffects(m_pHero, 1), 1);
    EXPECT_EQ(CountEffects(m_pHero, 3), 1) << "the hit plays the hero's state hit effect";
    // The view matrix belongs to the shared render device, so it is put back for the tests that
    // follow, after the camera has let go of the view.
    m_App.GetMainCam()->FreezeView(false);
    device->SetTransform(D3DTS_VIEW, &savedView);
}

TEST_F(AttackStatesTest, AnAttackEndsAtThePoseEndAfterTheServersEndAndAContinuousOneLoopsUntilThen)
{
    const struct {
        const char* what;
        int8_t continuous;
        bool serverEndFirst;
        // Counts pose ends until the state is finished. After the server's end one is enough;
        // offline the first is used up as the server's end and the second finishes the attack.
        int endsAfterPoseEnds;
    } kCases[] = {
        {"one-shot, server end first", 0, true, 1},
        // Offline the first pose end stands for the server's end.
        {"one-shot, offline", 0, false, 2},
        {"continuous, server end first", 1, true, 1},
        {"continuous, offline", 1, false, 2},
    };
    // Two different poses, so that a continuous attack moving on can be told from one that repeats
    // itself.
    m_Skill.sPose[0] = 7;
    m_Skill.sPose[1] = 8;
    m_Skill.nPoseNum = 2;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_Skill.chCol68 = c.continuous;
        Place(m_pWolf, 1100, 1000);
        CWaitAttackState* state = WolfAttacks();
        ASSERT_NE(state, nullptr);
        if (c.serverEndFirst)
            state->ServerEnd(0);
        for (int end = 1; end <= c.endsAfterPoseEnds; ++end) {
            // Read again on each turn, because a continuous attack has changed its pose at the end
            // before.
            const int pose = state->GetCurPose();
            EXPECT_FALSE(state->IsFinish()) << "pose end " << end;
            m_pWolf->GetActor()->ActionEnd(pose);
            if (end < c.endsAfterPoseEnds && c.continuous) {
                EXPECT_NE(state->GetCurPose(), pose) << "the next pose plays";
            }
        }
        EXPECT_TRUE(state->IsFinish());
        EXPECT_FALSE(state->GetHarm()->GetIsOuter());
        // Being finished does not remove a state; the actor drops it in its next frame, which also
        // clears the way for the next case.
        m_pWolf->GetActor()->FrameMove();
        EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), nullptr);
    }
}

TEST_F(AttackStatesTest, TheApproachWalksTowardTheTargetAndTheServersMoveEndDecides)
{
    const struct {
        const char* what;
        int flags;
        bool attacks;
    } kCases[] = {{"in reach", CAttackState::kMoveEndInReach, true}, {"stopped", 0, false}, {"blocked", 4, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Place(m_pHero, 1000, 1000);
        // The case in reach sets the next use time, which would make the following case start in
        // its cool-down.
        m_Skill.dwNextUseTime = 0;
        const int before = Requests();
        CAttackState* attack = Attack(&m_Skill, m_pWolf);
        ASSERT_NE(attack, nullptr);
        ASSERT_EQ(Requests(), before + 1);
        const stNetSkillInfo& sent = m_Requests.Get().stSkill;
        EXPECT_EQ(m_Requests.Get().nKind, kActionSkill);
        EXPECT_EQ(sent.chApproach, stNetSkillInfo::kApproachByPath);
        EXPECT_EQ(sent.byFightID, 0);
        EXPECT_EQ(sent.lSkillID, 1);
        EXPECT_EQ(sent.lTargetA, 77u);
        EXPECT_EQ(sent.lTargetB, 78u);
        ASSERT_EQ(sent.stPath.nCount, 2) << "the walked path";
        // The path's ends lie 25 units past the characters' own x: the walk from 1000 to 1600 is
        // sent as 1025 to 1625.
        EXPECT_EQ(sent.stPath.points[1].x, 1625);
        EXPECT_EQ(attack->GetPhase(), CWaitAttackState::kPhaseApproach);
        EXPECT_EQ(m_pHero->GetCurPose(), 6) << "the fight form of the walking pose";

        // Separates the move end from the start, so the check below can tell which of them the
        // cool-down counts from: the move end, 600 ms after the start and not 500.
        Tick(100);
        attack->MoveEnd(1400, 1000, c.flags);
        if (c.attacks) {
            EXPECT_EQ(m_Skill.dwNextUseTime, CGameApp::GetCurTick() + kFireSpeed);
        }
        CActor* actor = m_pHero->GetActor();
        // At most 300 frames, close to ten seconds of game time. The current state is compared
        // first, so the attack is not asked for its phase once the actor has dropped it.
        for (int frame = 0; frame < 300 && actor->GetCurState() == attack &&
                            attack->GetPhase() != CWaitAttackState::kPhaseAttack;
             ++frame) {
            Tick(33);
            m_pHero->FrameMove(CGameApp::GetCurTick());
        }
        if (c.attacks) {
            ASSERT_EQ(actor->GetCurState(), attack);
            EXPECT_EQ(attack->GetPhase(), CWaitAttackState::kPhaseAttack);
            EXPECT_EQ(m_pHero->GetCurPose(), attack->GetCurPose());
        } else {
            EXPECT_EQ(actor->GetCurState(), nullptr) << "ended without attacking";
            EXPECT_NE(m_pHero->GetCurPose(), 7);
        }
        // Clears the attack that is still running in the first case, so that the next one starts
        // with an idle actor.
        actor->Reset();
    }
}

TEST_F(AttackStatesTest, AGroundPointSkillAimsAtMostAMetreAheadOfARunningTarget)
{
    m_Skill.chTargetType = 2;
    Place(m_pWolf, 1600, 1000);
    // Moves only the shown position, so the wolf is seen at y 1400 while the server has it at
    // 1000. The aim goes from the shown place toward the server's, but by no more than 100 of
    // those 400 units: 1400 - 100 = 1300.
    m_pWolf->SetPos(1600, 1400);
    CAttackState* attack = Attack(&m_Skill, m_pWolf);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetTargetX(), 1600);
    EXPECT_EQ(attack->GetTargetY(), 1300);
    // For a ground point the two target fields carry x and y instead of the world id and the
    // handle.
    EXPECT_EQ(m_Requests.Get().stSkill.lTargetA, 1600u);
    EXPECT_EQ(m_Requests.Get().stSkill.lTargetB, 1300u);
    EXPECT_EQ(attack->GetHitInfo().nTargetY, 1300);
}

TEST_F(AttackStatesTest, StartRefusalsAndTheBoothSkill)
{
    CSkillRecord booth = m_Skill;
    booth.sID = CAttackState::kBoothSkill;
    booth.chJobLevel[0][0] = CSkillRecord::kAnyJob;
    // The booth skill is open to any job up to level 3, so the bag's level 2 passes and 4 is
    // refused.
    booth.chJobLevel[0][1] = 3;
    CSkillRecord cooling = m_Skill;
    // The tick does not move in this test, so the 1000 ms wait lasts through all the cases.
    cooling.SetNextUseTime(CGameApp::GetCurTick(), 1000);
    // The booth manager stays in the walkers' list; its setup is put back.
    struct BoothSetupBack {
        // Read when the guard is constructed, before the loop changes the setup. The row count is
        // worked back from the number of cells.
        int rows = g_stBoothMgr.GetCellCount() / GUI::CBoothMgr::kColumns;
        ~BoothSetupBack() { g_stBoothMgr.SetupBooth(rows); }
    } boothBack;
    const struct {
        const char* what;
        CSkillRecord* skill;
        int bagLevel;
        bool canMove;
        bool started;
        int boothRows;
    } kCases[] = {
        {"no skill", nullptr, 1, true, false, 0},
        {"cooling down", &cooling, 1, true, false, 0},
        {"out of reach and cannot walk", &m_Skill, 1, false, false, 0},
        {"booth", &booth, 2, true, true, 2},
        {"booth above the job's level", &booth, 4, true, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the cells counted below come from this case alone.
        g_stBoothMgr.SetupBooth(0);
        // The second byte of the skill bag is the skill's level. It is also the number of rows the
        // booth opens with: level 2 gives two rows.
        booth.SkillBag[1] = static_cast<uint8_t>(c.bagLevel);
        // Set or reset in each round, or the permission taken away in one case would still be
        // missing in the next.
        if (c.canMove)
            m_pHero->GetPermission().Set(CCharacter::kPermitMove);
        else
            m_pHero->GetPermission().Reset(CCharacter::kPermitMove);
        const int before = Requests();
        // Added by hand instead of through Attack, which returns null when the switch is refused.
        // Here a refused state must stay readable until the FrameMove at the end of the round
        // removes it.
        auto owned = std::make_unique<CAttackState>(m_pHero->GetActor());
        CAttackState* attack = owned.get();
        attack->SetNoCheck(true);
        attack->SetSkill(c.skill);
        attack->SetTarget(m_pWolf);
        ASSERT_TRUE(m_pHero->GetActor()->AddState(std::move(owned)));
        EXPECT_EQ(attack->IsFinish(), true) << "every case ends at once";
        // A refused start and an opened booth both finish at once; this flag is what tells them
        // apart.
        EXPECT_EQ(attack->GetIsOver(), !c.started);
        EXPECT_EQ(Requests(), before) << "nothing is sent";
        EXPECT_EQ(g_stBoothMgr.GetCellCount(), c.boothRows * GUI::CBoothMgr::kColumns);
        m_pHero->GetActor()->FrameMove();
    }
}

TEST_F(AttackStatesTest, ACancelAfterAKeyFrameAndTheServersEndSpeedsThePoseUpAtTheNextAllowedTick)
{
    m_Skill.chCol68 = 1;
    m_Skill.sPose[0] = 7;
    m_Skill.nPoseNum = 1;
    for (bool keyFrame : {true, false}) {
        SCOPED_TRACE(keyFrame ? "after a key frame" : "before any key frame");
        Place(m_pWolf, 1100, 1000);
        CAttackState* attack = Attack(&m_Skill, m_pWolf);
        ASSERT_NE(attack, nullptr);
        CActor* actor = m_pHero->GetActor();
        TurnUntilAttacking(actor, attack);
        if (keyFrame)
            actor->ActionFrame(attack->GetCurPose(), 0);
        // The cancel does not end the state by itself. The attack stays current until its pose
        // ends, and what changes is at most the pose's speed.
        actor->CancelState();
        attack->ServerEnd(0);
        const float velocity = m_pHero->GetPoseVelocity();
        actor->FrameMove();
        EXPECT_FLOAT_EQ(m_pHero->GetPoseVelocity(), velocity) << "waits for the next allowed tick";
        // One attack interval reaches the next allowed tick. It also lets the second round start,
        // as the skill's cool-down has the same length.
        Tick(kFireSpeed);
        actor->FrameMove();
        // After a key frame the rest of the pose runs a hundred times faster. Without one the
        // cancelled pose keeps its pace, so its key frame can still come.
        EXPECT_FLOAT_EQ(m_pHero->GetPoseVelocity(), keyFrame ? velocity * 100.0f : velocity);
        EXPECT_EQ(actor->GetCurState(), attack) << "the pose ends first";
        actor->ActionEnd(attack->GetCurPose());
        actor->FrameMove();
        EXPECT_EQ(actor->GetCurState(), nullptr);
    }
}

TEST_F(AttackStatesTest, ATraceAttackQueuesItselfAgainWhileItsTargetCanBeFought)
{
    // Copied with the same sID, so the case of the other skill differs from the default by its
    // record and not by its id.
    CSkillRecord other = m_Skill;
    CCharacter::SetDefaultSkill(&m_Skill);
    m_Skill.chCol68 = 1;
    m_Skill.sPose[0] = 7;
    m_Skill.nPoseNum = 1;
    other.chCol68 = 1;
    const struct {
        const char* what;
        CSkillRecord* skill;
        int serverFlags;
        bool targetDies;
        bool followed;
    } kCases[] = {
        {"default skill", &m_Skill, 0, false, true},
        {"other skill", &other, 0, false, false},
        {"server stop flag", &m_Skill, 0x40, false, false},
        {"target dead", &m_Skill, 0, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Place(m_pWolf, 1100, 1000);
        auto* trace = Attack<CTraceAttackState>(c.skill, m_pWolf);
        ASSERT_NE(trace, nullptr);
        CActor* actor = m_pHero->GetActor();
        TurnUntilAttacking(actor, trace);
        // The server's end comes first, so the single pose end below finishes the attack. The
        // target dies only after that, when the attack is already on its way out.
        trace->ServerEnd(c.serverFlags);
        if (c.targetDies)
            m_pWolf->GetActor()->SetIsDie(true);
        actor->ActionEnd(trace->GetCurPose());
        actor->FrameMove();
        // The cast gives null both for an idle actor and for a state of another type, so one test
        // covers all the cases that must not go on.
        auto* next = dynamic_cast<CTraceAttackState*>(actor->GetCurState());
        EXPECT_EQ(next != nullptr, c.followed);
        if (next) {
            EXPECT_EQ(next->GetSkill(), &m_Skill);
            EXPECT_EQ(next->GetTarget(), m_pWolf);
            // Told that another state is coming, the follow-up gives up its trace.
            next->BeforeNewState();
            EXPECT_FALSE(next->IsKeepTrace());
        }
        // Ends whatever the case left running and brings the wolf back to life, since both would
        // carry over into the next case.
        actor->Reset();
        m_pWolf->GetActor()->SetIsDie(false);
    }
}

TEST_F(AttackStatesTest, TheHitSkipsACharacterWhoseNodeNowStandsForSomeoneElse)
{
    m_Skill.sHitEffect = 1;
    m_Skill.sHitMode = SkillHitInfo::kStyleFlight;
    SkillHitInfo hit;
    hit.pSkill = &m_Skill;
    // The target is set once, while the wolf's world id is still 77. The cases then change the
    // wolf behind the hit's back, and the hit has to notice that by itself.
    hit.SetTarget(m_pWolf);
    hit.SetAttacker(m_pHero);
    const struct {
        const char* what;
        uint32_t worldId;
        bool valid;
        int hits;
    } kCases[] = {{"same", 77, true, 1}, {"reused", 91, true, 0}, {"out of use", 77, false, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Ends the effects of the case before, so the counts start from 0.
        EndEffects(m_scene.get());
        m_pWolf->SetWorldID(c.worldId);
        if (!c.valid)
            m_pWolf->SetValid(false);
        hit.ApplyAtKey(nullptr, 0);
        EXPECT_EQ(CountEffects(m_pWolf, 1), 0) << "a flight hit does not fire at a key";
        // A flight hit lands through this call. With id 91 the node stands for another character,
        // and an invalid node for none, so neither plays the effect.
        hit.ApplyIfFlying(nullptr);
        EXPECT_EQ(CountEffects(m_pWolf, 1), c.hits);
        m_pWolf->SetValid(true);
    }
}

TEST_F(AttackStatesTest, TheHitPoseTestLimitsItsVelocityAndPlaysItsPosesInTurn)
{
    const int poses[] = {7, 8};
    const struct {
        float velocity;
        float played;
    } kCases[] = {{0.0f, 1.0f}, {5000.0f, 1000.0f}, {2.5f, 2.5f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.velocity);
        ClearChatLines();
        auto owned = std::make_unique<CHitAttackState>(m_pHero->GetActor());
        CHitAttackState* state = owned.get();
        // Poses and velocity are set before AddState, because the idle actor starts the state at
        // once: the first pose and its chat line are there without a frame.
        state->SetPoses(poses, 2);
        state->SetVelocity(c.velocity);
        ASSERT_TRUE(m_pHero->GetActor()->AddState(std::move(owned)));
        EXPECT_FLOAT_EQ(state->GetVelocity(), c.played);
        EXPECT_FLOAT_EQ(m_pHero->GetPoseVelocity(), c.played);
        ASSERT_FALSE(SysInfo().empty());
        EXPECT_EQ(SysInfo()[0], FormatMessageText(Text(403), 2, c.played) + " 7 8");
        // The end of pose 7 leads to pose 8. The end of the last pose finishes the state, and its
        // closing line is the last one shown.
        m_pHero->GetActor()->ActionEnd(7);
        EXPECT_EQ(m_pHero->GetCurPose(), 8);
        m_pHero->GetActor()->ActionEnd(8);
        m_pHero->GetActor()->FrameMove();
        EXPECT_EQ(m_pHero->GetActor()->GetCurState(), nullptr);
        EXPECT_EQ(SysInfo().back(), Text(402));
    }
}

TEST_F(AttackStatesTest, TheAllPoseTestHandsEveryCharacterTypeOnAndEnds)
{
    auto owned = std::make_unique<CAllPoseState>(m_pHero->GetActor());
    owned->SetVelocity(0.0f);
    ASSERT_TRUE(m_pHero->GetActor()->AddState(std::move(owned)));
    CCharacter* cha = m_pHero;
    std::vector<int> types;
    // The bound of 20 keeps a chain that never ends from hanging the test; the check of the last
    // type then fails if the chain was cut short.
    for (int handOvers = 0; handOvers < 20; ++handOvers) {
        auto* state = dynamic_cast<CAllPoseState*>(cha->GetActor()->GetCurState());
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->GetVelocity(), 1.0f) << "a velocity of 0 plays at 1.0";
        types.push_back(state->GetChaID());
        for (int pose = 1; pose <= CAllPoseState::kLastPose; ++pose) {
            EXPECT_EQ(state->GetPose(), pose);
            cha->GetActor()->ActionEnd(cha->GetCurPose());
        }
        cha->GetActor()->FrameMove();
        // After its last pose a character either has a successor in the scene or has no state
        // left, which means there was no further type to show.
        if (cha->GetActor()->GetCurState() == nullptr)
            break;
        CCharacter* next = nullptr;
        // The successor is not handed to the test, so it is looked for: a valid character with a
        // running state that is neither the present one nor the wolf.
        for (int i = 0; i < m_scene->GetChaCnt(); ++i) {
            CCharacter* candidate = m_scene->GetCha(i);
            if (candidate->IsValid() && candidate != cha && candidate != m_pWolf &&
                candidate->GetActor()->GetCurState())
                next = candidate;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetCurX(), cha->GetCurX());
        // The successor needs a frame of its own before the old character goes. From the first
        // hand-over on m_pHero is therefore out of use, and the loop goes on with cha.
        next->GetActor()->FrameMove();
        EXPECT_FALSE(cha->IsValid()) << "the old character leaves once its successor runs";
        cha = next;
    }
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], kDeckhand);
    EXPECT_EQ(types[1], 2) << "the sample's next playable type";
    EXPECT_EQ(types.back(), m_pChaSet->GetLastID());
}

// The server's result of a hit, as the network handler offers it to the
// attacker's harm: a result the harm does not take runs at once.
CAttackEffect* OfferHit(CServerHarm* harm, CSkillRecord* skill, CCharacter* target, CCharacter* attacker, int32_t hp)
{
    // Not deleted here: the result is either taken by the harm, which then shows as its holder, or
    // made ready for the synchro manager to run. It is filled in completely before it is offered.
    auto* hit = new CAttackEffect;
    hit->SetSkill(skill);
    hit->SetTarget(target);
    hit->SetAttacker(attacker);
    // The value is the HP the target is left with, not the damage: 70 takes a target from 100 to
    // 70.
    const stNetAttrItem item{SChaAttr::kHP, 0, hp};
    hit->GetAttrList().Assign(&item, 1);
    if (!harm->AddHarm(hit, skill))
        hit->SetReady();
    return hit;
}

TEST_F(AttackStatesTest, AHeldHitAppliesInTheFrameItsImpactKeyFiresWhileOtherResultsGoTheirOwnWay)
{
    GetSynchroManage().Clear();
    m_Skill.sHitMode = SkillHitInfo::kStyleKeyFrame;
    m_Skill.chHitKeyFrame = 0;
    m_Skill.sPose[0] = 7;
    m_Skill.nPoseNum = 1;
    for (CCharacter* cha : {m_pHero, m_pWolf})
        cha->GetChaAttr().Set(SChaAttr::kHP, 100);
    CAttackState* attack = AttackWolfAtHand();
    ASSERT_NE(attack, nullptr);
    CActor* actor = m_pHero->GetActor();
    // The id is what FindHarm looks for, so it must be set before the harm can be found by it.
    attack->SetFightID(5);
    CServerHarm* harm = actor->FindHarm(5);
    ASSERT_EQ(harm, attack->GetHarm());
    CAttackEffect* hit = OfferHit(harm, &m_Skill, m_pWolf, m_pHero, 70);
    ASSERT_EQ(hit->GetHolder(), harm);

    // The wolf's own attack never lands: its result waits its full time.
    const uint32_t start = CGameApp::GetCurTick();
    CWaitAttackState* wolfAttack = WolfAttacks();
    ASSERT_NE(wolfAttack, nullptr);
    wolfAttack->SetFightID(6);
    ASSERT_EQ(OfferHit(wolfAttack->GetHarm(), &m_Skill, m_pHero, m_pWolf, 40)->GetHolder(), wolfAttack->GetHarm());
    // A ready result of a bystander passes at once.
    CCharacter* bystander = m_scene->AddCharacter(kDeckhand);
    ASSERT_NE(bystander, nullptr);
    // Belongs to no harm, so once activated it is applied in the manager's first frame. It shows
    // that a held result does not block the others.
    auto* sync = new CAttribSynchro;
    sync->SetCha(bystander);
    sync->SetType(1);
    const stNetAttrItem sp{SChaAttr::kSP, 0, 5};
    sync->GetAttrList().Assign(&sp, 1);
    sync->Activate();

    bool released = false;
    for (int frame = 0; frame < 60 && !released; ++frame) {
        SCOPED_TRACE(frame);
        Tick(33);
        // The character moves before the manager does. Its key frame empties the harm, and the
        // manager applies the result in the same frame; the other way round the HP would follow
        // one frame late.
        m_pHero->FrameMove(CGameApp::GetCurTick());
        released = harm->GetCount() == 0;
        GetSynchroManage().FrameMove(CGameApp::GetCurTick());
        EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), released ? 70 : 100);
        EXPECT_EQ(bystander->GetChaAttr().Get(SChaAttr::kSP), 5);
    }
    ASSERT_TRUE(released) << "the key frame of pose 7 fired";
    // Only the main character is stepped, so no key of the wolf's pose fires and its result is
    // still held.
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100);
    // Jumps to one millisecond before the longest wait, where the result must still be held. The
    // Tick(1) after it reaches the limit exactly and lets it through.
    CGameApp::SetCurTick(start + CStateSynchro::kMaxWaitMs - 1);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100);
    Tick(1);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 40);
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);
}

TEST_F(AttackStatesTest, FourHeldResultsShortenTheNextPoseOfAContinuousAttackToThreeQuarters)
{
    m_Skill.chCol68 = 1;
    m_Skill.sHitMode = SkillHitInfo::kStyleKeyFrame;
    // The same pose twice, so a change of speed can come only from the held results and not from
    // the length of the next pose.
    m_Skill.sPose[0] = 7;
    m_Skill.sPose[1] = 7;
    m_Skill.nPoseNum = 2;
    Place(m_pWolf, 1100, 1000);
    CAttackState* attack = Attack(&m_Skill, m_pWolf);
    ASSERT_NE(attack, nullptr);
    CActor* actor = m_pHero->GetActor();
    TurnUntilAttacking(actor, attack);
    // Read before any result is held, as the measure for the pose that follows.
    const float fullPose = m_pHero->GetPoseVelocity();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(OfferHit(attack->GetHarm(), &m_Skill, m_pWolf, m_pHero, 90 - i)->GetHolder(), attack->GetHarm());
    actor->ActionEnd(attack->GetCurPose());
    // Three quarters of 500 ms is 375 ms, so the pose plays 500/375, about 1.33 times, as fast.
    EXPECT_NEAR(m_pHero->GetPoseVelocity(), fullPose * kFireSpeed / (0.75f * kFireSpeed), 1e-4f);
    // The four results were never applied, and the manager is global: left there, they would
    // outlast the characters they refer to.
    GetSynchroManage().Clear();
}

TEST_F(AttackStatesTest, TheMainCharacterWalksTurnsAndStrikesAMonsterWithASampleSkill)
{
    // The table's own record and not m_Skill, so the sample's poses, hit mode and random choice
    // stay as loaded.
    CSkillRecord* slash = GetSkillRecordInfo(1);
    CAttackState* attack = Attack(slash, m_pWolf);
    ASSERT_NE(attack, nullptr);
    const stNetSkillInfo& sent = m_Requests.Get().stSkill;
    ASSERT_EQ(sent.stPath.nCount, 2);
    EXPECT_EQ(sent.stPath.points[0].x, 1025);
    EXPECT_EQ(sent.stPath.points[1].x, 1625);

    // The server echoes the walk and stops it where the wolf is in reach.
    CActor* actor = m_pHero->GetActor();
    attack->PushPoint(1000, 1000);
    attack->PushPoint(1400, 1000);
    attack->MoveEnd(1400, 1000, CAttackState::kMoveEndInReach);
    for (int frame = 0; frame < 300 && attack->GetPhase() != CWaitAttackState::kPhaseAttack; ++frame) {
        Tick(33);
        m_pHero->FrameMove(CGameApp::GetCurTick());
        actor->FrameMove();
    }
    ASSERT_EQ(actor->GetCurState(), attack);
    ASSERT_EQ(attack->GetPhase(), CWaitAttackState::kPhaseAttack);
    // The walk ends at the server's stopping point, 200 units short of the wolf, give or take two
    // units.
    EXPECT_NEAR(m_pHero->GetCurX(), 1400, 2);
    EXPECT_EQ(m_pHero->GetYaw(), m_pHero->AngleTo(1600, 1000)) << "faces the wolf";
    const int pose = m_pHero->GetCurPose();
    EXPECT_TRUE(pose == 7 || pose == 8);
    // 19 frames in 500 ms at 30 frames a second.
    EXPECT_NEAR(m_pHero->GetPoseVelocity(), 19.0f * 1000.0f / 30.0f / kFireSpeed, 0.001f);
    // The tick has moved on since MoveEnd, so the wait counts anew from the frame in which the
    // attack starts.
    EXPECT_EQ(slash->dwNextUseTime, CGameApp::GetCurTick() + kFireSpeed);

    // Offline the attack ends with its pose.
    for (int frame = 0; frame < 300 && actor->GetCurState() == attack; ++frame) {
        Tick(33);
        m_pHero->FrameMove(CGameApp::GetCurTick());
    }
    EXPECT_EQ(actor->GetCurState(), nullptr);
}

} // namespace

TEST_F(AttackStatesTest, ItemEffectsPlayAtTheirKeysAndTheFlightCarriesTheHeldHitToTheTarget)
{
    stNetChangeChaPart look{};
    look.sTypeID = kDeckhand;
    look.sHairID = 2000;
    look.SLink[CCharacter::kRightHand].sID = 1;
    m_pHero->UpdateLook(look);
    CSceneItem* sword = m_pHero->GetHandItem();
    ASSERT_NE(sword, nullptr) << "the sample sword";
    m_Skill.sItemDummy = 0;
    // Item effect A, number 3, has key 0. Effect B, number 2, has key -1, which stands for the
    // pose's begin and so plays first.
    m_Skill.sFrameEffectA[0] = 3;
    m_Skill.sFrameEffectA[1] = 0;
    m_Skill.sFrameEffectB[0] = 2;
    m_Skill.sFrameEffectB[1] = -1;
    m_Skill.sFlyEffect = 1000;
    m_Skill.sFlyKeyFrame = 0;
    m_Skill.sFlyDummy = -1;
    m_Skill.sFlyItemDummy = 0;
    // The flight's speed: with 100 units to the metre, 1200 is 12 m/s. The metre to the wolf takes
    // about 83 ms, or three frames of 33 ms.
    m_Skill.sCol60 = 1200;
    m_Skill.sHitMode = SkillHitInfo::kStyleFlight;
    m_Skill.sHitEffect = 1;
    m_pWolf->GetChaAttr().Set(SChaAttr::kHP, 100);
    CAttackState* attack = AttackWolfAtHand();
    ASSERT_NE(attack, nullptr);
    CActor* actor = m_pHero->GetActor();
    const int pose = attack->GetCurPose();

    actor->ActionBegin(pose);
    EXPECT_EQ(CountEffects(sword, 2), 1) << "item effect B's key is the pose's begin";
    EXPECT_EQ(CountEffects(sword, 3), 0);
    // Offered before key 0 fires, because the flight that starts there is what carries the result
    // to the target.
    ASSERT_EQ(OfferHit(attack->GetHarm(), &m_Skill, m_pWolf, m_pHero, 60)->GetHolder(), attack->GetHarm())
        << "the attack's harm holds the server's result";

    actor->ActionFrame(pose, 0);
    EXPECT_EQ(CountEffects(sword, 3), 1) << "item effect A plays at key 0";
    CEffectObj* flight = nullptr;
    // The flight is not returned by anything, so it is found by its tag, which is the skill's
    // sFlyEffect.
    for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
        if (m_scene->GetEffect(i)->IsValid() && m_scene->GetEffect(i)->GetTag() == 1000)
            flight = m_scene->GetEffect(i);
    ASSERT_NE(flight, nullptr) << "the flight starts at its key";
    EXPECT_EQ(flight->GetOwnerID(), m_pHero->GetID());
    // The target is known by its world id, while the owner above is known by its id in the scene.
    EXPECT_EQ(flight->GetTargetID(), 77);
    // Gives the manager a chance to apply the result while the flight is still under way; the HP
    // must stay at 100.
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 100) << "the hit waits for the arrival";

    // The tag is tested along with validity, as an effect node may be taken again for another
    // effect once the flight is over.
    for (int frame = 0; frame < 60 && flight->IsValid() && flight->GetTag() == 1000; ++frame) {
        Tick(33);
        Vexlor::ResMgr.FrameMove(CGameApp::GetCurTick());
        flight->FrameMove(CGameApp::GetCurTick());
        flight->Render();
        EXPECT_LT(frame, 30) << "a metre at 12 m/s lands in a few frames";
    }
    // The arrival only releases the result; the HP changes in this frame of the manager.
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 60);
    EXPECT_EQ(CountEffects(m_pWolf, 1), 1) << "the hit effect plays on arrival";
    GetSynchroManage().Clear();
}
