/*
 * Reads hair rows and derives the part count from the parts once the row is in, so the count must
 * be refreshed whenever the parts change.
 */
#include "tables/CHairRecordSet.h"

void CHairRecord::RefreshPartCount()
{
    nPartCount = 0;
    // Stops at the first zero, so parts 5,0,7 count as 1; the bound is tested first to stay inside
    // the array.
    while (nPartCount < kParts && nParts[nPartCount] != 0)
        ++nPartCount;
}

bool CHairRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pHair = static_cast<CHairRecord*>(pInfo);
    cols.CopyText(2, pHair->szColumn2);
    // List positions a cell leaves out keep what the record held.
    int column = 3;
    for (int32_t(&pair)[2] : pHair->nPairs)
        cols.IntList(column++, pair, 2);
    pHair->nColumn7 = cols.Int(7);
    pHair->nModelPart = cols.Int(8);
    cols.IntList(9, pHair->nParts, CHairRecord::kParts);
    column = 10;
    for (uint8_t& flag : pHair->bChaTypeFlags)
        flag = cols.Int(column++) != 0 ? 1 : 0;
    return true;
}

void CHairRecordSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo) { static_cast<CHairRecord*>(pInfo)->RefreshPartCount(); }
