#include "tables/CStoneSet.h"

bool CStoneSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pStone = static_cast<CStoneInfo*>(pInfo);
    pStone->nItemID = cols.Int(2);
    // The cell may list more numbers; the first three are kept.
    cols.IntList(3, pStone->nValue, CStoneInfo::kValues);
    pStone->nType = cols.Int(4);
    cols.CopyText(5, pStone->szHintFunc);
    return true;
}
