/*
 * Reads a terrain row's texture name and its colour cell, which ParseRgbCell turns into dwColor.
 */
#include "tables/CTerrainInfoSet.h"

#include "engine/VLTableSets.h"

bool CTerrainInfoSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pTerrain = static_cast<CTerrainInfo*>(pInfo);
    cols.CopyText(2, pTerrain->szTexture);
    pTerrain->dwColor = Vexlor::ParseRgbCell(cols.Text(3));
    return true;
}
