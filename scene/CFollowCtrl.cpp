/*
 * Keeps a character busy over many frames, either walking after another player or using a skill
 * again and again on a character or a place. FollowCha, SkillOnCha and SkillOnPos choose the mode
 * and store the targets; FrameMove then runs the step of that mode, which switches it off once its
 * conditions fail. The walking and attacking are handed to m_pMouseDown, which must be set before
 * a mode runs. The two next-check ticks limit how often a step acts; Clear leaves them alone and
 * only ResetProcessState empties them.
 */
#include "scene/CFollowCtrl.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Tick.h"
#include "scene/CIsSkillUse.h"
#include "scene/CMouseDownCtrl.h"
#include "scene/CPathFinder.h"
#include "tables/CSkillRecord.h"
#include "ui/CStartMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/MoveStates.h"

#include <string>

namespace {

// A living, shown player character.
bool IsFollowablePlayer(const CCharacter* cha)
{
    return cha && cha->IsValid() && cha->IsActorLive() && cha->IsPlayer();
}

} // namespace

void CFollowCtrl::ResetProcessState()
{
    s_dwNextFollowTick.reset();
    s_dwNextSkillTick.reset();
}

void CFollowCtrl::Clear()
{
    m_nMode = kModeOff;
    m_bChanged = false;
    m_pTarget = nullptr;
    m_pSelf = nullptr;
    m_nTargetX = 0;
    m_nTargetY = 0;
    m_pSkill = nullptr;
    m_bMoving = false;
    m_nMoveX = 0;
    m_nMoveY = 0;
    m_nRange = 0;
}

bool CFollowCtrl::FollowCha(CCharacter* self, CCharacter* player)
{
    // Switched off before the checks, so a refused call also ends whatever follow or skill was
    // running.
    m_nMode = kModeOff;
    if (!self || !player || !self->IsValid() || !player->IsValid() || !player->IsPlayer() || player == self)
        return false;
    GUI::CStartMgr::ShowFollow("%s", FormatMessageText(Text(kTextFollowCha), player->GetName()).c_str());
    m_pSelf = self;
    m_pTarget = player;
    m_nMode = kModeFollow;
    m_bChanged = true;
    return true;
}

// The position passed on is the one at the start; _CastFrame aims at the target itself, so a
// moving target is no problem.
bool CFollowCtrl::SkillOnCha(CCharacter* self, CSkillRecord* skill, CCharacter* target)
{
    if (!target) {
        m_nMode = kModeOff;
        return false;
    }
    return _StartSkill(self, skill, target, target->GetCurX(), target->GetCurY());
}

bool CFollowCtrl::SkillOnPos(CCharacter* self, CSkillRecord* skill, int x, int y)
{
    return _StartSkill(self, skill, nullptr, x, y);
}

bool CFollowCtrl::_StartSkill(CCharacter* self, CSkillRecord* skill, CCharacter* target, int x, int y)
{
    if (!self || !skill) {
        m_nMode = kModeOff;
        return false;
    }
    // A skill that cannot be used now leaves the running mode as it was, unlike a null character
    // or skill, which ends it.
    if (!g_SkillUse.IsUse(skill, self, target)) {
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", g_SkillUse.GetError());
        return false;
    }
    const std::string caption = target ? FormatMessageText(Text(kTextSkillOnCha), target->GetName())
                                       : FormatMessageText(Text(kTextSkillOnPos), x / 100, y / 100);
    GUI::CStartMgr::ShowFollow("%s", caption.c_str());
    m_pSelf = self;
    m_pSkill = skill;
    m_pTarget = target;
    m_nTargetX = x;
    m_nTargetY = y;
    m_bMoving = false;
    m_nMode = kModeSkill;
    // A skill without range is not repeated: the mode goes off, false is returned and the next
    // FrameMove hides the caption. Otherwise the reach adds both radii, so radii 40 and 50 with
    // range 300 give 390.
    if (skill->GetRange() <= 0)
        m_nMode = kModeOff;
    else
        m_nRange = GetRecordRadius(self) + skill->GetRange() + GetRecordRadius(target);
    m_bChanged = true;
    return m_nMode == kModeSkill;
}

// Adds a walk to a running skill without ending it; _SkillFrame then fits the walk and the casts
// together. Refused in other modes.
bool CFollowCtrl::MoveOnPos(int x, int y)
{
    if (m_nMode != kModeSkill)
        return false;
    m_bMoving = true;
    m_nMoveX = x;
    m_nMoveY = y;
    m_pMouseDown->MoveTo(m_pSelf, x, y, true, false, false);
    m_bChanged = true;
    return true;
}

