/*
 * Reads the kind of a music entry from column 2 and logs the entry.
 */
#include "tables/CMusicSet.h"

#include "base/LG.h"

bool CMusicSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    static_cast<CMusicInfo*>(pInfo)->nType = cols.Int(2);
    LG("music", "Read Music List [%d][%s]\n", pInfo->nID, pInfo->szDataName);
    return true;
}
