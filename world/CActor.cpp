/*
 * Runs a character's states one at a time and passes frames, pose events and server refusals to
 * the current one. AddState, InsertState and SwitchState take ownership of a state; on an idle
 * actor it starts at once, otherwise it waits in the queue. FrameMove ends a finished state,
 * deletes it and starts the next, or returns to the idle pose. ClearQueue leaves the running state
 * alone, so a cancelled or finished state is gone only after FrameMove has ended it. Harms are
 * reused through a pool, and death actions are run once and dropped.
 */
#include "world/CActor.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "scene/CIsSkillUse.h"
#include "world/AttackStates.h"
#include "world/CActionState.h"
#include "world/CActorDie.h"
#include "world/CCharacter.h"
#include "world/CServerHarm.h"
#include "world/CSkillStateMgr.h"
#include "world/OtherStates.h"

namespace {

constexpr uint32_t kPlayOnce = 1;
constexpr uint32_t kPlayLoop = 5;
constexpr int kPoseFrameRate = 30;
constexpr int kRestingMonsterKind = 4;

} // namespace

CActor::CActor(CCharacter* cha) : m_pCha(cha) {}

// The states go first: an attack state unbinds its harm when it is deleted.
CActor::~CActor()
{
    ClearQueue();
    m_pCurState.reset();
}

bool CActor::AddState(std::unique_ptr<CActionState> state) { return _QueueState(std::move(state), QueueEnd::kTail); }

bool CActor::InsertState(std::unique_ptr<CActionState> state) { return _QueueState(std::move(state), QueueEnd::kHead); }

bool CActor::_QueueState(std::unique_ptr<CActionState> state, QueueEnd end)
{
    // The state came in by value, so a refusal also deletes it.
    if (m_bDie)
        return false;
    _StopRestCountdown();
    if (!m_pCurState) {
        _MakeCurrent(std::move(state));
        return true;
    }
    m_pCurState->BeforeNewState();
    // A waiting state cannot be cancelled under the base rule; _MakeCurrent lifts the mark just
    // before the start.
    state->SetIsWait(true);
    if (end == QueueEnd::kHead)
        m_Queue.push_front(std::move(state));
    else
        m_Queue.push_back(std::move(state));
    return true;
}

bool CActor::SwitchState(std::unique_ptr<CActionState> state)
{
    // Asked before anything is touched: a refusal leaves the running state and the queue as they
    // were.
    if (!state->IsAllowStart())
        return false;
    _StopRestCountdown();
    if (!m_pCurState) {
        ClearQueue();
        _MakeCurrent(std::move(state));
        return true;
    }
    m_pCurState->BeforeNewState();
    ClearQueue();
    // Cancel need not finish the state, so the new one is queued even then and starts once the old
    // one has ended.
    if (!m_pCurState->GetIsCancel())
        m_pCurState->Cancel();
    state->SetIsWait(true);
    m_Queue.push_back(std::move(state));
    return true;
}

// The rest pose waits while the character acts; an off countdown stays off.
void CActor::_StopRestCountdown()
{
    if (m_nIdleCount > 0)
        m_nIdleCount = 0;
}

void CActor::_MakeCurrent(std::unique_ptr<CActionState> state)
{
    state->SetIsWait(false);
    // Made current before Start, so that a state added during Start is queued behind it instead of
    // starting inside it.
    m_pCurState = std::move(state);
    m_pCurState->Start();
}

void CActor::CancelState()
{
    ClearQueue();
    if (m_pCurState)
        m_pCurState->Cancel();
}

void CActor::CancelOrIdle()
{
    ClearQueue();
    if (m_pCurState)
        m_pCurState->Cancel();
    else
        PlayIdlePose();
}

void CActor::FinishState()
{
    ClearQueue();
    if (m_pCurState)
        m_pCurState->Finish();
}

void CActor::FailedAction()
{
    ClearQueue();
    if (!m_pCurState)
        return;
    _ReportRefusedSkill();
    // Both notices are given because a class may override either; the move is ended at the
    // character's current point with no flags.
    m_pCurState->ServerEnd(0);
    m_pCurState->MoveEnd(m_pCha->GetCurX(), m_pCha->GetCurY(), 0);
}

void CActor::_ReportRefusedSkill() const
{
    const auto* attack = dynamic_cast<const CWaitAttackState*>(m_pCurState.get());
    if (!attack || !attack->GetSkill() || m_pCha != CGameScene::GetMainCha() || !g_pGameApp)
        return;
    if (!g_SkillUse.CheckSkill(attack->GetSkill(), m_pCha))
        g_pGameApp->SysInfo("%s", g_SkillUse.GetError());
}

void CActor::ClearQueue()
{
    while (!m_Queue.empty())
        m_Queue.pop_front();
}

CActionState* CActor::FindState(const std::type_info& type) const
{
    // The class must match exactly; a state of a derived class is passed over.
    if (m_pCurState && typeid(*m_pCurState) == type)
        return m_pCurState.get();
    for (const auto& state : m_Queue)
        if (typeid(*state) == type)
            return state.get();
    return nullptr;
}

CActionState* CActor::GetServerState() const
{
    if (m_pCurState && !m_pCurState->GetIsOver())
        return m_pCurState.get();
    for (const auto& state : m_Queue)
        if (!state->GetIsOver())
            return state.get();
    return nullptr;
}

