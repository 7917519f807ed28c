#pragma once
// The player's own booth and the booths of others.
//
// FIXME: the booth window comes with the booth's issue. Until then setting
// up a booth only keeps the number of rows asked for, and another player's
// booth only keeps its owner, name and entries.
#include "gui/controls/CItemCommand.h"
#include "tables/LookRecord.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GUI {

class CGoodsGrid;

class CBoothMgr : public CUIInterface {
public:
    // One cell of another player's booth as the server lists it: an item
    // with its instance, or a ship licence with its boat.
    struct stBoothEntry {
        uint8_t byCell = 0;
        uint16_t wItemID = 0;
        uint8_t byCount = 0;
        uint32_t dwPrice = 0;
        bool bBoat = false;
        stItemInstance Instance{};
        stItemShipData Ship{};
    };

    // grdBoothItem, the stall's grid; null until the booth window exists.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetupBooth(int rows) { m_nSetupRows = rows; }
    int GetSetupRows() const { return m_nSetupRows; }
    // FIXME: the booth windows come with the booth's issue; until then
    // closing the windows of an owner's booth only keeps the owner.
    void CloseByOwner(uint32_t worldId) { m_dwClosedOwner = worldId; }
    uint32_t GetClosedOwner() const { return m_dwClosedOwner; }

    // Another player's booth, empty until its entries are added.
    void OpenBooth(uint32_t ownerId, const char* name)
    {
        m_dwOwnerID = ownerId;
        m_strName = name ? name : "";
        m_Entries.clear();
        m_bShown = true;
    }
    void AddItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemInstance& instance)
    {
        stBoothEntry entry;
        entry.byCell = cell;
        entry.wItemID = itemId;
        entry.byCount = count;
        entry.dwPrice = price;
        entry.Instance = instance;
        m_Entries.push_back(entry);
    }
    void AddBoatItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemShipData& ship)
    {
        stBoothEntry entry;
        entry.byCell = cell;
        entry.wItemID = itemId;
        entry.byCount = count;
        entry.dwPrice = price;
        entry.bBoat = true;
        entry.Ship = ship;
        m_Entries.push_back(entry);
    }
    // The shown booth's cell lost that many of its goods.
    void SoldItem(uint32_t ownerId, uint8_t cell, uint8_t count)
    {
        if (ownerId != m_dwOwnerID)
            return;
        for (stBoothEntry& entry : m_Entries)
            if (entry.byCell == cell)
                entry.byCount = static_cast<uint8_t>(entry.byCount > count ? entry.byCount - count : 0);
    }
    // The player's own booth was set up, or taken down.
    void SetupSuccess() { m_bOwnBooth = true; }
    void PullStakesSuccess()
    {
        m_bOwnBooth = false;
        m_bShown = false;
    }
    void CloseForm() override { m_bShown = false; }

    bool IsShown() const { return m_bShown; }
    bool HasOwnBooth() const { return m_bOwnBooth; }
    uint32_t GetOwnerID() const { return m_dwOwnerID; }
    const std::string& GetName() const { return m_strName; }
    const std::vector<stBoothEntry>& GetEntries() const { return m_Entries; }

private:
    int m_nSetupRows = 0;
    uint32_t m_dwClosedOwner = 0;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    uint32_t m_dwOwnerID = 0;
    std::string m_strName;
    std::vector<stBoothEntry> m_Entries;
    bool m_bShown = false;
    bool m_bOwnBooth = false;
};

} // namespace GUI

extern GUI::CBoothMgr g_stBoothMgr;
