// The action results (508) and the refusal of the player's action (520) in
// the dispatcher's sample world: the hero (the main character), a wolf and
// another player in sight. The messages are the test gate's own.
#include "DamagedMessages.h"
#include "DispatcherInput.h"
#include "DispatcherWorld.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "gui/core/CFormMgr.h"
#include "net/CChaLogTable.h"
#include "net/NetActorActions.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "scene/CMarkerList.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/GateFight.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CServerHarm.h"
#include "world/CSynchroManage.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"
#include "world/SChaAttr.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using gixgate::GateMessage;
using gixgate::GatePoint;

namespace {

constexpr uint32_t kHeroID = DispatcherWorld::kHeroID;
constexpr uint32_t kWolfID = DispatcherWorld::kWolfID;
constexpr uint32_t kSailorID = DispatcherWorld::kSailorID;
// No character of the sample world has this id, so messages that name it take the paths for
// unknown characters.
constexpr uint32_t kAbsentID = 5;
constexpr int32_t kSlash = DispatcherWorld::kSlash;
constexpr uint8_t kFight = 7;

// Builds the sample world afresh for each test, feeds it messages as the server would send them,
// and leaves the tests to look at the actors' states, the attributes waiting to be applied and the
// log texts.
class ActionResultsTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        m_pPrevApp = g_pGameApp;
        // The app is a global pointer, so the fixture puts its own in place before the world is
        // made and hands the former one back at the end.
        g_pGameApp = &m_App;
        LGInfo logging{};
        // Many tests recognise a dropped message only by its log line, so the logs must be on
        // before the first dispatch.
        logging.bEnableAll = true;
        m_App.Vexlor::VLGameApp::LG_Config(logging);
        ASSERT_TRUE(m_World.LoadTables(testsupport::SampleTables()));
        ASSERT_TRUE(m_World.Make());
        m_pHero = m_World.Hero();
        m_pWolf = m_World.Wolf();
        m_pSkill = GetSkillRecordInfo(kSlash);
        ASSERT_TRUE(m_pSkill);
        // Tests change this shared record, the flight test for one, so the hit mode is set again
        // before each of them.
        m_pSkill->sHitMode = SkillHitInfo::kStyleKeyFrame;
    }
    void TearDown() override
    {
        // The world and the forms are cleared while g_pGameApp still points at this fixture's app;
        // the former pointer comes back only after that.
        m_World.Clear();
        GUI::CFormMgr::I().Clear();
        g_pGameApp = m_pPrevApp;
        WorldSampleTest::TearDown();
    }

    int Dispatch(const GateMessage& message)
    {
        // The dispatcher takes the message without the head that the gate puts before it on the
        // wire, so those bytes are skipped. The tests expect 1 even for messages that are dropped
        // with a log line.
        const gixgate::Bytes frame = message.Frame();
        return DispatchFuzzInput(m_Net, frame.data() + gixgate::kFrameHead, frame.size() - gixgate::kFrameHead);
    }
    bool ProtocolLogged(const std::string& text) const { return LogHas("protocol", text); }
    std::string ChaLog(uint32_t worldId) const { return ReadLogText(g_ChaLogTable.Get(worldId)); }

    static GateMessage Move(uint32_t worldId, int16_t endState, const std::vector<GatePoint>& points)
    {
        return gixgate::MoveResultMessage(worldId, 1, endState, points);
    }
    static std::vector<GatePoint> Path(int count)
    {
        std::vector<GatePoint> points;
        // The points lie 100 apart on one line, so the last x tells how many were used: three
        // points end at 1200, thirty-two at 4100.
        for (int i = 0; i < count; ++i)
            points.push_back({1000 + 100 * i, 2000});
        return points;
    }
    // The wolf's attack on the hero, as the server reports it first.
    static gixgate::GateSkillRep WolfAttack(int16_t endState = 0)
    {
        // Aimed at the hero with fight id 7. HitOn below uses the same id and skill, which is how
        // a later hit finds its way to this attack.
        gixgate::GateSkillRep rep;
        rep.fightId = kFight;
        rep.endState = endState;
        rep.skillId = kSlash;
        rep.skillSpeed = 800;
        rep.targetId = kHeroID;
        rep.target = {1200, 2300};
        return rep;
    }
    // The source is the attacker; whoever is hit is named by the message that carries this. The hp
    // is the value left after the hit and not the damage.
    static gixgate::GateSkillEffect HitOn(uint32_t sourceId, int32_t hp, int16_t state = 0)
    {
        gixgate::GateSkillEffect hit;
        hit.fightId = kFight;
        hit.state = state;
        hit.sourceId = sourceId;
        hit.skillId = kSlash;
        hit.attrs = {{SChaAttr::kHP, hp}};
        return hit;
    }
    // The running or first queued state of the character, of the class.
    template <class State>
    static State* StateOf(CCharacter* cha)
    {
        return dynamic_cast<State*>(cha->GetActor()->FindState(typeid(State)));
    }
    // A state the hero's actor is running, so that the server has one to
    // answer.
    CWaitMoveState* HeroWaitsForAMove()
    {
        // EXPECT and not ASSERT, because an ASSERT can be used only in a function without a
        // result. The state belongs to the actor; the pointer returned is null if another state is
        // running.
        EXPECT_TRUE(m_pHero->GetActor()->AddState(std::make_unique<CWaitMoveState>(m_pHero->GetActor())));
        return dynamic_cast<CWaitMoveState*>(m_pHero->GetActor()->GetCurState());
    }

    // Declared before the world and the net object and therefore destroyed after them.
    CGameApp m_App;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    CSkillRecord* m_pSkill = nullptr;

    DispatcherWorld m_World;
    NetIF m_Net;

