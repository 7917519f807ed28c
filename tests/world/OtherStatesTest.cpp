/*
 * Tests a character's non-combat states and its death: talking, visiting a booth, picking up,
 * choosing an item, posing, sitting, inserting, equipping and dying. Most tests build a state,
 * give it its target and hand it to the actor through Queue. The start runs inside that AddState
 * call, so refusals, cursors and sent requests can be checked before a frame passes; Frames then
 * lets a finished state leave and the next one start. Results are read from the recorded requests,
 * the character's state log and the GUI or manager singletons. Those singletons and the insert
 * limit outlive a test, so the fixture puts them back.
 */
#include "ActionSamples.h"

#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CGuiData.h"
#include "platform/Random.h"
#include "scene/CWorldScene.h"
#include "ui/CEquipMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "ui/CStartMgr.h"
#include "support/HudForms.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CSkillStateMgr.h"
#include "world/CharacterActionTable.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using testsupport::SavedValue;

class OtherStatesTest : public ActionSampleTest {
protected:
    void SetUp() override
    {
        ActionSampleTest::SetUp();
        // The limit is static and shared by all characters, so an insert in an earlier test could
        // otherwise hold back the first start of this one.
        CInsertState::ResetStartLimit();
    }
    void TearDown() override
    {
        CInsertState::ResetStartLimit();
        ActionSampleTest::TearDown();
    }

    CActor* Hero() const { return m_pHero->GetActor(); }
    // Whether the main character's state log says the state did not start.
    bool NotStarted(const char* state) const
    {
        // The search covers the whole returned text, so a refusal logged earlier in the same test
        // still matches while the log holds it. Check the cases expected to start before those
        // expected to be refused.
        const std::string log = ReadLogText((std::string("state-") + m_pHero->GetName()).c_str());
        return log.find(std::string(state) + "-Not Start") != std::string::npos;
    }
    // Hands the state to the actor, the main character by default, and returns a plain pointer for
    // later checks. The actor owns the state from then on, so the pointer is good only until a
    // frame removes the state.
    template <class State>
    State* Queue(std::unique_ptr<State> state, CActor* actor = nullptr)
    {
        // Taken before the move, which leaves the unique_ptr empty.
        State* raw = state.get();
        (actor ? actor : Hero())->AddState(std::move(state));
        return raw;
    }
    // A character counts as running a booth while its no-stall permission is cleared; IsShop turns
    // true after this alone.
    void OpenBooth(CCharacter* cha) { cha->GetPermission().Reset(CSkillStateMgr::kPermitNoStall); }

    // The managers stay in the walkers' list; what the tests change is put back.
    struct ManagersBack {
        // The initializers run when the fixture is constructed, before SetUp, and the destructor
        // runs after TearDown, so the saved values are those from before the test.
        uint8_t talkMode = g_stNpcTalkMgr.GetTalkMode();
        GUI::CForm* itemForm = g_stEquipMgr.GetItemForm();
        ~ManagersBack()
        {
            g_stNpcTalkMgr.SetTalkMode(talkMode);
            g_stEquipMgr.SetItemForm(itemForm);
        }
    } m_ManagersBack;
};

