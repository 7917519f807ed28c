#include "ui/CEquipMgr.h"

#include "tables/CSkillRecord.h"

namespace GUI {

CSkillRecord* CEquipMgr::FindLearnedSkill(int skillId) const
{
    for (CSkillRecord* skill : m_LearnedSkills)
        if (skill && skill->sID == skillId)
            return skill;
    return nullptr;
}

} // namespace GUI
