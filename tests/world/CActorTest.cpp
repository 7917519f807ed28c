/*
 * Checks how an actor queues, runs, replaces and ends its action states, and how it handles the
 * idle and rest poses, pooled harms and death actions. The main tool is a state that writes its
 * callbacks into one shared event list; a test hands such states to the actor, drives it with
 * FrameMove and compares the list, emptying it at each look. Other checks compare log text, which
 * is exact because the fixture fixes the tick, the frame rate and the character's name. States
 * belong to the actor once handed over, so the raw pointers kept by a test are good only until the
 * matching "deleted" event.
 */
#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "world/CActionState.h"
#include "world/CActor.h"
#include "world/CActorDie.h"
#include "world/CCharacter.h"
#include "world/CServerHarm.h"
#include "world/CShadeEff.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A state that notes in a shared list what happens to it, under its name.
class NotingState : public CActionState {
public:
    // With send set, the state reports to the server and its cancel waits for ServerEnd; with over
    // set, it is a one-shot that ends on its first frame.
    NotingState(CActor* actor, Events* events, std::string name, bool send = false, bool over = false)
        : CActionState(actor, send, over), m_pEvents(events), m_strName(std::move(name))
    {
    }
    // Noting the deletion lets a test prove when the actor drops a state. It also means the event
    // list must outlive each state that points to it.
    ~NotingState() override { _Note("deleted"); }

    const char* GetClassName() const override { return "NotingState"; }
    // The note is written before the base class acts, so whatever the base call sets off appears
    // later in the list. MoveEnd, Cancel and FrameMove follow the same order.
    void ServerEnd(int flags) override
    {
        _Note("ServerEnd " + std::to_string(flags));
        CActionState::ServerEnd(flags);
    }
    void MoveEnd(int x, int y, int flags) override
    {
        _Note("MoveEnd " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flags));
        CActionState::MoveEnd(x, y, flags);
    }
    void Cancel() override
    {
        _Note("Cancel");
        CActionState::Cancel();
    }
    void FrameMove() override
    {
        _Note("FrameMove");
        CActionState::FrameMove();
    }
    void ActionBegin(int pose) override { _Note("begin " + std::to_string(pose)); }
    void ActionFrame(int pose, int key) override { _Note("key " + std::to_string(pose) + " " + std::to_string(key)); }
    // Only the end of the pose this state played finishes it; the end of another pose is noted and
    // otherwise ignored.
    void ActionEnd(int pose) override
    {
        _Note("end " + std::to_string(pose));
        if (pose == m_nPose)
            Finish();
    }
    void BeforeNewState() override { _Note("BeforeNewState"); }
    bool IsKeepPose() override { return m_bKeepPose; }
    bool IsAllowStart() override { return m_bAllowStart; }

    // When false, _Start fails: the log gets a "Not Start" line and the actor ends the state on
    // its next frame.
    bool m_bStarts = true;
    // When true, the actor does not return to the idle pose after this state and starts no rest
    // countdown.
    bool m_bKeepPose = false;
    // When false, SwitchState turns the state away before touching the running or queued ones.
    bool m_bAllowStart = true;
    // Played once at the start when set; its end finishes the state.
    int m_nPose = 0;
    // Queued on the actor when the state ends.
    std::unique_ptr<CActionState> m_pFollower;

protected:
    bool _Start() override
    {
        _Note("_Start");
        if (m_nPose)
            GetCha()->PlayPose(m_nPose, 1, -1, 30, false);
        return m_bStarts;
    }
    // Moving the follower out hands it to the actor for good. The state is still the running one
    // here, so AddState calls its BeforeNewState and queues the follower instead of starting it at
    // once.
    void _End() override
    {
        _Note("_End");
        if (m_pFollower)
            GetActor()->AddState(std::move(m_pFollower));
    }

private:
    void _Note(const std::string& what) { m_pEvents->push_back(m_strName + " " + what); }

    // Not owned; points at the fixture's list.
    Events* m_pEvents;
    std::string m_strName;
};

// A death action that shows how often it ran. The counter belongs to the test and must outlive the
// last Exec.
class CountingDie : public CActorDie {
public:
    explicit CountingDie(int* runs) : m_pRuns(runs) {}
    void Exec() override { ++*m_pRuns; }

private:
    int* m_pRuns;
};