private:
    CGameApp* m_pPrevApp = nullptr;
};

} // namespace

TEST_F(ActionResultsTest, AMoveOfOnePointThatGoesOnOnlySetsTheServerPosition)
{
    CWaitMoveState* state = HeroWaitsForAMove();
    ASSERT_TRUE(state);
    // End state 0 means that the move goes on. A single point is merely where the walk starts, so
    // the path stays empty and the running state is left alone, but the server position follows.
    ASSERT_EQ(Dispatch(Move(kHeroID, 0, {{4100, 5200}})), 1);
    EXPECT_EQ(m_pHero->GetServerPosX(), 4100);
    EXPECT_EQ(m_pHero->GetServerPosY(), 5200);
    EXPECT_EQ(m_pHero->GetActor()->GetCurState(), state);
    EXPECT_EQ(state->GetPath().GetCount(), 0);
    EXPECT_FALSE(state->GetIsOver());
}

TEST_F(ActionResultsTest, AnotherCharacterWithoutAStateWalksTheServersPointsInAWaitMoveState)
{
    // The points are 1000, 1100 and 1200. Two of them remain to be walked, and the last becomes
    // the server position.
    ASSERT_EQ(Dispatch(Move(kWolfID, 0, Path(3))), 1);
    auto* wait = dynamic_cast<CWaitMoveState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->GetPath().GetCount(), 2) << "point 0 is where the walk starts";
    EXPECT_EQ(m_pWolf->GetServerPosX(), 1200);

    // End state 1 closes the move. The points go to the state that is already there, which is then
    // marked as over.
    ASSERT_EQ(Dispatch(Move(kWolfID, 1, Path(2))), 1);
    EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), wait) << "a state the server has not ended takes the points";
    EXPECT_TRUE(wait->GetIsOver());
    const std::string log = ChaLog(kWolfID);
    EXPECT_NE(log.find("===Recieve(Move):"), std::string::npos);
    // The second point of this message with its distance from the first, 1100 - 1000 = 100.
    EXPECT_NE(log.find("\t1100, 2000\t100\n"), std::string::npos);
    EXPECT_NE(log.find("@@@End Move\tState:0x1\n"), std::string::npos);
}

TEST_F(ActionResultsTest, AnEndedMoveNeedsTwoPoints)
{
    CWaitMoveState* state = HeroWaitsForAMove();
    // The same end state as above, but with one point. The message is refused with text 262, and
    // the state must not be ended by it.
    ASSERT_EQ(Dispatch(Move(kHeroID, 1, Path(1))), 1);
    EXPECT_TRUE(ProtocolLogged(Text(262)));
    EXPECT_FALSE(state->GetIsOver());
}