void CFollowCtrl::FrameMove()
{
    const uint32_t tick = CGameApp::GetCurTick();
    switch (m_nMode) {
    case kModeFollow:
        _FollowFrame(tick);
        break;
    case kModeSkill:
        _SkillFrame(tick);
        break;
    default:
        GUI::CStartMgr::HideFollow();
        break;
    }
}

void CFollowCtrl::_FollowFrame(uint32_t tick)
{
    if (!IsFollowablePlayer(m_pSelf) || !IsFollowablePlayer(m_pTarget)) {
        m_nMode = kModeOff;
        return;
    }
    // The wait applies only while the character is still walking or has queued actions; an idle
    // one is checked at once.
    const bool busy = !m_pSelf->IsArrive() || !m_pSelf->GetActor()->IsQueueEmpty();
    if (!platform::IsTickReached(tick, s_dwNextFollowTick) && busy)
        return;
    s_dwNextFollowTick = tick + kFollowCheckMs;
    // Whether to walk is decided on the server positions, while the goal below is worked out from
    // the current ones.
    const int apart = GetDistance(m_pSelf->GetServerPosX(), m_pSelf->GetServerPosY(), m_pTarget->GetServerPosX(),
                                  m_pTarget->GetServerPosY());
    if (apart <= kFollowDistance)
        return;
    int x = 0;
    int y = 0;
    GetDistancePos(m_pTarget->GetCurX(), m_pTarget->GetCurY(), m_pSelf->GetCurX(), m_pSelf->GetCurY(),
                   kFollowApproach, x, y);
    m_pMouseDown->MoveTo(m_pSelf, x, y, false, false, false);
}

// Acts only when the skill has cooled down and the check interval has passed; until then the mode
// stays on and nothing happens.
void CFollowCtrl::_SkillFrame(uint32_t tick)
{
    if (!m_pSelf || !m_pSkill || !m_pSkill->IsCoolDownOver(tick) || !platform::IsTickReached(tick, s_dwNextSkillTick))
        return;
    s_dwNextSkillTick = tick + kSkillCheckMs;
    if (!g_SkillUse.IsUse(m_pSkill, m_pSelf, m_pTarget)) {
        m_nMode = kModeOff;
        // The skill ends here, but a walk ordered through MoveOnPos is issued once more so that it
        // still gets finished.
        if (m_bMoving)
            m_pMouseDown->MoveTo(m_pSelf, m_nMoveX, m_nMoveY, true, false, false);
        return;
    }
    if (m_bMoving && _MoveFrame())
        return;
    _CastFrame();
}

// Returns true when this frame was spent on walking, false when the caller should cast.
bool CFollowCtrl::_MoveFrame()
{
    if (GetDistance(m_pSelf->GetCurX(), m_pSelf->GetCurY(), m_nMoveX, m_nMoveY) <= kMoveArrive) {
        m_bMoving = false;
        return false;
    }
    // The signed difference stays right when the tick counter wraps: a move at 5 after an attack
    // at 0xFFFFFFFB gives 10. If the move is as new as the attack or newer, it is the skill's
    // turn; otherwise the walk is renewed, so the two alternate.
    const auto moveAge = static_cast<int32_t>(CServerMoveState::GetLastMoveTick() - CAttackState::GetLastAttackTick());
    if (moveAge >= 0)
        return false;
    m_pMouseDown->MoveTo(m_pSelf, m_nMoveX, m_nMoveY, false, false, false);
    return true;
}

void CFollowCtrl::_CastFrame()
{
    if (!m_pTarget) {
        const int distance = GetDistance(m_pSelf->GetCurX(), m_pSelf->GetCurY(), m_nTargetX, m_nTargetY);
        uint8_t straight = 0;
        // A path is searched for only when the place is out of reach, because && skips FindPath
        // otherwise. No path ends the mode.
        if (distance > m_nRange && !g_PathFinder.FindPath(m_pSelf->GetScene(), m_pSelf, m_pSelf->GetCurX(),
                                                          m_pSelf->GetCurY(), m_nTargetX, m_nTargetY, &straight)) {
            m_nMode = kModeOff;
            return;
        }
        m_pMouseDown->ActAttackArea(m_pSelf, m_pSkill, m_nTargetX, m_nTargetY, false);
        return;
    }
    // Checked before each cast, since the target may have died or hidden since the last one.
    if (!m_pTarget->IsValid() || !m_pTarget->IsActorLive() || m_pTarget->IsHide()) {
        m_nMode = kModeOff;
        return;
    }
    m_pMouseDown->ActAttackCha(m_pSelf, m_pSkill, m_pTarget, false, false);
}
