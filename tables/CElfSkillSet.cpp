/*
 * Reads the key pairs of elf skills and finds a record by its pair, scanning the set in ID order.
 */
#include "tables/CElfSkillSet.h"

bool CElfSkillSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pSkill = static_cast<CElfSkillInfo*>(pInfo);
    pSkill->nSecondKey = cols.Int(2);
    pSkill->nFirstKey = cols.Int(3);
    return true;
}

CElfSkillInfo* GetElfSkillInfo(int nFirstKey, int nSecondKey)
{
    CElfSkillSet* pSet = CElfSkillSet::I();
    if (!pSet)
        return nullptr;
    // With duplicate pairs the lowest ID wins; an ID without a record is skipped.
    for (int id = 1; id <= pSet->GetLastID(); ++id) {
        CElfSkillInfo* pSkill = pSet->GetRecord(id);
        if (pSkill && pSkill->nFirstKey == nFirstKey && pSkill->nSecondKey == nSecondKey)
            return pSkill;
    }
    return nullptr;
}