TEST_F(ActionResultsTest, ALongPathKeepsItsFirst32PointsAndTheMainCharactersBecomeMarkers)
{
    // Of 40 points 32 are kept, and with the first as the start 31 are left to walk. The server
    // position is the last point kept, 1000 + 100 * 31 = 4100, not the last one sent, 4900.
    ASSERT_EQ(Dispatch(Move(kWolfID, 0, Path(40))), 1);
    EXPECT_TRUE(ProtocolLogged("move of 77 with 40 points: the 8 beyond 32 are dropped\n"));
    auto* wait = dynamic_cast<CWaitMoveState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->GetPath().GetCount(), 31);
    EXPECT_EQ(m_pWolf->GetServerPosX(), 1000 + 100 * 31);

    CMarkerList& markers = m_App.GetMarkerList();
    markers.SetIsShow(true);
    EXPECT_TRUE(markers.GetMarkers().empty()) << "another character's points leave no marker";
    // The main character's move needs a running state to answer; without one the message would be
    // dropped before it could leave markers.
    HeroWaitsForAMove();
    ASSERT_EQ(Dispatch(Move(kHeroID, 4, Path(3))), 1);
    ASSERT_EQ(markers.GetMarkers().size(), 4u);
    EXPECT_EQ(markers.GetMarkers()[0].dwColor, 0xFFFF0000u);
    EXPECT_EQ(markers.GetMarkers()[3].dwColor, 0xFF000000u);
    EXPECT_NE(ChaLog(kHeroID).find("++++++++++++++Distance:"), std::string::npos);
}

TEST_F(ActionResultsTest, AMoveOfNobodyKnownIsDroppedWithItsLine)
{
    // Three ways to be dropped, each with its own line: the main character has no state, the
    // character is unknown, or the message has no point. The second line names the id, the number
    // of points and the first point.
    ASSERT_EQ(Dispatch(Move(kHeroID, 0, Path(2))), 1);
    EXPECT_TRUE(ProtocolLogged(Text(258)));
    ASSERT_EQ(Dispatch(Move(kAbsentID, 0, Path(2))), 1);
    EXPECT_TRUE(ProtocolLogged(FormatMessageText(Text(259), kAbsentID, 2, 1000, 2000)));
    ASSERT_EQ(Dispatch(Move(kWolfID, 0, {})), 1);
    EXPECT_TRUE(ProtocolLogged("move of 77 without a point is dropped\n"));
}

TEST_F(ActionResultsTest, TheMainCharactersAttackTakesTheServersFightId)
{
    HeroWaitsForAMove();
    // The hero is running a move state, so the result of an attack finds nothing to belong to and
    // is logged with text 268.
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kHeroID, 1, WolfAttack())), 1);
    EXPECT_TRUE(ProtocolLogged(Text(268)));

    // Clears the move state, so that the attack below becomes the current state instead of
    // standing behind it.
    m_pHero->GetActor()->Reset();
    auto attack = std::make_unique<CAttackState>(m_pHero->GetActor());
    attack->SetSkill(m_pSkill);
    attack->SetTarget(m_pWolf);
    attack->SetNoCheck(true);
    // SwitchState takes ownership, so the plain pointer for the later checks is taken before the
    // move.
    CAttackState* state = attack.get();
    ASSERT_TRUE(m_pHero->GetActor()->SwitchState(std::move(attack)));
    ASSERT_EQ(m_pHero->GetActor()->GetCurState(), state);
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kHeroID, 1, WolfAttack(1))), 1);
    // The state was started here without a fight id from the server; the first result brings it,
    // along with the speed and the end flags.
    EXPECT_EQ(state->GetFightID(), kFight);
    EXPECT_EQ(state->GetFireSpeed(), 800);
    EXPECT_EQ(state->GetServerEndFlags(), 1);
}

TEST_F(ActionResultsTest, AnotherCharacterQueuesAWaitAttackStateForANewFight)
{
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 1, WolfAttack())), 1);
    auto* attack = StateOf<CWaitAttackState>(m_pWolf);
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->GetFightID(), kFight);
    EXPECT_EQ(attack->GetSkill(), m_pSkill);
    EXPECT_EQ(attack->GetTarget(), m_pHero);
    EXPECT_EQ(attack->GetFireSpeed(), 800);

    // A second result with the same fight id must find the state already made. Its speed of 0 is
    // raised to 1, and its end flags are stored as sent.
    gixgate::GateSkillRep again = WolfAttack(3);
    again.skillSpeed = 0;
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 2, again)), 1);
    EXPECT_EQ(StateOf<CWaitAttackState>(m_pWolf), attack) << "the fight's state takes its later results";
    EXPECT_EQ(attack->GetFireSpeed(), 1);
    EXPECT_EQ(attack->GetServerEndFlags(), 3);

    // An attacker who is not in the world gets no state, just a line naming the skill and the id.
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kAbsentID, 3, WolfAttack())), 1);
    EXPECT_TRUE(ProtocolLogged(FormatMessageText(Text(267), kSlash, kAbsentID)));
}

