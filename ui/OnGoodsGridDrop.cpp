/*
 * Turns a drop on an item grid into an operation of the window concerned. OnGoodsGridDrop refuses
 * the drop, asks CDrag what is being dragged and routes by its type: a single slot goes to
 * RouteSlot, a grid to RouteTrade first and, when no line there matched, to RouteStore. The routes
 * compare the two controls with those the managers hold and keep no state of their own.
 */
#include "ui/OnGoodsGridDrop.h"

#include "app/CGameApp.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/COneCommand.h"
#include "gui/core/CDrag.h"
#include "scene/CGameScene.h"
#include "ui/CBankMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "ui/CTradeMgr.h"

namespace GUI {

namespace {

// A slot of the bag window, the forge or the making window dropped on the
// bag grid gives its item back.
void RouteSlot(COneCommand* source, CGoodsGrid* target, int cell)
{
    if (target != g_stEquipMgr.GetGoodsGrid())
        return;
    // Each window is asked in turn whether the slot is its own, and the first that knows it ends
    // the search.
    if (g_stEquipMgr.IsEquipSlot(source)) {
        // A command that is not an item casts to null: nothing is unfixed, but the slot still
        // counts as handled.
        if (auto* item = dynamic_cast<CItemCommand*>(source->GetCommand()))
            g_stEquipMgr.UnfixItem(item, cell, source->nTag);
        return;
    }
    if (const int slot = g_stForgeMgr.GetSlotIndex(source); slot != CForgeMgr::kNoSlot) {
        g_stForgeMgr.ClearItem(slot);
        return;
    }
    if (g_stMakeEquipMgr.IsScrollSlot(source))
        g_stMakeEquipMgr.ClearScroll();
    else if (const int material = g_stMakeEquipMgr.GetMaterialIndex(source); material >= 0)
        g_stMakeEquipMgr.DragOut(material);
}

// The first table: buying and selling at the shop and the exchange, and
// the running trade's offers. True when a line matched.
bool RouteTrade(CGoodsGrid* source, CGoodsGrid* target, int cell, CCommandObj* command)
{
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (g_stNpcTradeMgr.IsTradeGrid(source) && target == bag) {
        g_stNpcTradeMgr._BuyFromNpc(source, target, cell, command);
        return true;
    }
    if (source == bag && g_stNpcTradeMgr.IsTradeGrid(target)) {
        g_stNpcTradeMgr._SellToNpc(target, source, cell, command);
        return true;
    }
    if (source == g_stBourseMgr.GetSaleGrid() && target == g_stBourseMgr.GetCargoGrid()) {
        g_stBourseMgr._Buy(source, target, cell, command);
        return true;
    }
    // The trade window has a bag grid of its own, asked for apart from the equipment window's bag
    // used above.
    CGoodsGrid* own = g_stTradeMgr.GetBagGrid();
    CGoodsGrid* sale = g_stTradeMgr.GetSaleGrid();
    if (source == own && target == sale) {
        // The pair counts as matched even without an item, so RouteStore is not tried after it.
        if (item)
            g_stTradeMgr._OfferItem(source, target, cell, item);
        return true;
    }
    if (source == sale && target == own) {
        if (item)
            g_stTradeMgr._TakeBackItem(source, target, cell, item);
        return true;
    }
    return false;
}

// The second table: storage and the stall, between them and the bag.
void RouteStore(CGoodsGrid* source, CGoodsGrid* target, int cell, CCommandObj* command)
{
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    CGoodsGrid* bank = g_stBankMgr.GetGoodsGrid();
    CGoodsGrid* booth = g_stBoothMgr.GetGoodsGrid();
    auto* item = dynamic_cast<CItemCommand*>(command);
    // A pair with no line here, such as bank to booth, ends without a call.
    if (source == bank && target == bag)
        g_stBankMgr._TakeOut(source, target, cell, command);
    else if (source == bag && target == bank)
        g_stBankMgr._PutIn(source, target, cell, command);
    else if (source == booth && target == bag && item)
        g_stBoothMgr._TakeItem(source, target, cell, item);
    else if (source == bag && target == booth && item)
        g_stBoothMgr._PutItem(source, target, cell, item);
}

} // namespace

void OnGoodsGridDrop(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex, bool& accept)
{
    // Set before the checks, so the early return refuses the drop too.
    accept = false;
    // With pSender not null, and the dragged grid not null after its cast, a manager's grid that
    // is still null can match neither.
    if (!CGameScene::GetMainCha() || !CGameApp::GetCurScene() || !pSender)
        return;
    CGuiData* source = CDrag::GetDragObj();
    if (auto* slot = dynamic_cast<COneCommand*>(source))
        RouteSlot(slot, pSender, nIndex);
    else if (auto* grid = dynamic_cast<CGoodsGrid*>(source); grid && !RouteTrade(grid, pSender, nIndex, pCommand))
        RouteStore(grid, pSender, nIndex, pCommand);
}

} // namespace GUI