TEST_F(OtherStatesTest, AnNpcWithin300CentimetresIsTalkedToAndOneFurtherIsNot)
{
    // The limit is inclusive: moving the main character a single centimetre, from 1000 to 999,
    // turns a talk into a refusal. The talking case comes first because its check needs a log
    // without a refusal.
    const struct {
        int x;
        bool talks;
    } kCases[] = {{1000, true}, {999, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        // Starting from 1 makes the result visible, since a state that starts sets the mode to 0
        // and a refused one leaves it alone.
        g_stNpcTalkMgr.SetTalkMode(1);
        m_pHero->SetPos(c.x, 1000);
        auto state = std::make_unique<CNpcState>(Hero());
        state->SetNpc(m_pKeeper);
        Queue(std::move(state));
        EXPECT_EQ(g_stNpcTalkMgr.GetTalkMode(), c.talks ? 0 : 1);
        EXPECT_EQ(NotStarted("CNpcState"), !c.talks);
        Frames(1);
    }
    auto monster = std::make_unique<CNpcState>(Hero());
    monster->SetNpc(m_pWolf);
    // The wolf stands at 1600, so it is only 100 away and distance cannot be the reason for the
    // refusal.
    m_pHero->SetPos(1500, 1000);
    g_stNpcTalkMgr.SetTalkMode(1);
    Queue(std::move(monster));
    EXPECT_EQ(g_stNpcTalkMgr.GetTalkMode(), 1) << "only NPCs talk";
}

TEST_F(OtherStatesTest, ABoothOpensOnlyForAPlayerRunningOneWithin500Centimetres)
{
    CCharacter* trader = AddCha(kDeckhand, 1400, 1000, 40);
    ASSERT_NE(trader, nullptr);
    trader->SetCtrlType(CCharacter::kCtrlPlayer);
    Queue(std::make_unique<CShopState>(Hero()))->SetCha(trader);
    EXPECT_TRUE(NotStarted("CShopState")) << "no booth open";
    Frames(1);

    // Opening the booth is the only change to the trader, who stands 400 from the main character
    // and so within reach.
    OpenBooth(trader);
    EXPECT_TRUE(trader->IsShop());
    auto state = std::make_unique<CShopState>(Hero());
    state->SetCha(trader);
    CShopState* opened = Queue(std::move(state));
    EXPECT_FALSE(opened->IsFinish()) << "a one-shot ends on its next frame";
    Frames(1);
    EXPECT_EQ(Hero()->GetCurState(), nullptr);
}

TEST_F(OtherStatesTest, APickSendsItsRequestInReachAndAlwaysEndsNotStarted)
{
    CSceneItem* fang = m_pScene->AddSceneItem(1, 0);
    ASSERT_NE(fang, nullptr);
    // The two numbers differ so that a request with its fields swapped would fail the checks
    // below.
    fang->SetWorldID(501);
    fang->SetServerHandle(601);
    // Seen from x 1000 the item lies 351 and then 350 away. Only the second is in reach, which is
    // why a single request is counted after both rounds.
    for (int x : {1351, 1350}) {
        SCOPED_TRACE(x);
        fang->SetPos(x, 1000);
        auto state = std::make_unique<CPickState>(Hero());
        state->SetItem(fang);
        Queue(std::move(state));
        EXPECT_EQ(Hero()->GetCurState()->IsFinish(), true);
        // A finished state stays current until a frame removes it; without this the second pick
        // would find the first still in place.
        Frames(1);
    }
    EXPECT_EQ(BeginCount(), 1);
    EXPECT_EQ(LastKind(), kActionPick);
    EXPECT_EQ(m_Requests.Get().Last<stNetItemPick>().lWorldID, 501u);
    EXPECT_EQ(m_Requests.Get().Last<stNetItemPick>().lHandle, 601u);
    EXPECT_TRUE(NotStarted("CPickState"));
}

TEST_F(OtherStatesTest, ChoosingStatesHoldTheirCursorAndTheBagWindowUntilClose)
{
    auto* bag = new GUI::CForm("frmItem");
    // The states show and hide whatever form the manager holds, so the test puts its own there;
    // m_ManagersBack restores the former one.
    g_stEquipMgr.SetItemForm(bag);
    const struct {
        const char* what;
        int cursor;
        bool shownBefore;
    } kCases[] = {{"repair", 21, false}, {"feed", 22, true}, {"fete", 21, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The state remembers whether the window was open when it started. The feed case starts
        // with it open and must leave it open, while the other two must close it again.
        if (c.shownBefore)
            bag->Show();
        else
            bag->Close();
        std::unique_ptr<CActionState> state;
        if (std::string(c.what) == "repair")
            state = std::make_unique<CRepairState>(Hero());
        else if (std::string(c.what) == "feed")
            state = std::make_unique<CFeedState>(Hero());
        else
            state = std::make_unique<CFeteState>(Hero());
        CActionState* running = Queue(std::move(state));
        EXPECT_TRUE(bag->GetIsShow());
        EXPECT_EQ(GUI::CCursor::I().GetCursorIndex(), c.cursor);
        // Three frames give a cancel ample time to take effect if it did; only Close ends these
        // states and gives the normal cursor back.
        running->Cancel();
        Frames(3);
        EXPECT_EQ(Hero()->GetCurState(), running) << "a cancel does not end it";
        EXPECT_EQ(GUI::CCursor::I().GetCursorIndex(), c.cursor);
        running->Close();
        Frames(1);
        EXPECT_EQ(Hero()->GetCurState(), nullptr);
        EXPECT_EQ(GUI::CCursor::I().GetCursorIndex(), GUI::CCursor::kNormal);
        EXPECT_EQ(bag->GetIsShow(), c.shownBefore);
    }
    GUI::CGuiData::ClearAllGui();
}

TEST_F(OtherStatesTest, AKeptPoseStaysWhenItsStateEndsAndANewPoseStateReplacesIt)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(Hero()->PlayPose(4, keep, false));
        EXPECT_EQ(m_pHero->GetCurPose(), 4);
        // The frame limit makes a pose that never ends fail the assertion below instead of hanging
        // the test.
        for (int frame = 0; frame < 100 && Hero()->GetCurState(); ++frame)
            Frames(1);
        ASSERT_EQ(Hero()->GetCurState(), nullptr);
        // Without keeping, the character goes back to standing (its fight
        // stand on a fight tile).
        EXPECT_EQ(m_pHero->GetCurPose(), keep ? 4 : m_pHero->GetFightPose(1));
    }
    // The last argument decides whether the pose is also sent to the server. The kept pose is
    // still running here, so the next PlayPose has a state to replace.
    ASSERT_TRUE(Hero()->PlayPose(4, true, true));
    EXPECT_EQ(LastKind(), kActionFace);
    EXPECT_EQ(m_Requests.Get().Last<stNetFace>().sPose, 4);
    ASSERT_TRUE(Hero()->PlayPose(2, false, false));
    Frames(1);
    auto* pose = dynamic_cast<CPoseState*>(Hero()->GetCurState());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->GetPose(), 2);
    EXPECT_EQ(m_pHero->GetCurPose(), 2);
}

