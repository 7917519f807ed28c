#pragma once
// The attribute summary an item tooltip works on: the instance's counts,
// durability and energy, and one value per attribute id, taken from the
// item's record and overridden by the instance's own attribute pairs. The
// tooltip's lines consume the values they show, so its closing bonus list
// shows only what no line showed. One summary for the whole program,
// rebuilt for every tooltip; main thread only.
#include <cstdint>

struct CItemRecord;
struct stItemInstance;

namespace GUI {

struct stItemAttrInfo {
    static constexpr int kAttrCount = 48;
    // Durability is shown in fiftieths of the instance's value.
    static constexpr int kDurabilityUnit = 50;

    int16_t sItemID;
    int16_t sNum;
    int16_t sDurability;
    int16_t sDurabilityMax;
    int16_t sEnergy;
    int16_t sEnergyMax;
    int8_t chForgeLv;
    int32_t nParam[2];
    int16_t sAttr[kAttrCount];

    void Clear();
    // The instance's values, then every attribute from the record's base
    // values, then the instance's pairs with an id from 1 to 47 over them.
    void Fill(const stItemInstance& item, const CItemRecord& record);
    // The value of an id from 0 to 47; 0 for any other id.
    int Get(int id) const;
    // Nothing for an id outside 0 to 47.
    void Set(int id, int value);
};

// The summary of the tooltip being built.
stItemAttrInfo& GetItemAttrInfo();

} // namespace GUI
