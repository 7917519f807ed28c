/*
 * Loads item rows, and answers who may use an item and what bonus it gives. Reading copies the
 * columns; the step after it derives the character-type flags from the type list, and
 * IsCharTypeAllowed relies on those flags. RepairImage ends the texts and bounds the effect count,
 * leaving the flags alone.
 */
#include "tables/CItemRecordSet.h"

#include "base/LG.h"

#include <algorithm>
#include <cstdio>

namespace {

// Unused list entries hold this value.
constexpr int8_t kNoEntry = -2;

// Equip slots whose items are never drawn on a character model.
bool IsModellessSlot(int nSlot) { return nSlot < 0 || nSlot > 9 || nSlot == 5 || nSlot == 7 || nSlot == 8; }

} // namespace

const char* CItemRecord::GetIconFile() const
{
    // Static, so the text outlives the call and the caller frees nothing. Two results held
    // together are the same pointer and both show the later icon.
    static char s_szIconFile[256];
    std::snprintf(s_szIconFile, sizeof(s_szIconFile), "texture/icon/%s.tga", szIcon);
    return s_szIconFile;
}

bool CItemRecord::IsCharTypeAllowed(int nCharType) const
{
    // The range is tested before the index is used. Entry 0 is never set by RefreshCharTypeFlags,
    // so type 0 is refused even for an item open to all.
    return nCharType >= 0 && nCharType <= kCharTypeCount && chAllowCharType[nCharType] != 0;
}

int CItemRecord::GetAttrValue(int nKind) const
{
    if (nKind >= 1 && nKind <= kAttrRateCount)
        return sAttrRate[nKind - 1];
    // Kind 26 maps to entry 0 and kind 47 to entry 21. Kinds 22 to 25 lie between the two ranges
    // and give 0.
    if (nKind >= kFirstValueKind && nKind < kFirstValueKind + kAttrValueCount)
        return sAttrValue[nKind - kFirstValueKind][0];
    return 0;
}

void CItemRecord::RefreshCharTypeFlags()
{
    // Cleared first, so a second call does not keep types admitted by the earlier list.
    std::fill(std::begin(chAllowCharType), std::end(chAllowCharType), 0);
    if (IsAllCharType()) {
        std::fill(chAllowCharType + 1, chAllowCharType + kCharTypeCount + 1, 1);
    } else {
        // The range test drops the -2 filler as well as bad numbers, which would otherwise index
        // outside the flags. A list of 1,3 sets entries 1 and 3.
        for (const int8_t type : chCharType)
            if (type >= 1 && type <= kCharTypeCount)
                chAllowCharType[type] = 1;
    }

    // Only the first equip slot decides. An empty slot list starts with -2, which counts as
    // modelless and ends the check here.
    if (sType >= kFirstModelessType || IsModellessSlot(chEquipSlot[0]))
        return;
    for (int type = 1; type <= kCharTypeCount; ++type) {
        // A model name of one character ("0") or none stands for no model.
        const bool hasModel = szModel[type][1] != '\0';
        if (chAllowCharType[type] && !hasModel) {
            LG("iteminfoerror", "%d, %s, Character ID: %d\n", lID, szName, type);
            // One line per item is enough: the first type without a model ends the check.
            return;
        }
    }
}

void CItemRecord::RepairImage()
{
    TerminateFixedText(szName);
    TerminateFixedText(szIcon);
    for (char(&model)[kModelSize] : szModel)
        TerminateFixedText(model);
    TerminateFixedText(szText1);
    TerminateFixedText(szDescription);
    // Keeps the number of pairs in use between 0 and 8, the size of the list.
    sEffectNum = std::clamp<int16_t>(sEffectNum, 0, kEffectListSize);
}

bool CItemRecordSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pItem = static_cast<CItemRecord*>(pInfo);
    pItem->lID = pItem->nID;
    CopyFixedText(pItem->szName, pItem->szDataName);

    cols.CopyText(2, pItem->szIcon);
    for (int i = 0; i < CItemRecord::kModelCount; ++i)
        cols.CopyText(3 + i, pItem->szModel[i]);
    pItem->sLinkedItem = static_cast<int16_t>(cols.Int(8));
    pItem->sSecondValue = static_cast<int16_t>(cols.Int(9));
    pItem->sType = static_cast<int16_t>(cols.Int(10));
    // Columns 11 and 12 are the server's.
    for (int i = 0; i < CItemRecord::kFlagCount; ++i)
        pItem->chFlag[i] = static_cast<int8_t>(cols.Int(13 + i));
    pItem->lPileMax = cols.Int(20);
    pItem->chByteValue = static_cast<int8_t>(cols.Int(21));
    pItem->lPrice = cols.Int(22);
    // The filler is -2 because -1 in the first entry admits every type; an empty cell must not do
    // that.
    cols.IntArray(23, pItem->chCharType, kNoEntry);
    pItem->sNeedLv = static_cast<int16_t>(cols.Int(24));
    cols.IntArray(25, pItem->chJob, kNoEntry);
    // Columns 26 and 27 are the server's.
    cols.IntArray(28, pItem->chEquipSlot, kNoEntry);
    cols.IntArray(29, pItem->chListB, kNoEntry);
    pItem->chByteValue2 = static_cast<int8_t>(cols.Int(30));
    // The 21 rates take columns 31 to 51 and the 22 values columns 52 to 73, so changing either
    // count shifts the reading against the table.
    for (int i = 0; i < CItemRecord::kAttrRateCount; ++i)
        pItem->sAttrRate[i] = static_cast<int16_t>(cols.Int(31 + i));
    for (int i = 0; i < CItemRecord::kAttrValueCount; ++i)
        cols.IntArray(52 + i, pItem->sAttrValue[i], int16_t{0});
    pItem->sValue2 = static_cast<int16_t>(cols.Int(74));
    cols.IntArray(75, pItem->sEnergy, int16_t{0});
    cols.IntArray(76, pItem->sDurability, int16_t{0});
    pItem->sValue3 = static_cast<int16_t>(cols.Int(77));
    // Columns 78 to 85 are the server's.
    cols.CopyText(86, pItem->szText1);
    pItem->sEffect = static_cast<int16_t>(cols.Int(87));
    const int nEffects = cols.IntPairArray(88, 89, pItem->sEffectList, int16_t{0});
    // A lone 0 says the item has no effect list.
    pItem->sEffectNum = static_cast<int16_t>(nEffects == 1 && cols.Int(88) == 0 ? 0 : nEffects);
    cols.IntArray(90, pItem->sWearerEffect, int16_t{0});
    cols.IntArray(91, pItem->sDropEffect, int16_t{0});
    cols.IntArray(92, pItem->sMsgEffect, int16_t{0});
    // A cell of just 0 stands for no description and is stored as an empty text.
    if (cols.Text(93) == "0")
        CopyFixedText(pItem->szDescription, "");
    else
        cols.CopyText(93, pItem->szDescription);
    return true;
}

// Runs after reading because the flags and the model check need the type list, slots and models in
// place.
void CItemRecordSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo) { static_cast<CItemRecord*>(pInfo)->RefreshCharTypeFlags(); }
