#pragma once
// The forge table ("scripts/table/forgeitem", IDs 1 to 12). It is loaded and
// converted with the other tables; no part of the program reads it beyond
// that, but its layout is the file format.
#include "tables/CRecordSetOf.h"

// One (16-bit, 8-bit) pair of a forge row; the image keeps a pad byte after it.
struct CForgeEntry {
    int16_t sValue;
    int8_t chValue;
};
static_assert(sizeof(CForgeEntry) == 4);

struct CForgeRecord : CRawDataInfo {
    static constexpr int kEntries = 6;
    static constexpr uint8_t kMaxRate = 100;

    uint8_t btID = 0;
    // The name column holds a number.
    int8_t chNameValue = 0;
    // A percentage, never above 100.
    uint8_t btRate = 0;
    int32_t nColumn9 = 0;
    CForgeEntry entries[kEntries] = {};
};
static_assert(sizeof(CForgeRecord) == 140);
TABLE_RECORD_OFFSET(CForgeRecord, btRate, 110)
TABLE_RECORD_OFFSET(CForgeRecord, nColumn9, 112)
TABLE_RECORD_OFFSET(CForgeRecord, entries, 116)

class CForgeRecordSet : public CRecordSetOf<CForgeRecordSet, CForgeRecord> {
public:
    CForgeRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};
