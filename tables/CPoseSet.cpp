/*
 * Fills a record's seven pose numbers from columns 2 to 8, each cut to 16 bits, and logs the
 * record.
 */
#include "tables/CPoseSet.h"

#include "base/LG.h"

bool CPoseSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pPose = static_cast<CPoseInfo*>(pInfo);
    for (int i = 0; i < CPoseInfo::kWeaponCombinations; ++i)
        pPose->sRealPoseID[i] = static_cast<int16_t>(cols.Int(2 + i));
    LG("poseset", "Read Pose List [%d][%s]\n", pInfo->nID, pInfo->szDataName);
    return true;
}