// Characters of the sample harbor, the pacer at 30 frames per second and the
// platform tick held still, so log lines read the same every run.
class ActorTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        // Saved before the change because the pacer is shared; TearDown puts the value back so
        // that later tests don't inherit 30.
        m_nSavedFps = GetFramePacer().GetFPS();
        ASSERT_TRUE(GetFramePacer().SetFPS(30));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 4, 0, 0, 0));
        m_pCha = m_scene->AddCharacter(1);
        ASSERT_NE(m_pCha, nullptr);
        // The tests rely on these values: the failed action reports its move end at 1000 1000, and
        // the state log is named after "Hero".
        m_pCha->SetPos(1000, 1000);
        m_pCha->SetName("Hero");
        // State lines go to the log for the main character only, so the log test depends on this
        // call.
        m_scene->SetMainCha(m_pCha->GetID());
        m_pActor = m_pCha->GetActor();
    }
    void TearDown() override
    {
        // The scene goes first, while m_Events is still alive. Members are destroyed in reverse
        // order of declaration, so without this reset the list would be gone before the scene, and
        // states deleted with the scene would write their notes into it.
        m_scene.reset();
        GetFramePacer().SetFPS(m_nSavedFps);
        WorldSampleTest::TearDown();
    }

    // Builds a state and parks it in m_pNext, so the test can set its flags through the returned
    // pointer before Take() passes it on. A second Make without a Take in between deletes the
    // parked state and leaves a "deleted" note.
    NotingState* Make(const std::string& name, CActor* actor = nullptr, bool send = false, bool over = false)
    {
        m_pNext = std::make_unique<NotingState>(actor ? actor : m_pActor, &m_Events, name, send, over);
        return m_pNext.get();
    }
    std::unique_ptr<CActionState> Take() { return std::move(m_pNext); }
    // Returns the notes so far and leaves the list empty, so each comparison covers only what
    // happened since the last one.
    Events TakeEvents() { return std::exchange(m_Events, {}); }

    platform::ScopedManualTick m_Tick{5000};
    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pCha = nullptr;
    CActor* m_pActor = nullptr;
    Events m_Events;
    std::unique_ptr<NotingState> m_pNext;
    int m_nSavedFps = 30;
};

TEST_F(ActorTest, QueueStartsRunsAndEndsStatesInOrder)
{
    NotingState* first = Make("A");
    EXPECT_TRUE(m_pActor->AddState(Take()));
    EXPECT_EQ(m_pActor->GetCurState(), first);
    EXPECT_EQ(TakeEvents(), (Events{"A _Start"})) << "an idle actor starts the state in the same call";

    // B goes to the back of the queue and C to the front, giving C, B. The running A hears
    // BeforeNewState for both, whichever end the newcomer takes.
    Make("B");
    EXPECT_TRUE(m_pActor->AddState(Take()));
    NotingState* inserted = Make("C");
    EXPECT_TRUE(m_pActor->InsertState(Take()));
    EXPECT_EQ(TakeEvents(), (Events{"A BeforeNewState", "A BeforeNewState"}));
    EXPECT_EQ(m_pActor->PeekNextState(), inserted) << "an inserted state goes before earlier queued ones";
    EXPECT_TRUE(inserted->GetIsWait());

    // D is queued from within A's _End, which explains the extra "A BeforeNewState" after it, and
    // lands at the back: C, B, D. A finished state gets no further FrameMove; the actor goes
    // straight to _End, deletes it and starts the next one in the same frame.
    first->m_pFollower = std::make_unique<NotingState>(m_pActor, &m_Events, "D");
    first->Finish();
    m_pActor->FrameMove();
    EXPECT_EQ(TakeEvents(), (Events{"A _End", "A BeforeNewState", "A deleted", "C _Start"}));
    EXPECT_FALSE(inserted->GetIsWait());

    // The state C's end queued runs before B and D only when queued by End.
    inserted->Finish();
    m_pActor->FrameMove();
    EXPECT_EQ(TakeEvents(), (Events{"C _End", "C deleted", "B _Start"}));
    m_pActor->GetCurState()->Finish();
    m_pActor->FrameMove();
    EXPECT_EQ(TakeEvents(), (Events{"B _End", "B deleted", "D _Start"}));
    m_pActor->GetCurState()->Finish();
    m_pActor->FrameMove();
    EXPECT_EQ(TakeEvents(), (Events{"D _End", "D deleted"}));
    EXPECT_EQ(m_pActor->GetCurState(), nullptr);
    EXPECT_EQ(m_pCha->GetCurPose(), 1) << "the idle pose follows the last state";
}

