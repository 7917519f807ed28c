/*
 * Carries an attack from the walk to the target, through the turn, to the attack pose, and lets a
 * tracing attack queue its own successor. _Start checks the skill, sets the reach and the
 * interval, starts the embedded move state and only then sends the request, which carries that
 * move's path. FrameMove advances the phases approach, turn and attack, while server answers and
 * pose events set the flags and counts it reads. A stopped move, or an ended action whose pose has
 * played, finishes the state; the tracing class then decides in _End whether to attack again.
 */
#include "world/AttackStates.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CCommandObj.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "scene/CIsSkillUse.h"
#include "tables/CChaRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tables/GameRules.h"
#include "ui/CBoothMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kTextBoothLevel = 400;
// A ground-point skill aims at most this far ahead of a running target.
constexpr int kRunAheadLimit = 100;
// The server point beyond which a continuous attack chases again.
constexpr int kChaseDistance = 199;
constexpr float kCancelSpeedUp = 100.0f;
constexpr int kKeyCountUsed = -9999;
constexpr int kTraceStopServerFlags = 0x10 | 0x40 | 0x80 | 0x200 | 0x400;
constexpr int kTraceStopMoveFlags = 0x4 | 0x10 | 0x20;

uint32_t Now() { return CGameApp::GetCurTick(); }

int RadiusOf(const CCharacter* cha)
{
    const CChaRecord* record = cha ? cha->GetDefaultChaInfo() : nullptr;
    return record ? record->sRadius : 0;
}

int SeaKindOf(const CCharacter* cha)
{
    const CChaRecord* record = cha->GetDefaultChaInfo();
    return record ? record->chSeaKind : 0;
}

// The level the skill's job list gives the job; -2 when the job is not on it.
int JobLevelOf(const CSkillRecord& skill, int job)
{
    if (skill.chJobLevel[0][0] == CSkillRecord::kAnyJob)
        return skill.chJobLevel[0][1];
    for (const auto& entry : skill.chJobLevel) {
        if (entry[0] == CSkillRecord::kEndOfList)
            break;
        if (entry[0] == job)
            return entry[1];
    }
    return CSkillRecord::kEndOfList;
}

} // namespace

CAttackState::CAttackState(CActor* actor) : CWaitAttackState(actor), m_MoveState(actor)
{
    m_bIsSend = true;
    m_MoveState.SetParent(this);
    m_MoveState.SetHold(0);
    // The move does not report on its own; its path travels inside the skill request.
    m_MoveState.SetIsSend(false);
}

// SwitchState asks this before queueing and _Start asks again, as the target or the cooldown may
// have changed while the state waited. A continuous skill is not held to the cooldown.
bool CAttackState::IsAllowStart()
{
    if (!m_pSkill || !m_pAttacker->IsValid())
        return false;
    if (m_pTarget ? !m_pTarget->IsValid() : !IsGroundPointSkill(m_pSkill))
        return false;
    if (!_IsContinuous() && !m_pSkill->IsCoolDownOver(Now()))
        return false;
    if (m_bNoCheck || g_SkillUse.IsUse(m_pSkill, m_pAttacker, m_pTarget))
        return true;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", g_SkillUse.GetError());
    return false;
}

bool CAttackState::_StartBoothSkill()
{
    const int bagLevel = m_pSkill->GetBagLevel();
    // A job missing from the list yields -2 and so falls short of any bag level from -1 up.
    const int jobLevel = JobLevelOf(*m_pSkill, m_pAttacker->GetChaAttr().Get(SChaAttr::kJob));
    if (jobLevel < bagLevel) {
        LG("error", "%s", FormatMessageText(Text(kTextBoothLevel), bagLevel, jobLevel).c_str());
        return false;
    }
    g_stBoothMgr.SetupBooth(bagLevel);
    Finish();
    return true;
}