CActionState* CActor::FindStateByFightID(int fightId) const
{
    if (m_pCurState && m_pCurState->GetFightID() == fightId)
        return m_pCurState.get();
    for (const auto& state : m_Queue)
        if (state->GetFightID() == fightId)
            return state.get();
    return nullptr;
}

void CActor::SetIsDie(bool die)
{
    m_bDie = die;
    m_pCha->RefreshShadow();
    if (!die)
        PlayIdlePose();
}

void CActor::PlayIdlePose()
{
    if (m_bDie)
        return;
    m_pCha->PlayPose(m_pCha->GetFightPose(kIdlePose), kPlayLoop, -1, kPoseFrameRate, false);
    m_nIdleCount = -1;
    // Other characters keep -1, which leaves the countdown off. The monster formula gives 3 * 32 =
    // 96 frames for a remainder of 0 and 17 * 32 = 544 for 14.
    if (m_pCha->IsPlayer() && !m_pCha->IsBoat())
        m_nIdleCount = kPlayerRestFrames;
    else if (m_pCha->IsMonster() && m_pCha->GetChaType() == kRestingMonsterKind)
        m_nIdleCount = (platform::Rand() % 15 + 3) * 32;
}

bool CActor::PlayPose(int pose, bool keepPose, bool report)
{
    auto state = std::make_unique<CPoseState>(this);
    state->SetPose(pose);
    state->SetIsKeepPose(keepPose);
    state->SetIsSend(report);
    return SwitchState(std::move(state));
}

void CActor::FrameMove()
{
    if (!m_pCurState) {
        if (m_bDie || m_pCha->GetSkillStateMgr()->GetActiveCnt() != 0)
            return;
        // The pose fires only on the step from 1 to 0; at 0 or below the count stays put until
        // PlayIdlePose sets it again, as ActionEnd does after the rest pose.
        if (m_nIdleCount >= 1 && --m_nIdleCount == 0 &&
            ((m_pCha->IsPlayer() && !m_pCha->IsBoat()) || m_pCha->IsMonster()))
            m_pCha->PlayPose(kRestPose, kPlayOnce, -1, kPoseFrameRate, false);
        return;
    }
    if (!m_pCurState->IsFinish())
        m_pCurState->FrameMove();
    // Tested again so that a state finished by its own FrameMove is ended in the same frame.
    if (m_pCurState && m_pCurState->IsFinish())
        _EndCurrent();
}

// The queue is looked at only after End, so a state that End itself queued
// runs next.
void CActor::_EndCurrent()
{
    m_pCurState->End();
    if (m_Queue.empty()) {
        // Asked while the state still exists, since the next line deletes it.
        const bool keepPose = m_pCurState->IsKeepPose();
        m_pCurState.reset();
        if (!keepPose)
            PlayIdlePose();
        return;
    }
    std::unique_ptr<CActionState> next = std::move(m_Queue.front());
    m_Queue.pop_front();
    // The old state is deleted before the next one starts, so its destructor cannot disturb what
    // Start sets up.
    m_pCurState.reset();
    _MakeCurrent(std::move(next));
}

void CActor::ActionBegin(int pose)
{
    if (m_pCurState)
        m_pCurState->ActionBegin(pose);
}

void CActor::ActionFrame(int pose, int key)
{
    if (m_pCurState)
        m_pCurState->ActionFrame(pose, key);
}

void CActor::ActionEnd(int pose)
{
    if (m_pCurState)
        m_pCurState->ActionEnd(pose);
    else if (!m_bDie && pose == kRestPose)
        PlayIdlePose();
}

void CActor::Reset()
{
    ClearQueue();
    m_pCurState.reset();
    for (const auto& harm : m_Harms) {
        if (harm->IsFree())
            continue;
        // Releasing the held results may free the harm, which is why IsFree is asked a second time
        // below.
        harm->ExecAll();
        harm->SetIsOuter(false);
        // The attack that owed it impacts is gone with the states.
        if (!harm->IsFree()) {
            LG(m_pCha->GetLogName(), "CServerHarm Over(Reset), FightID[%d], Ready[%d]\n", harm->GetFightID(),
               harm->GetReady());
            harm->Free();
        }
    }
    RunDieActions();
}

void CActor::RunDieActions()
{
    std::vector<std::unique_ptr<CActorDie>> actions;
    // The list is emptied first: an action added while these run lands in the new list and does
    // not upset the loop.
    actions.swap(m_DieActions);
    for (const auto& action : actions)
        action->Exec();
    m_pCha->GetSkillStateMgr()->Clear();
}

bool CActor::AddDieAction(std::unique_ptr<CActorDie> action)
{
    m_DieActions.push_back(std::move(action));
    return true;
}

CServerHarm* CActor::CreateHarmMgr()
{
    for (const auto& harm : m_Harms) {
        if (harm->IsFree()) {
            harm->Reset();
            return harm.get();
        }
    }
    m_Harms.push_back(std::make_unique<CServerHarm>(this));
    LG(m_pCha->GetLogName(), "CServerHarm CreateHarmMgr, Size[%d]\n", static_cast<int>(m_Harms.size()));
    return m_Harms.back().get();
}

CServerHarm* CActor::FindHarm(int fightId) const
{
    for (const auto& harm : m_Harms)
        if (harm->GetFightID() == fightId)
            return harm.get();
    return nullptr;
}
