/*
 * Stores column 2 as the resource type, whatever its value, and accepts the row.
 */
#include "tables/CResourceInfoSet.h"

bool CResourceInfoSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    static_cast<CResourceInfo*>(pInfo)->nType = cols.Int(2);
    return true;
}
