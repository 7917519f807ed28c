#pragma once
// The names of elf skills ("scripts/table/ElfSkillInfo"). The item script
// "GetElfSkill" gives an elf item's skills as pairs of numbers; the item hint
// shows the name of the record whose keys match each pair.
#include "tables/CRecordSetOf.h"

struct CElfSkillInfo : CRawDataInfo {
    // The table lists the second key before the first.
    int32_t nFirstKey = 0;
    int32_t nSecondKey = 0;
};
static_assert(sizeof(CElfSkillInfo) == 116);
TABLE_RECORD_OFFSET(CElfSkillInfo, nFirstKey, 108)
TABLE_RECORD_OFFSET(CElfSkillInfo, nSecondKey, 112)

class CElfSkillSet : public CRecordSetOf<CElfSkillSet, CElfSkillInfo> {
public:
    CElfSkillSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

// The first record from ID 1 to the set's last ID whose keys are the pair;
// ID 0 is never looked at. Null when none matches.
CElfSkillInfo* GetElfSkillInfo(int nFirstKey, int nSecondKey);