bool CAttackState::_Approach()
{
    // A skill without range is used on the spot, so the attack begins before the request goes out.
    if (m_pSkill->GetRange() <= 0) {
        SetTargetPos(m_pAttacker->GetServerPosX(), m_pAttacker->GetServerPosY());
        Attack();
        return true;
    }
    if (m_pTarget) {
        const int serverX = m_pTarget->GetServerPosX();
        const int serverY = m_pTarget->GetServerPosY();
        const int curX = m_pTarget->GetCurX();
        const int curY = m_pTarget->GetCurY();
        // A target drawn at (0, 0) with its server point at (300, 0) is aimed at 100 units along
        // that line; with the server point at (80, 0) that point itself is used.
        if (IsGroundPointSkill(m_pSkill) && GetDistance(curX, curY, serverX, serverY) > kRunAheadLimit) {
            int x = 0;
            int y = 0;
            GetDistancePos(curX, curY, serverX, serverY, kRunAheadLimit, x, y);
            SetTargetPos(x, y);
        } else {
            SetTargetPos(serverX, serverY);
        }
    }
    m_MoveState.SetTarget(m_nTargetX, m_nTargetY);
    m_MoveState.Start();
    // A move still under way goes on in FrameMove; one that finished at once is accepted only if
    // the attacker's server position is already in reach.
    if (!m_MoveState.IsFinish())
        return true;
    if (GetDistance(m_pAttacker->GetServerPosX(), m_pAttacker->GetServerPosY(), m_nTargetX, m_nTargetY) >
        m_nAttackDistance)
        return false;
    FaceTarget();
    return true;
}

bool CAttackState::_IsTargetInReach() const
{
    if (IsGroundPointSkill(m_pSkill) || !m_pTarget)
        return GetDistance(m_pAttacker->GetServerPosX(), m_pAttacker->GetServerPosY(), m_nTargetX, m_nTargetY) <=
               m_nAttackDistance;
    return m_pTarget->GetDistance(m_pAttacker) <= m_nAttackDistance;
}

void CAttackState::_SendSkillRequest()
{
    std::memset(&m_SkillInfo, 0, sizeof(m_SkillInfo));
    m_SkillInfo.chApproach = stNetSkillInfo::kApproachByPath;
    m_SkillInfo.lSkillID = m_pSkill->sID;
    if (IsGroundPointSkill(m_pSkill)) {
        m_SkillInfo.lTargetA = static_cast<uint32_t>(m_nTargetX);
        m_SkillInfo.lTargetB = static_cast<uint32_t>(m_nTargetY);
    } else if (m_pTarget) {
        m_SkillInfo.lTargetA = m_pTarget->GetWorldID();
        m_SkillInfo.lTargetB = m_pTarget->GetServerHandle();
    }
    stNetMoveInfo& path = m_SkillInfo.stPath;
    if (!m_MoveState.IsFinish()) {
        path = m_MoveState.GetMoveInfo();
    } else {
        path.points[0] = {m_pAttacker->GetServerPosX(), m_pAttacker->GetServerPosY()};
        path.points[1] = {m_nTargetX, m_nTargetY};
        path.nCount = 2;
    }
    path.nPing = g_pNetIF ? static_cast<int32_t>(g_pNetIF->GetAveragePing()) : 1;
    CS_BeginAction(m_pAttacker, kActionSkill, &m_SkillInfo, this);
    LG(m_pAttacker->GetLogName(), "FireSpeed:%d\n", m_nFireSpeed);
    m_pSkill->SetNextUseTime(Now(), static_cast<uint32_t>(m_nFireSpeed));
}

bool CAttackState::_Start()
{
    if (m_pAttacker->IsMainCha()) {
        CCharacter::ResetReadySkill();
        s_dwLastAttackTick = CGameApp::GetCurTick();
    }
    if (!IsAllowStart())
        return false;
    if (m_pSkill->sID == kBoothSkill)
        return _StartBoothSkill();
    if (m_pCommand && !m_pCommand->IsAllowUse())
        return false;
    // Reach adds both radii to the range: radii 40 and 60 with range 200 give 300. With no target
    // its radius counts as 0.
    if (m_pSkill->GetRange() >= 1)
        m_nAttackDistance = RadiusOf(m_pAttacker) + m_pSkill->GetRange() + RadiusOf(m_pTarget);
    // Exactly the text "0" selects the attacker's own attack interval; any other text selects the
    // skill's cooldown.
    const bool fromAttacker = std::strcmp(m_pSkill->szCol44, "0") == 0;
    SetFireSpeed(fromAttacker ? m_pAttacker->GetChaAttr().Get(SChaAttr::kAttackInterval)
                              : m_pSkill->GetBagCoolDown());
    if (!_Approach())
        return false;
    _SendSkillRequest();
    RefreshSpeedFactors();
    // A skill that attacked while approaching (range 0) does not attack again.
    if (m_nPhase == kPhaseApproach && _IsTargetInReach())
        FaceTarget();
    if (m_nPhase == kPhaseApproach && !m_MoveState.IsFinish())
        m_MoveState._Predict();
    return true;
}

