#pragma once
// The character-creation table ("scripts/table/selectcha"): a value and five
// integer lists per row. It is loaded and converted with the other tables; no
// part of the program looks its records up, but its layout is the file format.
#include "tables/CRecordSetOf.h"

struct CChaCreateInfo : CRawDataInfo {
    static constexpr int kListSize = 64;
    static constexpr int kSpareSize = 1028;

    int32_t nReserved;
    int32_t nValue;
    // The lists sit in the record in the order 2, 1, 3, 4, 5 (table columns 4, 3, 5, 6, 7).
    int32_t nList2[kListSize];
    int32_t nList1[kListSize];
    int32_t nList3[kListSize];
    int32_t nList4[kListSize];
    int32_t nList5[kListSize];
    int32_t nList2Num;
    int32_t nList1Num;
    int32_t nList3Num;
    int32_t nList4Num;
    int32_t nList5Num;
    char szSpare[kSpareSize];

    CChaCreateInfo();
    void RepairImage();
};
static_assert(sizeof(CChaCreateInfo) == 2444);
TABLE_RECORD_OFFSET(CChaCreateInfo, nList2, 116)
TABLE_RECORD_OFFSET(CChaCreateInfo, nList1, 372)
TABLE_RECORD_OFFSET(CChaCreateInfo, nList2Num, 1396)
TABLE_RECORD_OFFSET(CChaCreateInfo, szSpare, 1416)

class CChaCreateSet : public CRecordSetOf<CChaCreateSet, CChaCreateInfo> {
public:
    CChaCreateSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};
