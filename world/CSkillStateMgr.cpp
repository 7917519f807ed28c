/*
 * Turns a character's full state list into begun and ended states. Apply compares the list with
 * m_Active, then runs _End or _Begin on each affected entry; _Begin rebuilds the active list, the
 * owner's hit effects and the permission flags. Entries live in the fixed m_Table, which m_Active
 * points into. The flags, the code record and the stall model are static, so every character's
 * Apply overwrites the same ones and the caller must read them before the next.
 */
#include "world/CSkillStateMgr.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "tables/CSkillStateRecord.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

#include <algorithm>

namespace {

// Ids of log formats in the string set. Each call passes fixed arguments, so a changed text must
// keep its placeholders in number, type and order.
constexpr int kTextClearEffect = 29;
constexpr int kTextStateEnds = 30;
constexpr int kTextEffectEnds = 31;
constexpr int kTextStateBegins = 32;
constexpr int kTextEffectBegins = 33;
// The yaw that leaves an effect's direction alone.
constexpr int kNoYaw = 999;

} // namespace

CBitFlag CSkillStateMgr::s_Permission;
CSkillStateRecord* CSkillStateMgr::s_pCodeStateRecord = nullptr;
int CSkillStateMgr::s_nStallModel = 0;

CSkillStateMgr::CSkillStateMgr(CCharacter* owner) : m_pOwner(owner) {}

CBitFlag* CSkillStateMgr::Apply(const uint8_t* list, int count)
{
    // Every active state is presumed ending until the list names it. With 5 and 7 active and a
    // list of (7, 2), (9, 1), state 5 ends, 7 goes on at level 2 and 9 begins, given records for
    // them.
    std::vector<SkillStateEntry*> changes;
    for (SkillStateEntry* entry : m_Active) {
        entry->chEnding = 1;
        if (std::find(changes.begin(), changes.end(), entry) == changes.end())
            changes.push_back(entry);
    }
    for (int i = 0; list && i < count; ++i) {
        const int stateId = list[i * 2];
        const uint8_t level = list[i * 2 + 1];
        if (stateId >= kMaxState || level == 0)
            continue;
        SkillStateEntry& entry = m_Table[stateId];
        entry.pRecord = stateId == 0 ? nullptr : GetSkillStateRecordInfo(stateId);
        if (!entry.pRecord)
            continue;
        entry.chEnding = 0;
        entry.chLevel = level;
        // An id listed twice enters only once, with the level of its last valid pair.
        if (std::find(changes.begin(), changes.end(), &entry) == changes.end())
            changes.push_back(&entry);
    }

    // All three are rebuilt from nothing, which is why _Begin also runs for states that merely
    // continue.
    m_Active.clear();
    m_pOwner->ClearStateHitEffects();
    s_Permission.SetAll();
    for (SkillStateEntry* entry : changes) {
        if (entry->chEnding)
            _End(*entry);
        else
            _Begin(*entry);
    }
    return &s_Permission;
}

void CSkillStateMgr::Clear()
{
    for (SkillStateEntry* entry : m_Active) {
        if (!entry->pEffect)
            continue;
        LG(_LogName(), Text(kTextClearEffect), static_cast<int>(entry->pRecord->sEffect), entry->pEffect->GetID());
        entry->pEffect->SetValid(false);
    }
    // m_Active still points into the table here, so both are emptied together.
    std::fill(std::begin(m_Table), std::end(m_Table), SkillStateEntry{});
    m_Active.clear();
}

void CSkillStateMgr::_End(SkillStateEntry& entry)
{
    const CSkillStateRecord& record = *entry.pRecord;
    LG(_LogName(), Text(kTextStateEnds), record.nID, record.szName, static_cast<int>(record.sEffect));
    if (entry.pEffect) {
        LG(_LogName(), Text(kTextEffectEnds), static_cast<int>(record.sEffect), entry.pEffect->GetID());
        entry.pEffect->SetValid(false);
        // Without this, _Begin would take the stopped effect for a running one when the state
        // returns.
        entry.pEffect = nullptr;
    }
    entry.chEnding = 0;
    entry.chLevel = 0;
}

void CSkillStateMgr::_Begin(SkillStateEntry& entry)
{
    const CSkillStateRecord& record = *entry.pRecord;
    m_Active.push_back(&entry);
    LG(_LogName(), Text(kTextStateBegins), record.nID, record.szName, static_cast<int>(record.sEffect));
    if (record.sCol29 > 0)
        m_pOwner->AddStateHitEffect(record.sCol29, record.sCol30);
    _ClearPermissions(entry);
    // A continuing state keeps its running effect. If SelfEffect gave null, the next Apply that
    // lists the state tries again.
    if (record.sEffect > 0 && !entry.pEffect) {
        entry.pEffect = m_pOwner->SelfEffect(record.sEffect, record.sEffectDummy, true, -1, kNoYaw);
        LG(_LogName(), Text(kTextEffectBegins), static_cast<int>(record.sEffect),
           static_cast<int>(record.sEffectDummy), entry.pEffect ? entry.pEffect->GetID() : -1);
    }
}

void CSkillStateMgr::_ClearPermissions(const SkillStateEntry& entry)
{
    const CSkillStateRecord& record = *entry.pRecord;
    // Each state can only take bits away, so one forbidding state outweighs all the others. bCol26
    // counts the other way round: when set, it clears its bit.
    const struct {
        bool bAllowed;
        int nBit;
    } kPermissions[] = {{record.bCol8, kPermitMove},  {record.bCol10, kPermitAttack}, {record.bCol9, kPermitSkill},
                        {record.bCol11, kPermitFlag4}, {record.bCol12, kPermitItem},   {record.bCol16, kPermitVisible},
                        {!record.bCol26, kPermitNoSpin}};
    for (const auto& permission : kPermissions)
        if (!permission.bAllowed)
            s_Permission.Reset(permission.nBit);
    if (record.GetCol22Num() > 0) {
        s_Permission.Reset(kPermitNoCodes);
        // The last such state in m_Active order wins. Apply never resets this pointer, so it
        // belongs to the current list only while kPermitNoCodes is cleared.
        s_pCodeStateRecord = entry.pRecord;
    }
    if (record.nID == kStallState) {
        s_Permission.Reset(kPermitNoStall);
        s_nStallModel = entry.chLevel;
    }
}

const char* CSkillStateMgr::_LogName() const { return m_pOwner->GetLogName(); }