TEST_F(ActorTest, SwitchStateCancelsOnceAndRefusedStatesGoAlone)
{
    // A reports to the server, so it stays current after Cancel until ServerEnd arrives. That
    // leaves time to switch twice while it is still running.
    NotingState* running = Make("A", nullptr, true);
    m_pActor->AddState(Take());
    Make("B");
    m_pActor->AddState(Take());
    NotingState* refused = Make("R");
    refused->m_bAllowStart = false;
    TakeEvents();

    EXPECT_FALSE(m_pActor->SwitchState(Take()));
    EXPECT_EQ(TakeEvents(), (Events{"R deleted"}));
    EXPECT_EQ(m_pActor->GetCurState(), running);
    EXPECT_FALSE(m_pActor->IsQueueEmpty());

    Make("S");
    // An accepted switch tells the running state first, then empties the queue, then cancels. The
    // new state waits in the queue until A has ended.
    EXPECT_TRUE(m_pActor->SwitchState(Take()));
    EXPECT_EQ(TakeEvents(), (Events{"A BeforeNewState", "B deleted", "A Cancel"}));
    EXPECT_TRUE(running->GetIsCancel());

    Make("T");
    EXPECT_TRUE(m_pActor->SwitchState(Take()));
    EXPECT_EQ(TakeEvents(), (Events{"A BeforeNewState", "S deleted"})) << "a cancelled state is not cancelled again";

    // The server's answer to the cancel ends A; T starts on that frame.
    running->ServerEnd(0);
    // ServerEnd alone does not remove A. Its own FrameMove still runs once, and then _End, the
    // deletion and T's start follow in the same frame.
    m_pActor->FrameMove();
    EXPECT_EQ(TakeEvents(), (Events{"A ServerEnd 0", "A FrameMove", "A _End", "A deleted", "T _Start"}));
}

TEST_F(ActorTest, DeadActorRefusesQueueingButSwitchStillQueues)
{
    CShadeEff* shadow = m_scene->GetShadeEff(0);
    ASSERT_NE(shadow, nullptr);
    shadow->SetValid(true);
    m_pCha->AddShadeID(0);
    Make("A");
    m_pActor->AddState(Take());
    m_pActor->SetIsDie(true);
    EXPECT_TRUE(shadow->IsHide()) << "a dead character casts no shadow";
    TakeEvents();
    Make("B");
    // A refused state is destroyed inside the call, as the "deleted" notes show, so a pointer to
    // it must not be used afterwards.
    EXPECT_FALSE(m_pActor->AddState(Take()));
    Make("C");
    EXPECT_FALSE(m_pActor->InsertState(Take()));
    EXPECT_EQ(TakeEvents(), (Events{"B deleted", "C deleted"}));
    Make("D");
    EXPECT_TRUE(m_pActor->SwitchState(Take()));
    EXPECT_EQ(m_pActor->PeekNextState()->GetClassName(), std::string("NotingState"));

    // A reporting state cannot start for the dead character.
    NotingState* reporting = Make("E", nullptr, true);
    m_pActor->FinishState();
    m_pActor->FrameMove();
    TakeEvents();
    // E is marked finished and over but not deleted by this call, so the reporting pointer can
    // still be read below.
    EXPECT_TRUE(m_pActor->SwitchState(Take()));
    EXPECT_TRUE(reporting->IsFinish());
    EXPECT_TRUE(reporting->GetIsOver());
    EXPECT_EQ(TakeEvents(), Events{}) << "its own start never runs";
}

TEST_F(ActorTest, LivingAgainShowsTheShadowAndStandsIdle)
{
    CShadeEff* shadow = m_scene->GetShadeEff(0);
    ASSERT_NE(shadow, nullptr);
    shadow->SetValid(true);
    m_pCha->AddShadeID(0);
    m_pActor->SetIsDie(true);
    // Pose 7 is played so that the return to pose 1 can be told from a pose that never changed.
    m_pCha->PlayPose(7, 1, -1, 30, false);
    m_pActor->SetIsDie(false);
    EXPECT_FALSE(shadow->IsHide());
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
}

