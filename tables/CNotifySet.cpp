/*
 * Reads a notice's kind, cut to 8 bits, and its text from columns 2 and 3.
 */
#include "tables/CNotifySet.h"

bool CNotifySet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pNotify = static_cast<CNotifyInfo*>(pInfo);
    pNotify->chType = static_cast<uint8_t>(cols.Int(2));
    cols.CopyText(3, pNotify->szInfo);
    return true;
}
