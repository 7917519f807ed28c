#pragma once
// The refine effects ("scripts/table/ItemRefineEffectInfo"): per character
// type of the carrier up to four effect numbers, one per slot, and per slot
// the point of the item model the effect hangs on. Effect number e at forge
// level group g shows the scene effect e x 10 + g.
#include "tables/CRecordSetOf.h"

struct CItemRefineEffectInfo : CRawDataInfo {
    static constexpr int kChaTypes = 4;
    static constexpr int kSlots = 4;

    // When not 0, handed with the forge level group to the item's own effect display.
    int32_t nBaseEffect = 0;
    int16_t sEffectID[kChaTypes][kSlots] = {};
    uint8_t btSlotDummy[kSlots] = {};
    // Per character type, the number of non-zero effect numbers of its row.
    int32_t nEffectNum[kChaTypes] = {};

    // The number of effects (0 to 4) of a character-type row 0 to 3; 0 for any other row.
    int GetEffectNum(int nRow) const;
    void RepairImage();
};
static_assert(sizeof(CItemRefineEffectInfo) == 164);
TABLE_RECORD_OFFSET(CItemRefineEffectInfo, sEffectID, 112)
TABLE_RECORD_OFFSET(CItemRefineEffectInfo, btSlotDummy, 144)
TABLE_RECORD_OFFSET(CItemRefineEffectInfo, nEffectNum, 148)

class CItemRefineEffectSet : public CRecordSetOf<CItemRefineEffectSet, CItemRefineEffectInfo> {
public:
    CItemRefineEffectSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CItemRefineEffectInfo* GetItemRefineEffectInfo(int nID) { return CItemRefineEffectSet::Find(nID); }
