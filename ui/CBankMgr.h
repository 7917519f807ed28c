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

private:
    CGoodsGrid* m_pGoodsGrid = nullptr;
};

} // namespace GUI

extern GUI::CBankMgr g_stBankMgr;
