/*
 * Reads one row into an item's record: columns 2 to 15 give the effect IDs, columns 16 to 19 the
 * scales.
 */
#include "tables/CItemRefineSet.h"

bool CItemRefineSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pRefine = static_cast<CItemRefineInfo*>(pInfo);
    int column = 2;
    for (int16_t& effect : pRefine->sEffectID)
        effect = static_cast<int16_t>(cols.Int(column++));
    for (float& scale : pRefine->fChaEffectScale)
        scale = cols.Float(column++);
    return true;
}
