#pragma once
// Whether a character may use a skill now, and on a target; when not, the
// reason as a text for the player. One instance serves the world cursor,
// the mouse controller, the skill icons and the attack state.
//
// FIXME: only the SP rule stands here yet (a skill costing more SP than the
// player's human has); the skill-bag, equipment, permission and target
// rules come with the checker's issue.
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "world/CCharacter.h"

#include <string>

class CIsSkillUse {
public:
    static constexpr int kErrorSp = 19;
    static constexpr int kTextNeedSp = 153;

    // FIXME: the target and state rules come with the checker's issue; until
    // then every use on a target is allowed.
    bool IsUse(CSkillRecord*, CCharacter*, CCharacter*) { return true; }

    // The checks that need no target.
    bool CheckSkill(CSkillRecord* skill, CCharacter*)
    {
        m_pSkill = skill;
        const CCharacter* human = g_stBoatMgr.GetHuman();
        if (skill->GetBagSp() > (human ? human->GetChaAttr().Get(kAttrSp) : 0)) {
            m_nError = kErrorSp;
            return false;
        }
        return true;
    }

    // The text of the last refusal.
    const char* GetError()
    {
        if (m_nError == kErrorSp && m_pSkill)
            m_strError = FormatMessageText(Text(kTextNeedSp), m_pSkill->szName);
        else
            m_strError = "CIsSkillUse ???";
        return m_strError.c_str();
    }

private:
    static constexpr int16_t kAttrSp = 2;

    int m_nError = 0;
    CSkillRecord* m_pSkill = nullptr;
    std::string m_strError = "CIsSkillUse ???";
};

inline CIsSkillUse g_SkillUse;
