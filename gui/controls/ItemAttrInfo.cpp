#include "gui/controls/ItemAttrInfo.h"

#include "tables/CItemRecordSet.h"
#include "tables/LookRecord.h"

namespace GUI {
namespace {

bool IsAttrId(int id) { return id >= 0 && id < stItemAttrInfo::kAttrCount; }

} // namespace

void stItemAttrInfo::Clear() { *this = stItemAttrInfo{}; }

void stItemAttrInfo::Fill(const stItemInstance& item, const CItemRecord& record)
{
    sItemID = item.sID;
    sNum = item.sNum;
    sDurability = static_cast<int16_t>(item.sEndure[0] / kDurabilityUnit);
    sDurabilityMax = static_cast<int16_t>(item.sEndure[1] / kDurabilityUnit);
    sEnergy = item.sEnergy[0];
    sEnergyMax = item.sEnergy[1];
    chForgeLv = item.chForgeLv;
    nParam[0] = item.GetParam(0);
    nParam[1] = item.GetParam(1);
    for (int id = 0; id < kAttrCount; ++id)
        sAttr[id] = static_cast<int16_t>(record.GetAttrValue(id));
    for (const auto& pair : item.sInstAttr)
        if (pair[0] >= 1 && pair[0] < kAttrCount)
            sAttr[pair[0]] = pair[1];
}

int stItemAttrInfo::Get(int id) const { return IsAttrId(id) ? sAttr[id] : 0; }

void stItemAttrInfo::Set(int id, int value)
{
    if (IsAttrId(id))
        sAttr[id] = static_cast<int16_t>(value);
}

stItemAttrInfo& GetItemAttrInfo()
{
    static stItemAttrInfo s_info{};
    return s_info;
}

} // namespace GUI
