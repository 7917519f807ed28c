/*
 * Reads effect groups and keeps their counts consistent. A row is checked first, only to log a bad
 * one, and then always repaired, which also works out the total.
 */
#include "tables/CGroupParamSet.h"

#include "base/LG.h"

#include <algorithm>

bool CGroupParamInfo::IsInRange() const
{
    if (nTypeNum < 0 || nTypeNum > kMaxEntries || nRenderIdx < 0 || nRenderIdx >= kEmissionKinds)
        return false;
    // Entries past the type count must hold 0: with two IDs, counts of 2,1,4 fail at the third.
    for (int i = 0; i < kMaxEntries; ++i)
        if (nNum[i] < 0 || nNum[i] > (i < nTypeNum ? kMaxCountPerEntry : 0))
            return false;
    return true;
}

void CGroupParamInfo::RepairImage()
{
    // Clamped before the loop, which uses it to decide which counts survive. Two IDs with counts
    // 2,1,4 end as 2,1,0 and a total of 3.
    nTypeNum = std::clamp(nTypeNum, 0, kMaxEntries);
    nTotalNum = 0;
    for (int i = 0; i < kMaxEntries; ++i) {
        nNum[i] = i < nTypeNum ? std::clamp(nNum[i], 0, kMaxCountPerEntry) : 0;
        nTotalNum += nNum[i];
    }
    if (nRenderIdx < 0 || nRenderIdx >= kEmissionKinds)
        nRenderIdx = 0;
}

bool CGroupParamSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pGroup = static_cast<CGroupParamInfo*>(pInfo);
    pGroup->nTypeNum = cols.IntArray(2, pGroup->nTypeID, 0);
    cols.IntArray(3, pGroup->nNum, 0);
    pGroup->nRenderIdx = cols.Int(4);
    if (!pGroup->IsInRange())
        LG("error", "MagicGroupInfo ID [%d]: a count outside 0..%d, a count without an effect ID or an emission "
                    "other than 0 or 1; kept in range\n",
           pGroup->nID, CGroupParamInfo::kMaxCountPerEntry);
    // Runs for rows in range too, since nothing else here sets the total.
    pGroup->RepairImage();
    return true;
}
