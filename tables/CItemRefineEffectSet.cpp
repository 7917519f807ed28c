#include "tables/CItemRefineEffectSet.h"

#include <algorithm>
#include <iterator>

int CItemRefineEffectInfo::GetEffectNum(int nRow) const
{
    return nRow >= 0 && nRow < kChaTypes ? nEffectNum[nRow] : 0;
}

void CItemRefineEffectInfo::RepairImage()
{
    for (int32_t& count : nEffectNum)
        count = std::clamp(count, 0, kSlots);
}

bool CItemRefineEffectSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pEffect = static_cast<CItemRefineEffectInfo*>(pInfo);
    pEffect->nBaseEffect = cols.Int(2);
    // A second row of the same ID counts afresh instead of adding to the first row's counts.
    std::fill(std::begin(pEffect->nEffectNum), std::end(pEffect->nEffectNum), 0);
    // Columns 3 to 22: per slot the four character-type rows, then the slot's point.
    int column = 3;
    for (int slot = 0; slot < CItemRefineEffectInfo::kSlots; ++slot) {
        for (int row = 0; row < CItemRefineEffectInfo::kChaTypes; ++row) {
            const int16_t effect = static_cast<int16_t>(cols.Int(column++));
            pEffect->sEffectID[row][slot] = effect;
            if (effect != 0)
                ++pEffect->nEffectNum[row];
        }
        pEffect->btSlotDummy[slot] = static_cast<uint8_t>(cols.Int(column++));
    }
    return true;
}
