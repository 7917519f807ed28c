#pragma once
// The numbered notices the server can make the client show
// ("scripts/table/notifyset"). The kind says where a notice appears: 0 a
// system line in the chat box, 1 the centre-screen text, 2 the HUD label,
// any other value the GUI message box.
#include "tables/CRecordSetOf.h"

struct CNotifyInfo : CRawDataInfo {
    uint8_t chType;
    char szInfo[64];

    CNotifyInfo() : chType(0), szInfo{} {}
    void RepairImage() { szInfo[sizeof(szInfo) - 1] = '\0'; }
};
static_assert(sizeof(CNotifyInfo) == 176);
TABLE_RECORD_OFFSET(CNotifyInfo, szInfo, 109)

class CNotifySet : public CRecordSetOf<CNotifySet, CNotifyInfo> {
public:
    CNotifySet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CNotifyInfo* GetNotifyInfo(int nID) { return CNotifySet::Find(nID); }
