#pragma once
// The names of the item types ("scripts/table/itemtype"): an ID and a name
// per row, further columns ignored. Loaded and converted with the other
// tables; no part of the program looks its records up.
#include "tables/CRecordSetOf.h"

struct CItemTypeInfo : CRawDataInfo {};
static_assert(sizeof(CItemTypeInfo) == 108);

class CItemTypeSet : public CRecordSetOf<CItemTypeSet, CItemTypeInfo> {
public:
    CItemTypeSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo*, CRawColumns&) override { return true; }
};
