#pragma once
// Per item, the refine effect to show for each combination of gem stones
// ("scripts/table/ItemRefineInfo"); the record's ID is the item's ID. The
// forge display takes the effect of the item's stone combination and scales
// it for the character type that carries the item.
#include "tables/CRecordSetOf.h"

struct CItemRefineInfo : CRawDataInfo {
    static constexpr int kStoneCombos = 14;
    static constexpr int kChaTypes = 4;

    // A CItemRefineEffectSet ID per stone combination 0 to 13.
    int16_t sEffectID[kStoneCombos] = {};
    // The scale of the item's effects on all three axes, per carrying character type 1 to 4.
    float fChaEffectScale[kChaTypes] = {};
};
static_assert(sizeof(CItemRefineInfo) == 152);
TABLE_RECORD_OFFSET(CItemRefineInfo, sEffectID, 108)
TABLE_RECORD_OFFSET(CItemRefineInfo, fChaEffectScale, 136)

class CItemRefineSet : public CRecordSetOf<CItemRefineSet, CItemRefineInfo> {
public:
    CItemRefineSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CItemRefineInfo* GetItemRefineInfo(int nItemID) { return CItemRefineSet::Find(nItemID); }
