#pragma once
// The event-sound table ("scripts/table/eventsound"): a sound file and a value
// per row. It is loaded and converted with the other tables; no part of the
// program looks its records up.
#include "tables/CRecordSetOf.h"

struct CEventSoundInfo : CRawDataInfo {
    int32_t nValue;

    CEventSoundInfo() : nValue(-1) {}
};
static_assert(sizeof(CEventSoundInfo) == 112);
TABLE_RECORD_OFFSET(CEventSoundInfo, nValue, 108)

class CEventSoundSet : public CRecordSetOf<CEventSoundSet, CEventSoundInfo> {
public:
    CEventSoundSet(int nIDStart, int nIDCnt, int nMaxCol) : CRecordSetOf(nIDStart, nIDCnt, nMaxCol) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};
