#pragma once
// The storage window at the NPC.
//
// FIXME: the storage window comes with its own issue; until then its grid
// is null.
#include "ui/CUIInterface.h"

namespace GUI {

class CGoodsGrid;

class CBankMgr : public CUIInterface {
public:
    // grdNPCstorage, which the bag message of kind 1 also fills.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    // A window built in code (without the UI scripts) hands its own grid.
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }

    // Opens the storage window beside the bag; the server's whole bank
    // update asks for it. FIXME: until the window exists the calls are
    // only counted.
    void ShowBank() { ++m_nShowBank; }
    int GetShowBankCount() const { return m_nShowBank; }

private:
    CGoodsGrid* m_pGoodsGrid = nullptr;
    int m_nShowBank = 0;
};

} // namespace GUI

extern GUI::CBankMgr g_stBankMgr;
