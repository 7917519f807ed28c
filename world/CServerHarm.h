#pragma once
// Ties one attack's fight results to the attacker's animation: the results
// of its fight id wait here until the attack reaches its moment of impact.
// Each actor keeps a pool of them; an attack state reserves one when it is
// made and frees it when its attack is over.
#include <cstdint>

class CActor;
class CCharacter;
struct CSkillRecord;

class CServerHarm {
public:
    // The fight id of a harm in the pool that nobody uses.
    static constexpr int32_t kFreeFightID = 2147483647;
    // The fight id of a harm reserved before the server named its fight.
    static constexpr int32_t kReservedFightID = 2147483646;

    explicit CServerHarm(CActor* actor);

    // Reserved, unbound, no skill, no attack pose begun.
    void Reset();
    bool IsFree() const { return m_nFightID == kFreeFightID; }
    void Free() { m_nFightID = kFreeFightID; }
    void SetFightID(int32_t id) { m_nFightID = id; }
    int32_t GetFightID() const { return m_nFightID; }
    void SetSkill(CSkillRecord* skill) { m_pSkill = skill; }
    CSkillRecord* GetSkill() const { return m_pSkill; }
    // One more attack pose began.
    void AddReady() { ++m_nReady; }
    int GetReady() const { return m_nReady; }
    bool GetIsOuter() const { return m_bIsOuter; }
    CCharacter* GetAttacker() const { return m_pAttacker; }

    // FIXME: holding and releasing results comes with the result kinds;
    // until then a harm holds nothing, so releasing does nothing, every
    // result counts as released, the hit shows on nobody and unbinding only
    // stores the flag.
    void ExecAll() {}
    // Releases the results due at this impact.
    void Exec() {}
    bool IsAllExec() const { return true; }
    int GetCount() const { return 0; }
    // Every held result's character shows the skill's hit.
    void HitEffect(CSkillRecord*, int) {}
    void SetIsOuter(bool outer) { m_bIsOuter = outer; }

private:
    int32_t m_nFightID = kFreeFightID;
    CActor* m_pActor;
    CCharacter* m_pAttacker;
    CSkillRecord* m_pSkill = nullptr;
    int m_nReady = 0;
    bool m_bIsOuter = false;
};
