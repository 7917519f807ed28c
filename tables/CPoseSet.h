#pragma once
// Per character pose, the animation pose to play for each of the seven
// weapon combinations ("scripts/table/characterposeinfo").
#include "tables/CRecordSetOf.h"

struct CPoseInfo : CRawDataInfo {
    static constexpr int kWeaponCombinations = 7;

    int16_t sRealPoseID[kWeaponCombinations];

    CPoseInfo() : sRealPoseID{} {}
};
static_assert(sizeof(CPoseInfo) == 124);
TABLE_RECORD_OFFSET(CPoseInfo, sRealPoseID, 108)

class CPoseSet : public CRecordSetOf<CPoseSet, CPoseInfo> {
public:
    CPoseSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

// Pose IDs travel as 16-bit numbers: only the low 16 bits of the argument count.
inline CPoseInfo* GetPoseInfo(int nPoseID) { return CPoseSet::Find(static_cast<int16_t>(nPoseID)); }
