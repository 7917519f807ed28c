#pragma once
// Whether a character may use a skill now, on a target, and why not.
//
// FIXME: the checks come with the skill-use checker's issue. Until then
// every use is allowed and the error text is the checker's initial one.
class CCharacter;
struct CSkillRecord;

class CIsSkillUse {
public:
    bool IsUse(CSkillRecord*, CCharacter*, CCharacter*) { return true; }
    const char* GetError() const { return "CIsSkillUse ???"; }
};

inline CIsSkillUse g_SkillUse;
