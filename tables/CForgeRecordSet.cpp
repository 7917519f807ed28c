#include "tables/CForgeRecordSet.h"

#include "base/Utils.h"

#include <string>
#include <vector>

bool CForgeRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pForge = static_cast<CForgeRecord*>(pInfo);
    pForge->btID = static_cast<uint8_t>(pForge->nID);
    pForge->chNameValue = static_cast<int8_t>(Str2Int(pForge->szDataName));
    // The rate is taken as a byte first, so a negative cell also reads above 100.
    const uint8_t rate = static_cast<uint8_t>(cols.Int(2));
    pForge->btRate = rate > CForgeRecord::kMaxRate ? CForgeRecord::kMaxRate : rate;
    std::vector<std::string> parts;
    int column = 3;
    for (CForgeEntry& entry : pForge->entries) {
        // A cell of fewer than two values reads the missing ones as 0.
        cols.List(column++, parts, 8);
        entry.sValue = static_cast<int16_t>(Str2Int(ListPart(parts, 0)));
        entry.chValue = static_cast<int8_t>(Str2Int(ListPart(parts, 1)));
    }
    pForge->nColumn9 = cols.Int(9);
    return true;
}