TEST_F(ActorTest, FailedActionEndsTheServerSideThenTheMoveAtThePosition)
{
    Make("A");
    m_pActor->AddState(Take());
    Make("B");
    m_pActor->AddState(Take());
    TakeEvents();
    // The queue is dropped first, then the running state gets both ends with flags 0. It is not
    // deleted here, and the move end carries the position given in SetUp.
    m_pActor->FailedAction();
    EXPECT_EQ(TakeEvents(), (Events{"B deleted", "A ServerEnd 0", "A MoveEnd 1000 1000 0"}));
}

TEST_F(ActorTest, FindStateMatchesTheExactClassOnly)
{
    auto move = std::make_unique<CServerMoveState>(m_pActor);
    CActionState* serverMove = move.get();
    m_pActor->AddState(std::move(move));
    auto pose = std::make_unique<CPoseState>(m_pActor);
    CActionState* queuedPose = pose.get();
    m_pActor->AddState(std::move(pose));

    // The running CServerMoveState does not answer to CMoveState. The search covers the running
    // state as well as the queue, where the CPoseState is found.
    EXPECT_EQ(m_pActor->FindState(typeid(CMoveState)), nullptr);
    EXPECT_EQ(m_pActor->FindState(typeid(CServerMoveState)), serverMove);
    EXPECT_EQ(m_pActor->FindState(typeid(CPoseState)), queuedPose);
}

TEST_F(ActorTest, KeepPoseStateLeavesItsPoseAndNoRestCountdown)
{
    m_pActor->PlayIdlePose();
    NotingState* state = Make("A");
    state->m_bKeepPose = true;
    state->m_nPose = 7;
    m_pActor->AddState(Take());
    EXPECT_EQ(m_pActor->GetIdleCount(), 0) << "acting stops the rest countdown";
    state->Finish();
    m_pActor->FrameMove();
    EXPECT_EQ(m_pCha->GetCurPose(), 7);
    // 1000 frames are more than the 960 of a full countdown, so a countdown left running would
    // have brought the rest pose by now.
    for (int frame = 0; frame < 1000; ++frame)
        m_pActor->FrameMove();
    EXPECT_EQ(m_pActor->GetIdleCount(), 0);
    EXPECT_EQ(m_pCha->GetCurPose(), 7);
}

TEST_F(ActorTest, RestPoseComesOncePer960IdleFramesAndNeverWhileDead)
{
    m_pActor->PlayIdlePose();
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
    EXPECT_EQ(m_pActor->GetIdleCount(), CActor::kPlayerRestFrames);
    // Starts at 1 and so runs 959 frames of the 960, leaving the idle pose in place; the single
    // FrameMove after the check is the 960th and brings the rest pose.
    for (int frame = 1; frame < CActor::kPlayerRestFrames; ++frame)
        m_pActor->FrameMove();
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
    m_pActor->FrameMove();
    EXPECT_EQ(m_pCha->GetCurPose(), CActor::kRestPose);
    // Long enough for two more countdowns. The count stays at 0 because only the end of the rest
    // pose starts a new one.
    for (int frame = 0; frame < 2000; ++frame)
        m_pActor->FrameMove();
    EXPECT_EQ(m_pActor->GetIdleCount(), 0);

    // Its end brings the idle pose and a new countdown.
    m_pActor->ActionEnd(CActor::kRestPose);
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
    EXPECT_EQ(m_pActor->GetIdleCount(), CActor::kPlayerRestFrames);

    m_pActor->SetIsDie(true);
    for (int frame = 0; frame < 2000; ++frame)
        m_pActor->FrameMove();
    m_pActor->ActionEnd(CActor::kRestPose);
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
    EXPECT_EQ(m_pActor->GetIdleCount(), CActor::kPlayerRestFrames);
}

