#pragma once
// The terrain kinds ("scripts/table/TerrainInfo"), loaded and converted with
// the other game tables and kept until the process ends. The engine reads the
// text form of the same table for its own drawing; this set holds the same
// columns so that the table has a binary form like every other: the name,
// the texture file and the colour "r,g,b" a tile of the kind is drawn with.
#include "tables/CRecordSetOf.h"

struct CTerrainInfo : CRawDataInfo {
    char szTexture[64] = {};
    // 0xffRRGGBB, as the engine reads the colour cell.
    uint32_t dwColor = 0xff000000u;

    void RepairImage() { szTexture[sizeof(szTexture) - 1] = '\0'; }
};
static_assert(sizeof(CTerrainInfo) == 176);
TABLE_RECORD_OFFSET(CTerrainInfo, szTexture, 108)
TABLE_RECORD_OFFSET(CTerrainInfo, dwColor, 172)

class CTerrainInfoSet : public CRecordSetOf<CTerrainInfoSet, CTerrainInfo> {
public:
    CTerrainInfoSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CTerrainInfo* GetTerrainInfo(int nID) { return CTerrainInfoSet::Find(nID); }
