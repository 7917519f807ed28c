#pragma once
// A small table used by the record-set tests: one field of each kind a game
// table holds (integer, float, text, byte, integer list) and one column far
// to the right, so a table of fewer than five columns is too short for it.
#include "tables/CRecordSetOf.h"

struct CTestRecord : CRawDataInfo {
    static constexpr int kListSize = 8;
    static constexpr int kFarColumn = 19;

    int32_t nValue;
    float fScale;
    char szText[16];
    uint8_t btKind;
    int32_t nListCnt;
    int32_t nList[kListSize];
    int32_t nFar;

    CTestRecord() : nValue(-1), fScale(0.0f), szText{}, btKind(0), nListCnt(0), nList{}, nFar(0) {}

    void RepairImage()
    {
        szText[sizeof(szText) - 1] = '\0';
        if (nListCnt < 0 || nListCnt > kListSize)
            nListCnt = 0;
    }
};
static_assert(sizeof(CTestRecord) == 176);
TABLE_RECORD_OFFSET(CTestRecord, szText, 116)
TABLE_RECORD_OFFSET(CTestRecord, btKind, 132)
TABLE_RECORD_OFFSET(CTestRecord, nListCnt, 136)

// Columns: 0 ID, 1 name, 2 value (a negative value refuses the row), 3 scale,
// 4 text, 5 kind, 6 list, kFarColumn far value.
class CTestRecordSet : public CRecordSetOf<CTestRecordSet, CTestRecord> {
public:
    CTestRecordSet(int nIDStart, int nIDCnt, int nMaxCol = kMinMaxColumns) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol)
    {
    }

    using CRawDataSet::_WriteRawDataInfo_Bin;

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override
    {
        auto* pRecord = static_cast<CTestRecord*>(pInfo);
        pRecord->nValue = cols.Int(2);
        pRecord->fScale = cols.Float(3);
        cols.CopyText(4, pRecord->szText);
        pRecord->btKind = static_cast<uint8_t>(cols.Int(5));
        pRecord->nListCnt = cols.IntList(6, pRecord->nList, CTestRecord::kListSize);
        pRecord->nFar = cols.Int(CTestRecord::kFarColumn);
        return pRecord->nValue >= 0;
    }
};
