/*
 * Stores column 2 of each sound row as the record's value.
 */
#include "tables/CEventSoundSet.h"

bool CEventSoundSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    static_cast<CEventSoundInfo*>(pInfo)->nValue = cols.Int(2);
    return true;
}
