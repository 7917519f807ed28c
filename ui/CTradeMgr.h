#pragma once
// Player trade: the trade window with both sides' offers.
//
// FIXME: the trade window comes with its own issue; until then no trade is
// ever shown and both grids are null.
#include "ui/CUIInterface.h"

namespace GUI {

class CGoodsGrid;

class CTradeMgr : public CUIInterface {
public:
    bool IsTradeShow() const { return false; }
    // grdSale, the own offer.
    CGoodsGrid* GetSaleGrid() const { return m_pSaleGrid; }
    // The own side's goods grid of a running trade.
    CGoodsGrid* GetBagGrid() const { return m_pBagGrid; }

private:
    CGoodsGrid* m_pSaleGrid = nullptr;
    CGoodsGrid* m_pBagGrid = nullptr;
};

} // namespace GUI

extern GUI::CTradeMgr g_stTradeMgr;
