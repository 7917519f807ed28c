/*
 * Turns effect rows into records and hands them to the engine. Reading puts a bad flight index
 * back in range, and the step after reading registers the stored values under the record's ID.
 */
#include "tables/CEffParamSet.h"

#include "base/LG.h"
#include "engine/CVLResManger.h"

#include <cstring>
#include <string>

void CEffParamInfo::RepairImage()
{
    if (!HasFlightKind())
        nRenderIdx = 0;
}

bool CEffParamSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pEff = static_cast<CEffParamInfo*>(pInfo);
    pEff->nRenderIdx = cols.Int(2);
    pEff->fVel = cols.Float(3);
    pEff->fPlayTime = cols.Float(4);
    pEff->fScale = cols.Float(5);
    // Logged before the repair, so the message still shows the index from the table, such as 7,
    // and not the 0 replacing it.
    if (!pEff->HasFlightKind()) {
        LG("error", "MagicSingleinfo ID [%d]: flight kind %d outside 0..%d; 0 used\n", pEff->nID, pEff->nRenderIdx,
           CEffParamInfo::kFlightKinds - 1);
        pEff->RepairImage();
    }
    return true;
}

void CEffParamSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    const auto* pEff = static_cast<const CEffParamInfo*>(pInfo);
    // The length stops at the array's size, so a name without a terminator is not read past its
    // end.
    const std::string file(pEff->szDataName, strnlen(pEff->szDataName, sizeof(pEff->szDataName)));
    Vexlor::ResMgr.RegisterMagicParam(
        pEff->nID, Vexlor::VLMagicParam{file, pEff->nRenderIdx, pEff->fVel, pEff->fPlayTime, pEff->fScale});
}
