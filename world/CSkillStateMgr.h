#pragma once
// The skill states a character is under. The server sends a character's
// whole list of (state id, level) pairs; the set works out which states
// began and which ended, starts and stops the effects that show them, and
// derives what the character may do from the states now active.
#include "world/CBitFlag.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCharacter;
class CEffectObj;
struct CSkillStateRecord;

struct SkillStateEntry {
    // Work flag of Apply: active before the list and not (yet) in it.
    uint8_t chEnding = 0;
    // 0 = not active.
    uint8_t chLevel = 0;
    CSkillStateRecord* pRecord = nullptr;
    CEffectObj* pEffect = nullptr;
};

class CSkillStateMgr {
public:
    static constexpr int kMaxState = 160;
    // Permission bits the states clear (all set = everything allowed).
    static constexpr int kPermitMove = 1;
    static constexpr int kPermitAttack = 2;
    static constexpr int kPermitSkill = 3;
    static constexpr int kPermitFlag4 = 4;
    static constexpr int kPermitItem = 5;
    static constexpr int kPermitVisible = 6;
    static constexpr int kPermitNoSpin = 7;
    static constexpr int kPermitNoCodes = 8;
    static constexpr int kPermitNoStall = 9;
    // The state of a character running a stall; its level is the stall model.
    static constexpr int kStallState = 99;

    explicit CSkillStateMgr(CCharacter* owner);

    // list holds count (state id, level) byte pairs. The returned flags are
    // shared by every set and valid until the next Apply.
    CBitFlag* Apply(const uint8_t* list, int count);
    // Ends every state at once.
    void Clear();
    int GetActiveCnt() const { return static_cast<int>(m_Active.size()); }
    // The i-th active state; null outside 0..GetActiveCnt() - 1.
    const SkillStateEntry* GetActiveState(int i) const
    {
        return i >= 0 && i < GetActiveCnt() ? m_Active[static_cast<size_t>(i)] : nullptr;
    }
    // The entry of a state id below kMaxState.
    const SkillStateEntry& GetEntry(int stateId) const { return m_Table[stateId]; }

    // Left by the last Apply of any set: the last state with motion codes
    // and the last stall model number.
    static CSkillStateRecord* GetCodeStateRecord() { return s_pCodeStateRecord; }
    static int GetStallModel() { return s_nStallModel; }

private:
    void _End(SkillStateEntry& entry);
    void _Begin(SkillStateEntry& entry);
    static void _ClearPermissions(const SkillStateEntry& entry);
    const char* _LogName() const;

    CCharacter* m_pOwner;
    SkillStateEntry m_Table[kMaxState];
    std::vector<SkillStateEntry*> m_Active;

    static CBitFlag s_Permission;
    static CSkillStateRecord* s_pCodeStateRecord;
    static int s_nStallModel;
};
