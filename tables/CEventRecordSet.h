#pragma once
// The map events ("scripts/table/objevent"): what a map object does when a
// character comes within its range. The world's event entities read them.
#include "tables/CRecordSetOf.h"

struct CEventRecord : CRawDataInfo {
    static constexpr int16_t kNoEffect = -1;

    int32_t nEventID = 0;
    char szEventName[18] = {};
    // 1 and 2 send the two kinds of action request when the event fires.
    int16_t sEventType = 0;
    // Non-zero keeps the event from ever firing by nearness.
    int16_t sDisabled = 0;
    // Centimetres; a character exactly at the range still fires the event.
    int16_t sRange = 0;
    int16_t sChaEffect = kNoEffect;
    int16_t sPlaceEffect = kNoEffect;
    int16_t sColumn7 = 0;
    int16_t sColumn8 = 0;
    int8_t chColumn9 = 0;

    void RepairImage() { szEventName[sizeof(szEventName) - 1] = '\0'; }

    // What a click on the event's carrier reads: the trigger field (1: the
    // event fires on a click), the cursor shown over the carrier (value 1)
    // and the main-character kind that may use it (the byte value, 0 any).
    int GetTrigger() const { return sDisabled; }
    int GetCursor() const { return sColumn7; }
    bool IsMainType(int mainType) const { return chColumn9 == 0 || chColumn9 == mainType; }
};
static_assert(sizeof(CEventRecord) == 148);
TABLE_RECORD_OFFSET(CEventRecord, szEventName, 112)
TABLE_RECORD_OFFSET(CEventRecord, sEventType, 130)
TABLE_RECORD_OFFSET(CEventRecord, sPlaceEffect, 138)
TABLE_RECORD_OFFSET(CEventRecord, chColumn9, 144)

class CEventRecordSet : public CRecordSetOf<CEventRecordSet, CEventRecord> {
public:
    CEventRecordSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CEventRecord* GetEventRecordInfo(int nID) { return CEventRecordSet::Find(nID); }
