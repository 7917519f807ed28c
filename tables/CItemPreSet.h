#pragma once
// The item name prefixes ("scripts/table/itempre"): an ID and a name per row,
// further columns ignored. A prefix named "0" stands for no prefix; the item
// hint puts the prefix before the item's name.
#include "tables/CRecordSetOf.h"

struct CItemPreInfo : CRawDataInfo {};
static_assert(sizeof(CItemPreInfo) == 108);

class CItemPreSet : public CRecordSetOf<CItemPreSet, CItemPreInfo> {
public:
    CItemPreSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo*, CRawColumns&) override { return true; }
};

inline CItemPreInfo* GetItemPreInfo(int nID) { return CItemPreSet::Find(nID); }