void CAttackState::Attack()
{
    if (m_pCommand)
        m_pCommand->Exec();
    CWaitAttackState::Attack();
    m_pAttacker->StopMove();
    m_pSkill->SetNextUseTime(Now(), static_cast<uint32_t>(m_nFireSpeed));
    // Kept for _SpeedUpCancel, which leaves the pose at its normal speed until this tick unless
    // the skill hits in flight.
    m_dwNextAllowTick = Now() + static_cast<uint32_t>(m_nFireSpeed);
}

void CAttackState::FrameMove()
{
    if (!m_MoveState.IsFinish()) {
        m_MoveState.FrameMove();
        if (m_MoveState.IsFinish()) {
            // A move the server stopped ends the whole attack here; a normal arrival goes on to
            // face the target, unless the attack has already begun.
            if (m_bMoveStopped)
                Finish();
            else if (m_nPhase != kPhaseAttack)
                FaceTarget();
        }
    } else if (m_nPhase == kPhaseApproach) {
        FaceTarget();
    }
    if (IsFinish())
        return;
    // The server may end the action before the pose has played, so one full pose end is awaited. A
    // continuous attack does not finish here.
    if (m_bIsOver && !_IsContinuous() && m_nPoseEndCount >= 1) {
        Finish();
        return;
    }
    if (m_nPhase == kPhaseTurn) {
        if (m_bMoveStopped)
            Finish();
        else if (!m_pAttacker->IsTurning())
            Attack();
    } else if (m_nPhase == kPhaseAttack) {
        if (_ShouldKeepFacing() && !m_bMoveStopped)
            _TurnToTarget();
        // At least one key frame must have passed, a cancel must have been requested, and the
        // server must have ended the action or the move.
        if (m_nKeyCount >= 1 && m_bCancelRequested && (m_bIsOver || m_bMoveStopped))
            _SpeedUpCancel();
    }
}

// The rest of the pose plays at once; a skill whose hit rides on its flight
// need not wait for the attack interval.
void CAttackState::_SpeedUpCancel()
{
    // The signed difference survives a wrap of the tick: at tick 5 with 0xFFFFFFF0 as the allowed
    // tick it is 21, so the interval has passed.
    if (m_pSkill->sHitMode != SkillHitInfo::kStyleFlight && static_cast<int32_t>(Now() - m_dwNextAllowTick) < 0)
        return;
    const float velocity = m_pAttacker->GetPoseVelocity();
    LG(m_pAttacker->GetLogName(), "change pose velocity:%f, actionkeycount:%d\n", velocity, m_nKeyCount);
    m_pAttacker->SetPoseVelocity(velocity * kCancelSpeedUp);
    m_nKeyCount = kKeyCountUsed;
}

void CAttackState::PushPoint(int x, int y)
{
    if (m_nPhase == kPhaseApproach) {
        m_MoveState.PushPoint(x, y);
        return;
    }
    // Past the approach, only a continuous attack takes new points: one 199 away is still ignored,
    // one 200 away starts the chase.
    if (!_IsContinuous() || GetDistance(x, y, m_pAttacker->GetCurX(), m_pAttacker->GetCurY()) <= kChaseDistance)
        return;
    m_MoveState.PushPoint(x, y);
    m_MoveState.StartMovePose();
    m_nPhase = kPhaseApproach;
}

void CAttackState::MoveEnd(int x, int y, int flags)
{
    m_MoveState.MoveEnd(x, y, flags);
    // Any other flag value marks the move as stopped, and FrameMove or the next ActionEnd then
    // finishes the state.
    if (flags == kMoveEndInReach)
        m_pSkill->SetNextUseTime(Now(), static_cast<uint32_t>(m_nFireSpeed));
    else
        m_bMoveStopped = true;
}

