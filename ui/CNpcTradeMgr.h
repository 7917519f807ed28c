#pragma once
// The NPC shop window.
//
// FIXME: the shop window comes with its own issue; until then it has no
// grids, so no control is one of them, and a shop page only keeps the item
// ids each grid would show and the page it would select.
#include "net/NetNpcTrade.h"
#include "ui/CUIInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GUI {

class CCompent;

class CNpcTradeMgr : public CUIInterface {
public:
    // The grids: weapons (page 0), equipment (1), other goods (2).
    static constexpr int kGrids = 3;
    static constexpr int kNoPage = -1;

    // True for the shop's three goods grids.
    bool IsTradeGrid(const CCompent* /*control*/) const { return false; }

    // Pages 0 to 2 of the record into the grids; an item id without an item
    // record is skipped with a line on "error". The first grid with goods
    // is selected.
    void ShowTradePage(const stNetNpcTradePage& page, uint32_t npcId);

    uint32_t GetNpcID() const { return m_dwNpcID; }
    const std::vector<uint16_t>& GetGridItems(int grid) const { return m_GridItems[static_cast<size_t>(grid)]; }
    // The selected grid; kNoPage when every grid is empty.
    int GetSelectedPage() const { return m_nSelected; }

private:
    uint32_t m_dwNpcID = 0;
    std::array<std::vector<uint16_t>, kGrids> m_GridItems;
    int m_nSelected = kNoPage;
};

} // namespace GUI

extern GUI::CNpcTradeMgr g_stNpcTradeMgr;