TEST_F(ActionResultsTest, AnEndedSkillWithoutAStateOnlyMakesItsSynchro)
{
    // The result arrives already ended and the wolf has no state for this fight, so none is
    // created. Without attributes there is nothing to apply either, and the synchro count stays 0.
    gixgate::GateSkillRep rep = WolfAttack(16);
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 1, rep)), 1);
    EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), nullptr);
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);

    rep.attrs = {{SChaAttr::kHP, 40}};
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 2, rep)), 1);
    EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), nullptr);
    EXPECT_EQ(GetSynchroManage().GetCount(), 1u);
    // Nobody will trigger this synchro, so it is applied once its longest wait is over. Moving the
    // frame time one millisecond past that limit saves waiting for it.
    GetSynchroManage().FrameMove(CGameApp::GetCurTick() + CStateSynchro::kMaxWaitMs + 1);
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 40);

    // A skill id without a record, under a new fight id so that the earlier results cannot be
    // matched with it.
    rep.skillId = 499;
    rep.fightId = kFight + 1;
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 3, rep)), 1);
    EXPECT_TRUE(ProtocolLogged("NetActorSkillRep GetSkillRecordInfo(499) return NULL\n"));
}

TEST_F(ActionResultsTest, AHitTheAttackersHarmAcceptsWaitsForTheImpact)
{
    // The attack has to come first: its harm is what takes the hit and holds it back. Without it
    // the hit would be applied at once, as in the next test.
    ASSERT_EQ(Dispatch(gixgate::SkillRepMessage(kWolfID, 1, WolfAttack())), 1);
    auto* attack = StateOf<CWaitAttackState>(m_pWolf);
    ASSERT_TRUE(attack);
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kHeroID, 2, HitOn(kWolfID, 70))), 1);
    ASSERT_EQ(attack->GetHarm()->GetCount(), 1);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100) << "held until the attack's impact";
    // Stands for the impact of the attack. It only releases the hit; the HP changes from 100 to 70
    // in the frame move after it.
    attack->GetHarm()->ExecAll();
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 70);
    EXPECT_NE(ChaLog(kHeroID).find("===Recieve(Skill Effect):"), std::string::npos);
}

TEST_F(ActionResultsTest, AHitWithoutAHarmIsReadyAtOnce)
{
    // The sailor has no attack running, so no harm can hold the hit, and the first frame move at
    // the current tick already applies it.
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kWolfID, 1, HitOn(kSailorID, 55))), 1);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 55);

    // The dropped hits: first a skill without a record, then a target that is not in the world.
    gixgate::GateSkillEffect unknown = HitOn(kSailorID, 1);
    unknown.skillId = 499;
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kWolfID, 2, unknown)), 1);
    EXPECT_TRUE(ProtocolLogged(FormatMessageText(Text(269), 499)));
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kAbsentID, 3, HitOn(kSailorID, 1))), 1);
    EXPECT_TRUE(ProtocolLogged("[MSG]NetActorSkillEff Error, Target[5] is Null, SkillID[1]\n"));
}

TEST_F(ActionResultsTest, TheDeathBitKillsTheMainCharacterAtOnce)
{
    // Bit 0x100 in the target's state reports a death. The hero gets the die state while the
    // message is handled, without a frame move.
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kHeroID, 1, HitOn(kWolfID, 0, 0x100))), 1);
    EXPECT_TRUE(StateOf<CReadyDieState>(m_pHero));
    EXPECT_NE(ChaLog(kHeroID).find("@@@Die\n"), std::string::npos);

    gixgate::GateSkillEffect back = HitOn(kWolfID, 30);
    // Now the bit stands in the source's state, and the source is the wolf. No die state may be
    // added for it yet.
    back.sourceState = 0x100;
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kWolfID, 2, back)), 1);
    EXPECT_FALSE(StateOf<CReadyDieState>(m_pWolf)) << "the death of another character waits for its result";
}