TEST_F(OtherStatesTest, AnOccupiedSeatRefusesAndSendsNothing)
{
    // The wolf is put exactly on the seat's point, which is what makes the seat occupied.
    m_pWolf->SetPos(1050, 1000);
    auto seat = std::make_unique<CSeatState>(Hero());
    seat->SetSeat(1050, 1000, 90, 13);
    Queue(std::move(seat));
    EXPECT_TRUE(NotStarted("CSeatState"));
    EXPECT_EQ(BeginCount(), 0);
}

TEST_F(OtherStatesTest, ASeatIsTakenAndTheWalkBackRunsBeforeWhatCameNext)
{
    auto seat = std::make_unique<CSeatState>(Hero());
    // The arguments are the seat's x and y, the direction to face and the pose to sit in, as the
    // checks after placing show.
    seat->SetSeat(1080, 1000, 90, 13);
    CSeatState* sitting = Queue(std::move(seat));
    // The request goes out at the start, before the character has reached the seat.
    EXPECT_EQ(LastKind(), kActionLean);
    EXPECT_EQ(m_Requests.Get().Last<stNetLean>().lPosX, 1080);
    for (int frame = 0; frame < 200 && !sitting->IsPlaced(); ++frame)
        Frames(1);
    ASSERT_TRUE(sitting->IsPlaced());
    EXPECT_EQ(m_pHero->GetCurX(), 1080);
    EXPECT_EQ(m_pHero->GetYaw(), 90);
    EXPECT_EQ(m_pHero->GetCurPose(), 13);

    auto next = std::make_unique<CPoseState>(Hero());
    next->SetPose(4);
    CPoseState* queued = Queue(std::move(next));
    // The seat state puts its walk back ahead of the waiting pose instead of at the end of the
    // queue. The pose therefore starts only after the character has returned to x 1000, where it
    // stood before sitting.
    Frames(1);
    EXPECT_NE(dynamic_cast<CWaitMoveState*>(Hero()->GetCurState()), nullptr) << "the walk back runs next";
    EXPECT_EQ(Hero()->PeekNextState(), queued);
    for (int frame = 0; frame < 200 && Hero()->GetCurState() != queued; ++frame)
        Frames(1);
    EXPECT_EQ(m_pHero->GetCurX(), 1000);
}