TEST_F(ActorTest, RestCountdownFollowsTheKindOfCharacter)
{
    platform::SRand(77);
    // Repeats the draw expected from PlayIdlePose: the remainder is 0 to 14, so the count lies
    // between 3 * 32 = 96 and 17 * 32 = 544 frames. The other rows expect a fixed count, with -1
    // for kinds that get no countdown.
    const int expectedMonster = (platform::Rand() % 15 + 3) * 32;
    const struct {
        int ctrl;
        int chaType;
        int count;
    } kCases[] = {{CCharacter::kCtrlPlayer, 1, 960},     {CCharacter::kCtrlPlayer, 2, -1},
                  {CCharacter::kCtrlMonster, 4, expectedMonster}, {CCharacter::kCtrlMonster, 1, -1},
                  {CCharacter::kCtrlNPC, 1, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.ctrl) + " " + std::to_string(c.chaType));
        m_pCha->SetCtrlType(c.ctrl);
        m_pCha->SetChaType(c.chaType);
        // Seeding again before each case makes the monster's draw the first one after seed 77, the
        // same as the one behind expectedMonster. An extra draw in between would break the match.
        platform::SRand(77);
        m_pActor->PlayIdlePose();
        EXPECT_EQ(m_pActor->GetIdleCount(), c.count);
    }
    // Moves the shared generator off seed 77 so the tests that follow don't continue its sequence.
    platform::SRand(1);
}

TEST_F(ActorTest, HarmPoolGrowsWithALogLineAndReusesFreedHarms)
{
    // A new harm carries the reserved fight ID, which marks it as taken before a real ID is set;
    // the second call therefore makes another one instead of returning the first.
    CServerHarm* first = m_pActor->CreateHarmMgr();
    CServerHarm* second = m_pActor->CreateHarmMgr();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetFightID(), CServerHarm::kReservedFightID);
    // The first line is the stand pose the scene starts every new character in.
    const std::string start = "Pose:1, type:2, time:-1\n";
    EXPECT_EQ(ReadLogText(m_pCha->GetLogName()),
              start + "CServerHarm CreateHarmMgr, Size[1]\nCServerHarm CreateHarmMgr, Size[2]\n");

    second->SetFightID(42);
    second->AddReady();
    second->SetIsOuter(true);
    EXPECT_EQ(m_pActor->FindHarm(42), second);
    EXPECT_EQ(m_pActor->FindHarm(43), nullptr);
    // Freed, the harm goes back to the pool and the next request gets the same object with its
    // ready count and outer flag cleared. The pool stays at two, so no "Size[3]" line appears in
    // the log.
    second->Free();
    CServerHarm* reused = m_pActor->CreateHarmMgr();
    EXPECT_EQ(reused, second);
    EXPECT_EQ(reused->GetReady(), 0);
    EXPECT_FALSE(reused->GetIsOuter());
    EXPECT_EQ(m_pActor->GetHarmCount(), 2);
    EXPECT_EQ(ReadLogText(m_pCha->GetLogName()),
              start + "CServerHarm CreateHarmMgr, Size[1]\nCServerHarm CreateHarmMgr, Size[2]\n"
              "CServerHarm SetIsOuter, FightID[42], Ready[1], Size[0], IsOuter[1], OldOuter[0]\n");
}

TEST_F(ActorTest, ResetDropsStatesAndRunsTheDeathActionsOnce)
{
    Make("A");
    m_pActor->AddState(Take());
    Make("B");
    m_pActor->AddState(Take());
    int runs = 0;
    EXPECT_TRUE(m_pActor->AddDieAction(std::make_unique<CountingDie>(&runs)));
    EXPECT_TRUE(m_pActor->AddDieAction(std::make_unique<CountingDie>(&runs)));
    CServerHarm* harm = m_pActor->CreateHarmMgr();
    harm->SetIsOuter(true);
    TakeEvents();
    // Queued states go before the running one, and neither gets Cancel or _End, only deletion. The
    // death actions are used up by this run, which is why RunDieActions below leaves the count at
    // 2.
    m_pActor->Reset();
    EXPECT_EQ(TakeEvents(), (Events{"B deleted", "A deleted"}));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(harm->GetIsOuter());
    m_pActor->RunDieActions();
    EXPECT_EQ(runs, 2);
}

