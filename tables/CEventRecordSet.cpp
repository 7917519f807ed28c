/*
 * Copies an event row into its record, narrowing the numeric cells to the field sizes.
 */
#include "tables/CEventRecordSet.h"

bool CEventRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pEvent = static_cast<CEventRecord*>(pInfo);
    pEvent->nEventID = pEvent->nID;
    cols.CopyPart(1, pEvent->szDataName, pEvent->szEventName);
    int column = 2;
    // The order of this list assigns columns 2 to 8, so moving a field changes the column it
    // reads.
    for (int16_t* field : {&pEvent->sEventType, &pEvent->sDisabled, &pEvent->sRange, &pEvent->sChaEffect,
                           &pEvent->sPlaceEffect, &pEvent->sColumn7, &pEvent->sColumn8})
        *field = static_cast<int16_t>(cols.Int(column++));
    pEvent->chColumn9 = static_cast<int8_t>(cols.Int(9));
    return true;
}
