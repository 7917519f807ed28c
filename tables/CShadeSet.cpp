/*
 * Turns one row of the shade table into a CShadeInfo; a new record starts with zeros and a default
 * name taken from the message table.
 */
#include "tables/CShadeSet.h"

#include "base/LG.h"
#include "base/StringSet.h"

CShadeInfo::CShadeInfo()
    : szDisplayName{}, nReserved(0), fSize(0.0f), nFlag(0), nColumn5(0), nColumn6(0), bRenderIndex(0),
      nAlphaMode(0), nRed(0), nGreen(0), nBlue(0), nAlpha(0), nNodeValue(0)
{
    CopyFixedText(szDisplayName, g_StringSet.GetString(kDefaultNameText));
}

bool CShadeSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pShade = static_cast<CShadeInfo*>(pInfo);
    cols.CopyText(2, pShade->szDisplayName);
    pShade->fSize = cols.Float(3);
    // The fields stand in column order and take columns 4 to 13, so nFlag gets 4 and nNodeValue
    // 13; a field added in between shifts those after it.
    int32_t* const fields[] = {&pShade->nFlag,  &pShade->nColumn5, &pShade->nColumn6, &pShade->bRenderIndex,
                               &pShade->nAlphaMode, &pShade->nRed, &pShade->nGreen, &pShade->nBlue,
                               &pShade->nAlpha, &pShade->nNodeValue};
    int column = 4;
    for (int32_t* field : fields)
        *field = cols.Int(column++);
    LG("shade", "Read shade Info Name = [%s]\n", pShade->szDisplayName);
    return true;
}
