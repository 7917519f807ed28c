#pragma once
// The effect groups ("scripts/table/MagicGroupInfo"): several single effects
// (records of CEffParamSet) launched together by the effect node for the
// effect IDs 2000 to 2999 (the record of ID - 2000). The set is kept until
// the process ends.
//
// Columns after the name: the single-effect IDs of the entries ("3,5"), the
// number of effects each entry launches ("2,1", a missing count is 0) and the
// emission (0 a fan, 1 one after the other). The total is not a column: it is
// the sum of the counts, so it can never disagree with them.
#include "tables/CRecordSetOf.h"

struct CGroupParamInfo : CRawDataInfo {
    static constexpr int kMaxEntries = 8;
    // The effect node creates one control per launched effect; a count above
    // this is taken as this.
    static constexpr int kMaxCountPerEntry = 32;
    static constexpr int kEmissionKinds = 2;

    int32_t nTypeNum = 0;
    int32_t nTypeID[kMaxEntries] = {};
    int32_t nNum[kMaxEntries] = {};
    int32_t nTotalNum = 0;
    int32_t nRenderIdx = 0;

    // False when a count or the emission is out of range or a count stands
    // beyond the entries; the total is not looked at.
    bool IsInRange() const;
    // Keeps the entry count, the counts and the emission in range and sets
    // the total; a binary image passes through it as a text row does.
    void RepairImage();
};
static_assert(sizeof(CGroupParamInfo) == 184);
TABLE_RECORD_OFFSET(CGroupParamInfo, nTypeID, 112)
TABLE_RECORD_OFFSET(CGroupParamInfo, nNum, 144)
TABLE_RECORD_OFFSET(CGroupParamInfo, nTotalNum, 176)
TABLE_RECORD_OFFSET(CGroupParamInfo, nRenderIdx, 180)

class CGroupParamSet : public CRecordSetOf<CGroupParamSet, CGroupParamInfo> {
public:
    CGroupParamSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CGroupParamInfo* GetGroupParamInfo(int nID) { return CGroupParamSet::Find(nID); }
