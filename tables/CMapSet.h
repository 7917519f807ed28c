#pragma once
// The maps ("scripts/table/mapinfo"). The network and the scenes find a map
// by its name; a map with areas makes the world look up the area of the
// island under the main character.
#include "tables/CRecordSetOf.h"

struct CMapInfo : CRawDataInfo {
    // The message-table text a map without its own display name shows.
    static constexpr int kDefaultNameText = 194;

    char szDisplayName[16];
    int32_t nInitX;
    int32_t nInitY;
    float fLightDir[3];
    uint8_t btLightColor[3];
    uint8_t btHasAreas;

    CMapInfo();
    void RepairImage() { szDisplayName[sizeof(szDisplayName) - 1] = '\0'; }
};
static_assert(sizeof(CMapInfo) == 148);
TABLE_RECORD_OFFSET(CMapInfo, nInitX, 124)
TABLE_RECORD_OFFSET(CMapInfo, btLightColor, 144)
TABLE_RECORD_OFFSET(CMapInfo, btHasAreas, 147)

class CMapSet : public CRecordSetOf<CMapSet, CMapInfo> {
public:
    CMapSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CMapInfo* GetMapInfo(int nID) { return CMapSet::Find(nID); }
inline CMapInfo* GetMapInfoByName(const char* pszName) { return CMapSet::FindByName(pszName ? pszName : ""); }
