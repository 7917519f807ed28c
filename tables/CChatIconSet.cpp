/*
 * Builds chat icon records: the constructor zeroes the fields, then a row's columns 1 to 10 fill
 * them, each picture's file being followed by its x and y.
 */
#include "tables/CChatIconSet.h"

CChatIconInfo::CChatIconInfo()
    : szSmall{}, nSmallX(0), nSmallY(0), szSmallOff{}, nSmallOffX(0), nSmallOffY(0), szBig{}, nBigX(0), nBigY(0),
      szHint{}
{
}

void CChatIconInfo::RepairImage()
{
    // Forces an end inside each array, so a picture name filling all 16 bytes keeps its first 15.
    szSmall[kFileSize - 1] = '\0';
    szSmallOff[kFileSize - 1] = '\0';
    szBig[kFileSize - 1] = '\0';
    szHint[sizeof(szHint) - 1] = '\0';
}

bool CChatIconSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pIcon = static_cast<CChatIconInfo*>(pInfo);
    // The name column is also the file of the first picture.
    cols.CopyPart(1, pIcon->szDataName, pIcon->szSmall);
    pIcon->nSmallX = cols.Int(2);
    pIcon->nSmallY = cols.Int(3);
    cols.CopyText(4, pIcon->szSmallOff);
    pIcon->nSmallOffX = cols.Int(5);
    pIcon->nSmallOffY = cols.Int(6);
    cols.CopyText(7, pIcon->szBig);
    pIcon->nBigX = cols.Int(8);
    pIcon->nBigY = cols.Int(9);
    cols.CopyText(10, pIcon->szHint);
    return true;
}