TEST_F(ActorTest, MainCharacterStateLinesReadTheSameEveryRun)
{
    RequestRecorder requests;
    NotingState* outer = Make("A", nullptr, true);
    m_pActor->AddState(Take());
    auto inner = std::make_unique<NotingState>(m_pActor, &m_Events, "I", true);
    // A state with a parent is driven by hand here and never queued on the actor. Its log lines
    // are indented by one tab, and its end is not followed by the blank line that closes a
    // top-level state.
    inner->SetParent(outer);
    inner->Start();
    inner->Cancel();
    // The second cancel must leave neither a log line nor a request. With one request from the
    // inner state and one from the outer, the recorder ends at 2.
    inner->Cancel();
    inner->End();
    outer->Cancel();
    outer->ServerEnd(0);
    m_pActor->FrameMove();
    NotingState* refusing = Make("R");
    // A failed start still counts as a state that ran: the log shows start, "Not Start" and end,
    // and the actor removes it on the next frame.
    refusing->m_bStarts = false;
    m_pActor->AddState(Take());
    m_pActor->FrameMove();
    Make("O", nullptr, false, true);
    m_pActor->AddState(Take());
    m_pActor->GetCurState()->Cancel();
    m_pActor->FrameMove();
    EXPECT_EQ(m_pActor->GetCurState(), nullptr) << "a one-shot ends on its first frame";

    EXPECT_EQ(ReadLogText("state-Hero"), "NotingState-start, Tick:5000\n"
                                         "\tNotingState-start, Tick:5000\n"
                                         "  \tNotingState-cancel, Tick:5000\n"
                                         "\tNotingState-end, Tick:5000\n"
                                         "  NotingState-cancel, Tick:5000\n"
                                         "NotingState-end, Tick:5000\n"
                                         "\n"
                                         "NotingState-start, Tick:5000\n"
                                         "NotingState-Not Start, Tick:5000\n"
                                         "NotingState-end, Tick:5000\n"
                                         "\n"
                                         "NotingState-start, Tick:5000\n"
                                         "NotingState-end, Tick:5000\n"
                                         "\n");
    EXPECT_EQ(requests.Get().nEndCount, 2) << "each reporting state asked the server once to end it";
}

TEST_F(ActorTest, OtherCharactersWriteNoStateLines)
{
    CCharacter* other = m_scene->AddCharacter(1);
    ASSERT_NE(other, nullptr);
    other->SetName("Other");
    auto state = std::make_unique<NotingState>(other->GetActor(), &m_Events, "X");
    CActionState* running = state.get();
    other->GetActor()->AddState(std::move(state));
    // Goes through start, cancel, server end and a frame, as the main character's states do, so
    // the empty log comes from whose state it is and not from a lack of events.
    running->Cancel();
    running->ServerEnd(0);
    other->GetActor()->FrameMove();
    EXPECT_EQ(ReadLog("state-Other"), "");
}

TEST_F(ActorTest, SecondFightIdIsKeptOutWithALine)
{
    CPoseState state(m_pActor);
    EXPECT_EQ(state.GetFightID(), CActionState::kNoFightID);
    state.SetFightID(12);
    // The first ID wins: 12 stays, and the log line names the rejected 13 along with the class.
    state.SetFightID(13);
    EXPECT_EQ(state.GetFightID(), 12);
    char line[128];
    std::snprintf(line, sizeof(line), Text(409), "CPoseState", 13);
    EXPECT_EQ(ReadLogText("state"), line);
}

// The model's own pose events reach the running state through the
// character, and the idle pose follows when the state ends alone.
TEST_F(ActorTest, ModelPoseEventsReachTheStateInOrder)
{
    NotingState* state = Make("A");
    state->m_nPose = 7;
    m_pActor->AddState(Take());
    // Drives the character rather than the actor, since the pose events come from its model. The
    // limit of 60 frames keeps the test from hanging if the pose never ends.
    for (int frame = 0; frame < 60 && m_pActor->GetCurState(); ++frame)
        m_pCha->FrameMove(CGameApp::GetCurTick());
    Events events = TakeEvents();
    // How many frames the pose lasts is not what is tested, so the repeated frame notes are
    // removed and only the order of the other events counts.
    std::erase(events, "A FrameMove");
    EXPECT_EQ(events, (Events{"A _Start", "A begin 7", "A key 7 0", "A end 7", "A _End", "A deleted"}));
    EXPECT_EQ(m_pCha->GetCurPose(), 1);
    EXPECT_EQ(m_pActor->GetIdleCount(), CActor::kPlayerRestFrames);
}

} // namespace
