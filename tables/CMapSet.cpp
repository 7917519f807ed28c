/*
 * Sets a map record's defaults and fills it from a text row; the light direction and colour are
 * not read from the row and keep the constructor's values.
 */
#include "tables/CMapSet.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "base/Utils.h"

CMapInfo::CMapInfo()
    : szDisplayName{}, nInitX(0), nInitY(0), fLightDir{1.0f, 1.0f, -1.0f}, btLightColor{255, 255, 255},
      btHasAreas(1)
{
    CopyFixedText(szDisplayName, g_StringSet.GetString(kDefaultNameText));
}

bool CMapSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pMap = static_cast<CMapInfo*>(pInfo);
    cols.CopyText(2, pMap->szDisplayName);
    pMap->btHasAreas = cols.Int(3) != 0 ? 1 : 0;
    std::vector<std::string> position;
    // A cell with fewer than two parts leaves the position as it was, 0 and 0 in a fresh record.
    if (cols.List(4, position, 2) == 2) {
        pMap->nInitX = Str2Int(position[0]);
        pMap->nInitY = Str2Int(position[1]);
    }
    LG("map", "Read Map List [%d][%s]\n", pInfo->nID, pInfo->szDataName);
    return true;
}
