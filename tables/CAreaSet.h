#pragma once
// The areas of the maps, one per island number that the terrain stores per
// tile ("scripts/table/AreaSet"): the name shown on entering, the music, the
// world's ambient and main light, and which HUD label shows the area.
#include "tables/CRecordSetOf.h"

struct CAreaInfo : CRawDataInfo {
    // a + b x 256 + c x 65536 of the cell's three numbers, top byte 0.
    uint32_t dwColor;
    int32_t nMusic;
    // 0xFF000000 + r x 65536 + g x 256 + b.
    uint32_t dwEnvColor;
    uint32_t dwLightColor;
    float fLightDir[3];
    uint8_t btHudLabel;

    CAreaInfo() : dwColor(0), nMusic(0), dwEnvColor(0), dwLightColor(0), fLightDir{}, btHudLabel(0) {}
};
static_assert(sizeof(CAreaInfo) == 140);
TABLE_RECORD_OFFSET(CAreaInfo, dwEnvColor, 116)
TABLE_RECORD_OFFSET(CAreaInfo, fLightDir, 124)
TABLE_RECORD_OFFSET(CAreaInfo, btHudLabel, 136)

class CAreaSet : public CRecordSetOf<CAreaSet, CAreaInfo> {
public:
    CAreaSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CAreaInfo* GetAreaInfo(int nID) { return CAreaSet::Find(nID); }