TEST_F(OtherStatesTest, InsertStartsAreLimitedTo1Per500MsAcrossCharacters)
{
    auto first = std::make_unique<CInsertState>(Hero());
    first->SetIsSend(true);
    first->SetAngle(45);
    Queue(std::move(first));
    EXPECT_EQ(m_pHero->GetCurPose(), CInsertState::kPose);
    EXPECT_EQ(BeginCount(), 1);
    EXPECT_EQ(m_Requests.Get().Last<stNetSkillPos>().sAngle, 45);
    EXPECT_EQ(m_Requests.Get().Last<stNetSkillPos>().sPose, CInsertState::kPose);

    // Only 300 ms after the first insert, the second character's start falls inside the limit. It
    // takes no pose and sends nothing, yet its state stays in place so that it can be restarted.
    Tick(300);
    CCharacter* other = AddCha(kDeckhand, 2000, 2000, 41);
    auto second = std::make_unique<CInsertState>(other->GetActor());
    second->SetIsSend(true);
    CInsertState* waiting = Queue(std::move(second), other->GetActor());
    EXPECT_FALSE(waiting->IsFinish()) << "a limited start still counts as started";
    EXPECT_NE(other->GetCurPose(), CInsertState::kPose);
    EXPECT_EQ(BeginCount(), 1);

    // 300 + 200 makes exactly 500 ms since the first insert, which is already enough for a new
    // start.
    Tick(200);
    EXPECT_TRUE(waiting->Restart());
    EXPECT_EQ(other->GetCurPose(), CInsertState::kPose);
    EXPECT_EQ(BeginCount(), 2);
    // Each cancel sends one request with pose 1, so the count goes from 2 to 4 without any time
    // passing.
    waiting->Cancel();
    waiting->Cancel();
    EXPECT_EQ(BeginCount(), 4) << "cancels are not limited";
    EXPECT_EQ(m_Requests.Get().Last<stNetSkillPos>().sPose, 1);
}

TEST_F(OtherStatesTest, TheEquipStateSendsItsBlockUnlessABoothRuns)
{
    // The values differ so that the check of the last one, 600, shows the block arriving with its
    // fields in order.
    stNetItemUnfix unfix{9, -1, 500, 600};
    auto state = std::make_unique<CEquipState>(Hero());
    state->SetUnfix(unfix);
    Queue(std::move(state));
    EXPECT_EQ(LastKind(), kActionUnfix);
    EXPECT_EQ(m_Requests.Get().Last<stNetItemUnfix>().lPosY, 600);
    Frames(1);

    OpenBooth(m_pHero);
    auto refused = std::make_unique<CEquipState>(Hero());
    refused->SetUseItem({5, -1});
    Queue(std::move(refused));
    EXPECT_TRUE(NotStarted("CEquipState"));
    EXPECT_EQ(BeginCount(), 1);
}