void CAttackState::Cancel()
{
    // Noted even when the cancel is refused below: an attack the server has ended refuses it, yet
    // the note still lets FrameMove speed up the pose.
    m_bCancelRequested = true;
    if (!IsAllowCancel())
        return;
    m_bIsCancel = true;
    if (m_bIsSend && (_IsContinuous() || m_nPhase == kPhaseApproach))
        CS_EndAction(this);
}

bool CAttackState::IsAllowCancel()
{
    const bool allow = CActionState::IsAllowCancel();
    LG(m_pAttacker->GetLogName(),
       "Attack Cancel- AllowCancel:%d, IsWait:%d, IsCancle:%d, IsOver:%d, FightID:%d, Skill:%s\n", allow,
       GetIsWait(), m_bIsCancel, m_bIsOver, m_nFightID, m_pSkill ? m_pSkill->szName : "");
    return allow;
}

void CAttackState::ActionBegin(int pose)
{
    LG(m_pAttacker->GetLogName(), "ActionBegin: %d\n", pose);
    CWaitAttackState::ActionBegin(pose);
}

void CAttackState::ActionFrame(int pose, int key)
{
    LG(m_pAttacker->GetLogName(), "ActionFrame:%d, keyframe:%d, pose velocity:%f\n", pose, key,
       m_pAttacker->GetPoseVelocity());
    if (m_nPhase != kPhaseAttack)
        return;
    CWaitAttackState::ActionFrame(pose, key);
    if (key >= 0)
        ++m_nKeyCount;
}

void CAttackState::ActionEnd(int pose)
{
    if (m_nPhase != kPhaseAttack)
        return;
    CWaitAttackState::ActionEnd(pose);
    if (m_bMoveStopped)
        Finish();
    ++m_nPoseEndCount;
}

void CAttackState::_End()
{
    if (m_nServerEndFlags & kEndAttackerDies)
        m_pAttacker->StartDie(m_pTarget);
}

// ---- CTraceAttackState ----

void CTraceAttackState::ServerEnd(int flags)
{
    CAttackState::ServerEnd(flags);
    // One bit of the mask is enough: flags 0x41 contain 0x40 and stop the trace, flags 0x1 do not.
    if (flags & kTraceStopServerFlags)
        m_bKeepTrace = false;
}

void CTraceAttackState::MoveEnd(int x, int y, int flags)
{
    CAttackState::MoveEnd(x, y, flags);
    if (flags & kTraceStopMoveFlags)
        m_bKeepTrace = false;
}

void CTraceAttackState::_End()
{
    CAttackState::_End();
    // Runs inside End, before the actor looks at its queue, so the new attack can follow without
    // an idle pose between.
    _Retrace();
}

bool CTraceAttackState::_CanRetrace() const
{
    if (!m_pSkill || m_pSkill != CCharacter::GetDefaultSkill() || !m_bKeepTrace || !m_pTarget)
        return false;
    if (!m_pTarget->IsActorLive() || !m_pTarget->IsValid())
        return false;
    const int seaKind = SeaKindOf(m_pAttacker);
    // When attacker and target differ in kind, the target's tile must be passable for the
    // attacker. Coordinates are divided by 100, so 1250 falls in tile 12.
    if (seaKind != SeaKindOf(m_pTarget)) {
        const CGameScene* scene = m_pAttacker->GetScene();
        const uint16_t attr = scene ? scene->GetTileAttr(m_pTarget->GetCurX() / 100, m_pTarget->GetCurY() / 100) : 0;
        if (!IsAreaPassable(m_pAttacker->GetChaCtrlType(), seaKind, attr))
            return false;
    }
    return g_SkillUse.IsUse(m_pSkill, m_pAttacker, m_pTarget);
}

void CTraceAttackState::_Retrace()
{
    if (!_CanRetrace())
        return;
    // A fresh state is built since this one is deleted after End returns; AddState puts it behind
    // whatever already waits.
    auto next = std::make_unique<CTraceAttackState>(GetActor());
    next->SetSkill(m_pSkill);
    next->SetTarget(m_pTarget);
    next->SetCommand(m_pCommand);
    GetActor()->AddState(std::move(next));
    m_bFollowQueued = true;
}
