/*
 * Builds, repairs and reads the scene effect records. A text row fills the fields first; the hook
 * that runs afterwards turns the picture name into a texture ID, so it needs szPhotoName to be
 * filled by then.
 */
#include "tables/CMagicSet.h"

#include "base/LG.h"
#include "base/StringSet.h"

#include <algorithm>
#include <cstdio>

CMagicInfo::CMagicInfo()
    : szDisplayName{}, szPhotoName{}, nPhotoTexID(0), nModelKind(0), nModelParam(0), nDummyNum(0),
      nDepthSwitch(0), nColumn8(0), fColumn9(0.0f), nSceneObjID(0), fColumn11(0.0f)
{
    std::fill(std::begin(nDummy), std::end(nDummy), -1);
    CopyFixedText(szDisplayName, g_StringSet.GetString(kDefaultNameText));
    CopyFixedText(szPhotoName, g_StringSet.GetString(kDefaultNameText));
}

void CMagicInfo::RepairImage()
{
    szDisplayName[sizeof(szDisplayName) - 1] = '\0';
    szPhotoName[sizeof(szPhotoName) - 1] = '\0';
    // Holds a count from an image within the eight entries of nDummy: 12 becomes 8, -3 becomes 0.
    nDummyNum = std::clamp(nDummyNum, 0, kMaxDummies);
}

bool CMagicSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pMagic = static_cast<CMagicInfo*>(pInfo);
    cols.CopyText(2, pMagic->szDisplayName);
    cols.CopyText(3, pMagic->szPhotoName);
    pMagic->nModelKind = cols.Int(4);
    pMagic->nModelParam = cols.Int(5);
    // A lone -1 still counts as one part, while a lone -2 ends with a count of 0.
    pMagic->nDummyNum = cols.IntList(6, pMagic->nDummy, CMagicInfo::kMaxDummies);
    // A lone value below -1 stands for "no part" and is kept as written.
    if (pMagic->nDummyNum == 1 && pMagic->nDummy[0] < -1)
        pMagic->nDummyNum = 0;
    pMagic->nDepthSwitch = cols.Int(7);
    pMagic->nColumn8 = cols.Int(8);
    pMagic->fColumn9 = cols.Float(9);
    pMagic->nSceneObjID = cols.Int(10);
    pMagic->fColumn11 = cols.Float(11);
    LG("Magic", "Read Magic Info Name = [%s]\n", pMagic->szDisplayName);
    return true;
}

void CMagicSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    auto* pMagic = static_cast<CMagicInfo*>(pInfo);
    char photo[64];
    // The longest name, 15 characters, gives a path of 33, which fits the buffer.
    std::snprintf(photo, sizeof(photo), "texture/photo/%s.bmp", pMagic->szPhotoName);
    // Set after a binary load too, replacing the number in the image, because texture IDs are
    // handed out at run time.
    pMagic->nPhotoTexID = GetTextureID(photo);
}
