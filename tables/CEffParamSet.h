#pragma once
// The single effects ("scripts/table/MagicSingleinfo"): one flying or
// particle effect each, played by the effect node for the effect IDs 1000 to
// 1999 (the record of ID - 1000). The record's name is the effect file. The
// set is kept until the process ends.
//
// Columns after the name: the flight behaviour (the index into the table of
// per-frame flight functions, 0 to kFlightKinds - 1), the speed in metres per
// second, the play time in seconds (0 plays until the effect is stopped) and
// the scale the effect is drawn at. Every record read is registered with the
// engine's resource manager (ResMgr), which makes the magic controls from it.
#include "tables/CRecordSetOf.h"

struct CEffParamInfo : CRawDataInfo {
    static constexpr int kFlightKinds = 7;

    int32_t nRenderIdx = 0;
    float fVel = 0.0f;
    float fPlayTime = 0.0f;
    float fScale = 1.0f;

    bool HasFlightKind() const { return nRenderIdx >= 0 && nRenderIdx < kFlightKinds; }
    // An index out of the flight table falls back to the first behaviour.
    void RepairImage();
};
static_assert(sizeof(CEffParamInfo) == 124);
TABLE_RECORD_OFFSET(CEffParamInfo, nRenderIdx, 108)
TABLE_RECORD_OFFSET(CEffParamInfo, fScale, 120)

class CEffParamSet : public CRecordSetOf<CEffParamSet, CEffParamInfo> {
public:
    CEffParamSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CEffParamInfo* GetEffParamInfo(int nID) { return CEffParamSet::Find(nID); }
