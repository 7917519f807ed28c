#pragma once
// Whether a character may use a skill now, and on a target; when not, the
// reason as a text for the player. One instance, g_SkillUse, serves the
// world cursor, the mouse controller, the skill icons and the attack state.
//
// Error kinds: 1..14 the target rules, 15 not learned, 16 too little
// equipment energy, 17 the default attack not allowed, 18 skills not
// allowed, 19 too little SP, 20 a character skill without a target.
//
// Main thread only.
#include <string>

class CCharacter;
struct CSkillRecord;

class CIsSkillUse {
public:
    static constexpr int kErrorNotLearned = 15;
    static constexpr int kErrorEnergy = 16;
    static constexpr int kErrorNoAttack = 17;
    static constexpr int kErrorNoSkill = 18;
    static constexpr int kErrorSp = 19;
    static constexpr int kErrorNoTarget = 20;

    // The target-free checks, then the target rules; a skill cast on a
    // ground point needs no target.
    bool IsUse(CSkillRecord* skill, CCharacter* self, CCharacter* target);
    // The checks that need no target.
    bool CheckSkill(CSkillRecord* skill, CCharacter* self);
    // The target rules alone.
    bool CheckTarget(CSkillRecord* skill, CCharacter* self, CCharacter* target);
    // The text of the last refusal.
    const char* GetError();
    int GetErrorKind() const { return m_nError; }

private:
    bool _Fail(int kind)
    {
        m_nError = kind;
        return false;
    }
    int _TargetError(const CSkillRecord& skill, const CCharacter& self, const CCharacter& target) const;
    int _OrdinaryTargetError(const CSkillRecord& skill, const CCharacter& self, const CCharacter& target) const;

    int m_nError = 0;
    CSkillRecord* m_pSkill = nullptr;
    // Formatted without a length limit, so a long skill name is never cut.
    std::string m_strError = "CIsSkillUse ???";
};

inline CIsSkillUse g_SkillUse;
