#pragma once
// The hair styles of the barber ("scripts/table/hairs"). Records of the same
// name are colour variants of one style; the haircut window groups them and
// offers a style only to the character types its flags allow.
#include "tables/CRecordSetOf.h"

struct CHairRecord : CRawDataInfo {
    static constexpr int kPairs = 4;
    static constexpr int kParts = 3;
    static constexpr int kChaTypes = 4;

    char szColumn2[10] = {};
    int32_t nPairs[kPairs][2] = {};
    int32_t nColumn7 = 0;
    // The hair part number the character model loads.
    int32_t nModelPart = 0;
    int32_t nParts[kParts] = {};
    // Flag i: character type i + 1 may take the style.
    uint8_t bChaTypeFlags[kChaTypes] = {};
    int32_t nPartCount = 0;

    // The part count becomes the number of leading non-zero parts.
    void RefreshPartCount();
    void RepairImage() { szColumn2[sizeof(szColumn2) - 1] = '\0'; }
};
static_assert(sizeof(CHairRecord) == 180);
TABLE_RECORD_OFFSET(CHairRecord, nPairs, 120)
TABLE_RECORD_OFFSET(CHairRecord, nModelPart, 156)
TABLE_RECORD_OFFSET(CHairRecord, bChaTypeFlags, 172)
TABLE_RECORD_OFFSET(CHairRecord, nPartCount, 176)

class CHairRecordSet : public CRecordSetOf<CHairRecordSet, CHairRecord> {
public:
    CHairRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    // Counts the parts of a record from either form, so a binary image never carries a wrong count.
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CHairRecord* GetHairRecordInfo(int nID) { return CHairRecordSet::Find(nID); }
