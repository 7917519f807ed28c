/*
 * Turns rows of the scene object table into records in which the object's type decides what the
 * two list columns mean. The reader fills the fields from a text row, while RepairImage puts
 * limits back on a record copied from the binary form. Either way _AfterReadRawDataInfo then
 * fetches the picture's texture ID. The constructor takes its default name from g_StringSet, so
 * those texts have to be there before records are built.
 */
#include "tables/CSceneObjSet.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "base/Utils.h"

#include <algorithm>
#include <cstdio>

CSceneObjInfo::CSceneObjInfo()
    : szDisplayName{}, nType(TYPE_NORMAL), btPointColor{}, btEnvColor{}, nRange(0), fLightValue(0.0f),
      nAnimCtrlID(0), nStype(0), nColumn6(0), nLightMode(0), bMainLight(0), nFlag(0), bAreaAmbient(0),
      szEnvSound{}, nEnvSoundDis(0), nPhotoTexID(0), bTint(0), nFadeObjNum(0), nFadeObjSeq{}, fFadeMin(0.0f)
{
    CopyFixedText(szDisplayName, g_StringSet.GetString(kDefaultNameText));
}

// Bytes from a file may lack a text end or hold any count. The clamp to 0..15 keeps loops over
// nFadeObjSeq inside its 16 entries.
void CSceneObjInfo::RepairImage()
{
    szDisplayName[sizeof(szDisplayName) - 1] = '\0';
    szEnvSound[sizeof(szEnvSound) - 1] = '\0';
    nFadeObjNum = std::clamp(nFadeObjNum, 0, kMaxFadeParts);
}

namespace {

void ReadColor(const std::vector<std::string>& parts, uint8_t (&color)[3])
{
    // The cast keeps the low eight bits, so 300 is stored as 44.
    for (size_t i = 0; i < 3; ++i)
        color[i] = static_cast<uint8_t>(Str2Int(ListPart(parts, i)));
}

} // namespace

bool CSceneObjSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pObj = static_cast<CSceneObjInfo*>(pInfo);
    cols.CopyText(2, pObj->szDisplayName);
    pObj->nType = cols.Int(3);
    std::vector<std::string> listA;
    std::vector<std::string> listB;
    cols.List(4, listA, CSceneObjInfo::kListParts);
    cols.List(5, listB, CSceneObjInfo::kListParts);
    // Fields of the other types keep the values they had, which are the constructor's zeros on a
    // first load.
    switch (pObj->nType) {
    case CSceneObjInfo::TYPE_POINT_LIGHT:
        ReadColor(listA, pObj->btPointColor);
        pObj->nRange = Str2Int(ListPart(listB, 0));
        pObj->fLightValue = Str2Float(ListPart(listB, 1));
        pObj->nAnimCtrlID = Str2Int(ListPart(listB, 2));
        break;
    case CSceneObjInfo::TYPE_AMBIENT_LIGHT:
        ReadColor(listA, pObj->btEnvColor);
        break;
    case CSceneObjInfo::TYPE_ENV_SOUND:
        cols.CopyPart(4, ListPart(listA, 0), pObj->szEnvSound);
        pObj->nEnvSoundDis = Str2Int(ListPart(listB, 0));
        LG("sceneobj", "Read Enviroment Sound [%s]\n", pObj->szEnvSound);
        break;
    case CSceneObjInfo::TYPE_NORMAL: {
        // Only the parts the cell holds can fade: at most the 15 after the count.
        const int available = std::max(static_cast<int>(listA.size()) - 1, 0);
        // The parts 2, 5, 7, 0.3 leave 3 available after the count, so nFadeObjNum is 2, the
        // sequence is 5, 7 and fFadeMin comes from part 3, 0.3.
        pObj->nFadeObjNum = std::clamp(Str2Int(ListPart(listA, 0)), 0, available);
        for (int i = 0; i < pObj->nFadeObjNum; ++i)
            pObj->nFadeObjSeq[i] = Str2Int(listA[static_cast<size_t>(i) + 1]);
        if (pObj->nFadeObjNum > 0)
            pObj->fFadeMin = Str2Float(ListPart(listA, static_cast<size_t>(pObj->nFadeObjNum) + 1));
        break;
    }
    default:
        break;
    }
    pObj->nColumn6 = cols.Int(6);
    pObj->bMainLight = cols.Int(7);
    pObj->nLightMode = cols.Int(8);
    pObj->nStype = cols.Int(9);
    pObj->nFlag = cols.Int(10);
    pObj->bAreaAmbient = cols.Int(11);
    pObj->bTint = cols.Int(12);
    return true;
}

void CSceneObjSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    auto* pObj = static_cast<CSceneObjInfo*>(pInfo);
    char photo[64];
    std::snprintf(photo, sizeof(photo), "texture/photo/sceneobj/%s.bmp", pObj->szDisplayName);
    // Looked up anew on each load, replacing any ID that came with a binary record. The path fits:
    // 23 characters, a name of at most 15 and 4 for the ending make 42.
    pObj->nPhotoTexID = GetTextureID(photo);
    LG("sceneobj", "Read SceneObjInfo Model = [%s], Name = [%s], Type = %d, nStype = %d, nFlag = %d\n",
       pObj->szDataName, pObj->szDisplayName, pObj->nType, pObj->nStype, pObj->nFlag);
}
