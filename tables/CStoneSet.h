#pragma once
// The gem stones ("scripts/table/StoneInfo"). The item hint finds a stone's
// record by the stone's item ID and asks the item script named in the record
// for the stone's description at a level.
#include "tables/CRecordSetOf.h"

struct CStoneInfo : CRawDataInfo {
    static constexpr int kValues = 3;

    int32_t nItemID = 0;
    int32_t nValue[kValues] = {};
    // Handed to the item script "Item_Stoneeffect" to choose the refine effect.
    int32_t nType = 0;
    char szHintFunc[64] = {};

    void RepairImage() { szHintFunc[sizeof(szHintFunc) - 1] = '\0'; }
};
static_assert(sizeof(CStoneInfo) == 192);
TABLE_RECORD_OFFSET(CStoneInfo, nValue, 112)
TABLE_RECORD_OFFSET(CStoneInfo, nType, 124)
TABLE_RECORD_OFFSET(CStoneInfo, szHintFunc, 128)

class CStoneSet : public CRecordSetOf<CStoneSet, CStoneInfo> {
public:
    CStoneSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CStoneInfo* GetStoneInfo(int nID) { return CStoneSet::Find(nID); }