TEST_F(ActionResultsTest, AFlyingHitFromOutOfSightFliesToItsTargetWithAHarm)
{
    LoadSampleEffects();
    // Makes the skill fly. The sample effects are loaded before this, since the flight needs an
    // effect to show.
    m_pSkill->sHitMode = SkillHitInfo::kStyleFlight;
    m_pSkill->sFlyEffect = 1000;
    m_pSkill->sCol60 = 800;
    gixgate::GateSkillEffect hit = HitOn(kAbsentID, 60);
    // The attacker is not in the world and cannot be asked where it stands, so the message brings
    // the starting point along.
    hit.source = {500, 500};
    const int effectsBefore = CountEffects(m_pWolf);
    ASSERT_EQ(Dispatch(gixgate::SkillEffectMessage(kWolfID, 1, hit)), 1);
    // Normally the attacker's state holds the harm. With no attacker here, it is looked up by
    // fight id in the actor of the target.
    CServerHarm* harm = m_pWolf->GetActor()->FindHarm(kFight);
    ASSERT_TRUE(harm) << "the target's actor keeps the harm of the flight";
    EXPECT_EQ(harm->GetSkill(), m_pSkill);
    EXPECT_EQ(harm->GetCount(), 1);
    EXPECT_GE(CountEffects(m_pWolf), effectsBefore);
    // Ends the flight while the scene still exists, before TearDown clears the world.
    EndEffects(CGameApp::GetCurScene());
}

TEST_F(ActionResultsTest, AnotherCharacterLeansAndTheMainCharacterIsLeftAsItIs)
{
    ASSERT_EQ(Dispatch(gixgate::LeanMessage(kHeroID, 1, 0, {3, 90, 1500, 2500, 0})), 1);
    EXPECT_EQ(m_pHero->GetActor()->GetCurState(), nullptr);

    ASSERT_EQ(Dispatch(gixgate::LeanMessage(kWolfID, 2, 0, {3, 90, 1500, 2500, 0})), 1);
    auto* seat = StateOf<CSeatState>(m_pWolf);
    ASSERT_TRUE(seat);
    EXPECT_FALSE(seat->GetIsSend());
    // The values come back in another order: the message gives pose 3, angle 90 and then the
    // position 1500, 2500.
    EXPECT_TRUE(seat->IsSameSeat(1500, 2500, 90, 3, 0));

    // A state other than 0 ends the lean. The seat that is already running is marked as over, and
    // no second one is made.
    ASSERT_EQ(Dispatch(gixgate::LeanMessage(kWolfID, 3, 2, {})), 1);
    EXPECT_TRUE(m_pWolf->GetActor()->GetCurState()->GetIsOver());
    EXPECT_NE(ChaLog(kWolfID).find("@@@End Lean\tState:2\n"), std::string::npos);
}

TEST_F(ActionResultsTest, AFaceTurnsAnotherCharacterIntoAPoseAndTheSkillPositionAims)
{
    // Kind 19 turns a character and sets a pose, here angle 180 and pose 12; kind 21 below aims a
    // skill, and its 45 is the angle.
    ASSERT_EQ(Dispatch(gixgate::FaceMessage(kWolfID, 1, 19, 180, 12)), 1);
    auto* pose = StateOf<CPoseState>(m_pWolf);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->GetPose(), 12);
    EXPECT_TRUE(pose->IsKeepPose());
    EXPECT_NE(ChaLog(kWolfID).find("===Recieve(Face):"), std::string::npos);

    // The limit is static and so outlasts a single test; resetting it keeps an earlier start from
    // blocking this one.
    CInsertState::ResetStartLimit();
    ASSERT_EQ(Dispatch(gixgate::FaceMessage(kSailorID, 2, 21, 45, 2)), 1);
    CCharacter* sailor = CGameApp::GetCurScene()->SearchByID(kSailorID);
    auto* aim = StateOf<CInsertState>(sailor);
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->GetAngle(), 45);
    sailor->GetActor()->FinishState();

    // For the main character an aim is accepted only into an insert state that is already running.
    // None is, so it is logged and dropped.
    ASSERT_EQ(Dispatch(gixgate::FaceMessage(kHeroID, 3, 21, 45, 1)), 1);
    EXPECT_TRUE(ProtocolLogged("[MSG]NetSkillFace Error not InsertState!\n"));
    ASSERT_EQ(Dispatch(gixgate::FaceMessage(kHeroID, 4, 19, 90, 12)), 1);
    EXPECT_EQ(m_pHero->GetActor()->GetCurState(), nullptr) << "the main character turns by itself";
}

