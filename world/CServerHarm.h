#pragma once
// Ties one attack's fight results to the attacker's animation: the effect
// results (CAttackEffect) of its fight id wait here, not ready, until the
// attack reaches its moment of impact (a key frame of the attack pose, or
// the arrival of the skill's flying effect); then the harm releases them
// and the replay queue applies them in its next pass. Whatever is not
// released runs anyway once its own wait is up.
//
// Each actor keeps a pool of harms. An attack state reserves one when it is
// made and binds it (SetIsOuter(true)); every attack pose that begins adds
// one to its ready count and every impact takes one off. Unbound at the
// attack's end, the harm is freed once no begun pose still owes it an
// impact. A harm that nothing can release any more (unbound, with impacts
// owed that will not come) is freed when its last held result has run, or
// when its actor is reset, so the pool does not grow with every
// interrupted attack. Every log line goes to the attacker's channel.
#include <cstdint>
#include <list>

class CActor;
class CAttackEffect;
class CCharacter;
struct CSkillRecord;

class CServerHarm {
public:
    // The fight id of a harm in the pool that nobody uses.
    static constexpr int32_t kFreeFightID = 2147483647;
    // The fight id of a harm reserved before the server named its fight.
    static constexpr int32_t kReservedFightID = 2147483646;
    // The skill's target kind whose results are released one per impact.
    static constexpr int kSingleTarget = 1;

    explicit CServerHarm(CActor* actor);
    // Held results are let go, ready, so none keeps pointing here.
    ~CServerHarm();
    CServerHarm(const CServerHarm&) = delete;
    CServerHarm& operator=(const CServerHarm&) = delete;

    // Reserved, unbound, no skill, no attack pose begun. The held results
    // are not touched: a free harm holds none.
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
    CActor* GetActor() const { return m_pActor; }

    // Holds the effect result back (its ready flag cleared). False when the
    // harm does not take it; its creator then sets it ready itself.
    bool AddHarm(CAttackEffect* effect, CSkillRecord* skill);
    // The impact: releases the results due at it.
    void Exec();
    // Releases every held result.
    void ExecAll();
    // Makes the first count held results due now.
    void ExecCount(int count);
    // Binds the harm to its running attack state, or unbinds it at the
    // attack's end.
    void SetIsOuter(bool outer);
    // Whether the bound attack may end now without results left behind.
    bool IsAllExec() const;
    // Every held result's character shows the skill's hit.
    void HitEffect(CSkillRecord* skill, int angle);
    // The result is gone (applied or dropped): it leaves the held list.
    void DelHarm(CAttackEffect* effect);
    int GetCount() const { return static_cast<int>(m_Pending.size()); }

private:
    bool _IsSingleTarget() const;
    // Takes the first result off the held list.
    CAttackEffect* _TakeFront();
    void _Log(const char* format) const;

    int32_t m_nFightID = kFreeFightID;
    CActor* m_pActor;
    CCharacter* m_pAttacker;
    std::list<CAttackEffect*> m_Pending;
    CSkillRecord* m_pSkill = nullptr;
    int m_nReady = 0;
    bool m_bIsOuter = false;
};
