/*
 * Holds back the results of one fight until the attack's impact lets them go. AddHarm marks a
 * result not ready and queues it; the Exec methods and SetIsOuter take results from the front,
 * clear their holder and mark them ready or due for the replay queue. The skill's target kind, the
 * bound flag and the ready count together decide what is accepted, what is released and when the
 * harm becomes free again.
 */
#include "world/CServerHarm.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "tables/CSkillRecord.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/ResultKinds.h"
#include "world/SkillHitInfo.h"

#include <algorithm>

// Reset replaces the free fight id with the reserved one, so a new harm is already taken. The
// actor must exist, as its character is read here.
CServerHarm::CServerHarm(CActor* actor) : m_pActor(actor), m_pAttacker(actor->GetCha()) { Reset(); }

CServerHarm::~CServerHarm()
{
    while (!m_Pending.empty())
        _TakeFront()->SetReady();
}

void CServerHarm::Reset()
{
    m_bIsOuter = false;
    m_pSkill = nullptr;
    m_nFightID = kReservedFightID;
    m_nReady = 0;
}

bool CServerHarm::_IsSingleTarget() const { return m_pSkill && m_pSkill->chTargetType == kSingleTarget; }

CAttackEffect* CServerHarm::_TakeFront()
{
    CAttackEffect* effect = m_Pending.front();
    m_Pending.pop_front();
    effect->SetHolder(nullptr);
    return effect;
}

// Every line carries the fight id, the ready count, the held count and the
// bound flag, in this order.
void CServerHarm::_Log(const char* format) const
{
    LG(m_pAttacker->GetLogName(), format, m_nFightID, m_nReady, GetCount(), m_bIsOuter ? 1 : 0);
}

bool CServerHarm::AddHarm(CAttackEffect* effect, CSkillRecord* skill)
{
    // SetSkill has to come first: while m_pSkill is null, every real skill is refused here.
    if (skill != m_pSkill) {
        _Log("AddHarm skill false, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
        return false;
    }
    if (!effect || !skill || skill->sHitMode == SkillHitInfo::kStyleNone || IsFree())
        return false;
    // Once unbound, only poses already begun can bring an impact. A single-target skill needs one
    // of them per held result: with m_nReady 2 and two held, a third is refused. Other skills need
    // just one, since a single impact empties the list.
    if (!m_bIsOuter) {
        if (!_IsSingleTarget() && m_nReady < 1) {
            _Log("AddHarm false, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
            return false;
        }
        if (_IsSingleTarget() && GetCount() >= m_nReady) {
            _Log("AddHarm attrange false, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
            return false;
        }
    }
    effect->SetHolder(this);
    effect->ClearReady();
    m_Pending.push_back(effect);
    _Log("AddHarm, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
    return true;
}

void CServerHarm::Exec()
{
    _Log("CServerHarm Exec, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
    if (IsFree())
        return;
    if (!m_Pending.empty() && m_nReady <= 0)
        _Log("!!!!!!!!!!!!!!!!!CServerHarm Exec, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
    --m_nReady;
    if (!m_Pending.empty()) {
        if (_IsSingleTarget()) {
            // These results stay not ready but fall due now, so the replay queue picks them up in
            // its next pass all the same.
            const uint32_t now = CGameApp::GetCurTick();
            while (!m_Pending.empty())
                _TakeFront()->SetMinTime(now);
        } else {
            ExecAll();
        }
    }
    // A bound harm stays reserved even with nothing held, because its attack may still begin
    // further poses.
    if (!m_bIsOuter && m_Pending.empty() && m_nReady <= 0) {
        _Log("CServerHarm Over, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
        Free();
    }
}

void CServerHarm::ExecAll()
{
    _Log("CServerHarm ExecAll, FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
    while (!m_Pending.empty())
        _TakeFront()->SetReady();
}

void CServerHarm::ExecCount(int count)
{
    LG(m_pAttacker->GetLogName(), "CServerHarm ExecAll(int), FightID[%d], Ready[%d], Size[%d], Count[%d]\n",
       m_nFightID, m_nReady, GetCount(), count);
    const uint32_t now = CGameApp::GetCurTick();
    for (int i = 0; i < count && !m_Pending.empty(); ++i)
        _TakeFront()->SetMinTime(now);
}

void CServerHarm::SetIsOuter(bool outer)
{
    if (IsFree())
        return;
    LG(m_pAttacker->GetLogName(),
       "CServerHarm SetIsOuter, FightID[%d], Ready[%d], Size[%d], IsOuter[%d], OldOuter[%d]\n", m_nFightID,
       m_nReady, GetCount(), outer ? 1 : 0, m_bIsOuter ? 1 : 0);
    m_bIsOuter = outer;
    if (outer)
        return;
    if (m_nReady > 0 && m_pSkill) {
        if (!_IsSingleTarget())
            return;
        // Releases only the surplus over the impacts still owed: with m_nReady 1 and three held,
        // the two oldest go now and one waits for Exec.
        if (m_nReady < GetCount()) {
            ExecCount(GetCount() - m_nReady);
            return;
        }
    }
    if (!m_Pending.empty())
        ExecAll();
    // Comes after the release, since a free harm must hold nothing.
    if (m_nReady <= 0) {
        LG(m_pAttacker->GetLogName(), "CServerHarm Over(Outer), FightID[%d]\n", m_nFightID);
        Free();
    }
}

bool CServerHarm::IsAllExec() const { return m_Pending.empty() || !_IsSingleTarget() || m_nReady >= GetCount(); }

void CServerHarm::HitEffect(CSkillRecord* skill, int angle)
{
    if (!skill)
        return;
    for (CAttackEffect* effect : m_Pending) {
        CCharacter* cha = effect->GetCha();
        if (!cha)
            continue;
        cha->ApplyPendingStates(angle);
        if (skill->sHitEffect > 0)
            cha->SelfEffect(skill->sHitEffect, skill->sTargetDummy, false, -1, angle);
    }
}

void CServerHarm::DelHarm(CAttackEffect* effect)
{
    const auto it = std::find(m_Pending.begin(), m_Pending.end(), effect);
    if (it == m_Pending.end())
        return;
    m_Pending.erase(it);
    effect->SetHolder(nullptr);
    // With its last result gone an unbound harm has nothing left to release, so it is freed even
    // while m_nReady is above 0.
    if (m_Pending.empty() && !m_bIsOuter && !IsFree()) {
        _Log("CServerHarm Over(Run), FightID[%d], Ready[%d], Size[%d], IsOuter[%d]\n");
        Free();
    }
}