TEST_F(ActionResultsTest, ARefusedActionEndsTheMainCharactersState)
{
    CWaitMoveState* state = HeroWaitsForAMove();
    // A second state is queued behind the running one, so the test can tell that a refusal ends
    // the first and also throws away what was waiting.
    ASSERT_TRUE(m_pHero->GetActor()->AddState(std::make_unique<CWaitMoveState>(m_pHero->GetActor())));
    ASSERT_EQ(Dispatch(gixgate::FailedActionMessage(kHeroID, 1, 3)), 1);
    EXPECT_TRUE(state->GetIsOver());
    EXPECT_TRUE(m_pHero->GetActor()->IsQueueEmpty());
    EXPECT_NE(ReadLogText(m_pHero->GetLogName()).find("FaliedAction[3]\n"), std::string::npos);

    // With the world cleared there is no main character left to refuse; the message must still be
    // handled and leaves text 291.
    m_World.Clear();
    ASSERT_EQ(Dispatch(gixgate::FailedActionMessage(kHeroID, 1, 3)), 1);
    EXPECT_TRUE(ProtocolLogged(Text(291)));
}

TEST_F(ActionResultsTest, ItemResultCodesHaveTheirEnglishTexts)
{
    // 17 is the highest code with a text of its own. Codes past the end and negative ones share
    // the fallback.
    const struct {
        int code;
        const char* text;
    } kCases[] = {{0, "Item operation successful"},
                  {8, "Distance is too far"},
                  {17, "exceed item radius"},
                  {18, "unknown item operation fail code"},
                  {-1, "unknown item operation fail code"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(ItemResultText(c.code), c.text);
    }
}

TEST_F(ActionResultsTest, EnergyAndPKResultsReachTheirCharacter)
{
    GateMessage energy(CMD_SC_ACTION);
    energy.Long(kAbsentID).Long(1).Byte(23);
    // Ten slots with the values 0, 10 and so on to 90, so each slot can be told by its value in
    // the log.
    for (int slot = 0; slot < 10; ++slot)
        energy.Short(static_cast<uint16_t>(slot * 10));
    ASSERT_EQ(Dispatch(energy), 1);
    const std::string log = ChaLog(kAbsentID);
    EXPECT_NE(log.find("9: 90\n"), std::string::npos) << "any world id logs the player's own energies";

    // Kind 22 carries a single byte, and 1 switches the wolf's PK state on.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTION).Long(kWolfID).Long(2).Byte(22).Byte(1)), 1);
    EXPECT_TRUE(m_pWolf->IsInPK());
}

TEST_F(ActionResultsTest, KindTwoAndUnknownKindsAreIgnoredAfterTheHead)
{
    for (uint8_t kind : {0, 2, 7, 14, 18, 20, 27, 200}) {
        SCOPED_TRACE(kind);
        // The kind is also sent as the packet id, so the log line proves that the head was read.
        // The two numbers after it are a body that must be left unread without harm.
        ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTION).Long(kWolfID).Long(kind).Byte(kind).Long(1).Long(2)), 1);
        EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), nullptr);
        EXPECT_NE(ChaLog(kWolfID).find("$$$PacketID:\t" + std::to_string(kind) + "\n"), std::string::npos);
    }
}

TEST_F(ActionResultsTest, DamagedActionResultsAreSafe)
{
    // States and source attributes are filled in so that the damaged copies also cut into these
    // lists, which the plain hit leaves empty.
    gixgate::GateSkillEffect hit = HitOn(kWolfID, 20);
    hit.states = {{1, 1}};
    hit.sourceAttrs = {{SChaAttr::kHP, 90}};
    const GateMessage samples[] = {
        Move(kWolfID, 1, Path(3)),
        gixgate::SkillRepMessage(kWolfID, 1, WolfAttack(1)),
        gixgate::SkillEffectMessage(kHeroID, 2, hit),
        gixgate::LeanMessage(kSailorID, 3, 0, {1, 2, 3, 4, 5}),
        gixgate::FaceMessage(kSailorID, 4, 19, 10, 2),
        gixgate::FailedActionMessage(kHeroID, 1, 2),
    };
    for (const GateMessage& sample : samples) {
        const gixgate::Bytes frame = sample.Frame();
        // The frame head is dropped as in Dispatch, so the damage falls on bytes that the
        // dispatcher reads.
        const std::string bytes(frame.begin() + gixgate::kFrameHead, frame.end());
        damaged::ExpectEveryDamagedCopyHandled(bytes, [&](std::string_view copy) {
            return DispatchFuzzInput(m_Net, reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
        }, damaged::ReadAsZerosWhenCut);
        // Copies that could still be read leave synchros behind. They are cleared so that they do
        // not pile up into the next sample.
        GetSynchroManage().Clear();
    }
}