TEST_F(OtherStatesTest, ADyingPoseWithoutKeysShowsTheDeathEffectAtOnce)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    WriteText("scripts/txt/CharacterAction.tx", "201\n\t1\t0\t29\n\t17\t90\t104\n\t39\t105\t119\n");
    ASSERT_TRUE(LoadChaActionTable());
    CCharacter* keeper = AddCha(kKeeper, 1500, 1500, 42);
    ASSERT_NE(keeper, nullptr);
    keeper->GetDefaultChaInfo()->sDieEffect = 2;
    // A null killer is accepted. No frame runs before the checks, so the effect must come from the
    // start itself.
    keeper->StartDie(nullptr);
    EXPECT_EQ(keeper->GetCurPose(), CReadyDieState::kDyingPose);
    EXPECT_EQ(CountEffects(keeper, 2), 1);
    EXPECT_FALSE(GUI::CFormMgr::I().Find("frmRelive")->GetIsShow()) << "only for the main character";
}

TEST_F(OtherStatesTest, TheMainCharactersDeathShowsTheReliveFormAndHidesItsMark)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    // The mark must point at the main character beforehand, or the null check below would prove
    // nothing.
    m_pScene->GetTargetMark()->SetTargetCha(m_pHero);
    m_pHero->StartDie(m_pWolf);
    EXPECT_TRUE(GUI::CFormMgr::I().Find("frmRelive")->GetIsShow());
    EXPECT_EQ(m_pScene->GetTargetMark()->GetCha(), nullptr);
    EXPECT_FALSE(Hero()->AddState(std::make_unique<CPoseState>(Hero()))) << "the dead take no states";
}

// The seeds are the first whose first number allows a throw.
TEST_F(OtherStatesTest, AThrownCharacterLandsHalfToNearlyTwoMetresAwayAndOnlyThenMoves)
{
    m_pWolf->GetDefaultChaInfo()->chCol25 = 1;
    uint32_t seed = 1;
    for (;; ++seed) {
        platform::SRand(seed);
        if (platform::Rand() % 9 == 0)
            break;
    }
    // The search used up the first number, so the seed is set again to let the death draw that
    // same number.
    platform::SRand(seed);
    m_pWolf->StartDie(m_pHero);
    auto* dying = dynamic_cast<CReadyDieState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_NE(dying, nullptr);
    ASSERT_TRUE(dying->IsKnockBack());
    int frames = 0;
    // The body must stay on its point until the throw is over; the position changes only when
    // IsKnockBack turns false.
    while (dying->IsKnockBack() && frames < 200) {
        EXPECT_EQ(m_pWolf->GetCurX(), 1600);
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(dying->IsKnockBack());
    EXPECT_GT(frames, 1);
    const int thrown = m_pWolf->GetCurX() - 1600;
    // Half a metre is 50, so this bound leaves one centimetre of slack.
    EXPECT_GE(thrown, 49);
    EXPECT_LE(thrown, 190);
    // Killer and wolf share y 1000, so a throw along the line between them changes only x.
    EXPECT_EQ(m_pWolf->GetCurY(), 1000) << "straight away from the killer";
    EXPECT_EQ(m_pWolf->GetYaw(), m_pWolf->AngleTo(1000, 1000)) << "facing the killer";
}

TEST_F(OtherStatesTest, AKillerOnTheCharactersPointThrowsNothing)
{
    m_pWolf->GetDefaultChaInfo()->chCol25 = 1;
    m_pHero->SetPos(1600, 1000);
    // Whether a throw is allowed depends on the random number, so many seeds are tried. With both
    // on one point there is no direction to throw in, whatever the number.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        platform::SRand(seed);
        CReadyDieState dying(m_pWolf->GetActor());
        dying.SetKiller(m_pHero);
        dying.Start();
        EXPECT_FALSE(dying.IsKnockBack());
        // Clears the death flag so that the next seed starts from a living wolf again.
        m_pWolf->GetActor()->SetIsDie(false);
    }
}

} // namespace
