/*
 * Runs the sea trade window between an NPC and one of the player's boats. ShowBourse stores both
 * ids, borrows the boat's room form and fills a sale list and a buy list, from which the two grids
 * are rebuilt. A trade has two steps: _Buy or _Sell records the cells and opens a box, and the
 * box's answer sends the request through g_stBourseMgr. List position, grid cell and the index
 * sent to the server must stay equal for the goods on sale. The requests are named from the
 * bourse's side, so a player's purchase sends CS_BourseSell.
 */
#include "ui/CBourseMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "scene/ShipBuildForm.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/TradeBoxes.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <string>

namespace GUI {

namespace {

constexpr int kTextNoControl = 446;
constexpr int kTextNoForm = 456;
constexpr int kTextNoFreeCell = 457;
constexpr int kTextSoldOut = 458;
constexpr int kTextNoGold = 459;
constexpr int kTextSellQuestion = 461;
constexpr int kTextCellRefused = 462;
constexpr int kTextLicenceTooLow = 463;
constexpr int kFormTemplete = 1;
constexpr int kLicenceKind = 45;
constexpr int kMaxFreeCells = 100;
constexpr int kAttrGold = 8;

// Only the number of empty cells matters here; the array exists because the grid reports their
// indexes, at most 100 of them.
int FreeCells(const CGoodsGrid& grid)
{
    int indexes[kMaxFreeCells];
    int count = 0;
    grid.GetEmptyIndexes(indexes, count, kMaxFreeCells);
    return count;
}

} // namespace

bool CBourseMgr::Init()
{
    m_pForm = CFormMgr::I().FindInTemplete("frmSeaTrade", kFormTemplete);
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    m_pSaleGrid = dynamic_cast<CGoodsGrid*>(m_pForm->Find("grdItemSale"));
    if (!m_pSaleGrid)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), "grdItemSale");
    m_pBuyGrid = dynamic_cast<CGoodsGrid*>(m_pForm->Find("grdItemBuy"));
    if (!m_pBuyGrid)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), "grdItemBuy");
    // Both grids get the same drop handler, so cargo can be sold by dropping it on either list.
    for (CGoodsGrid* grid : {m_pSaleGrid, m_pBuyGrid}) {
        grid->SetIsSaleStyle(true);
        grid->SetIsShowItemHint(false);
        grid->evtBeforeAccept = _evtDrop;
    }
    return true;
}

void CBourseMgr::End()
{
    m_pForm = nullptr;
    m_pRoomForm = nullptr;
    m_pBuyGrid = nullptr;
    m_pSaleGrid = nullptr;
    m_pCargoGrid = nullptr;
    m_pTradeBox = nullptr;
    m_SaleList.clear();
    m_BuyList.clear();
}

bool CBourseMgr::IsShown() const { return m_pForm && m_pForm->GetIsShow(); }

void CBourseMgr::CloseForm()
{
    if (m_pForm)
        m_pForm->Close();
}

// Shows the trade only for a boat in one of the player's three rooms. The ids are stored and the
// old lists cleared before that check, so a refused call leaves no goods of an earlier NPC behind
// when the form exists.
void CBourseMgr::ShowBourse(const stNetNpcTradePage& page, uint32_t npcId, uint32_t boatId)
{
    m_dwNpcID = npcId;
    m_dwBoatID = boatId;
    if (m_pForm) {
        m_SaleList.clear();
        m_BuyList.clear();
        m_pForm->ClearChildForms();
    }
    CShipRoom* room = g_stBoatMgr.FindShipRoom(boatId);
    if (!room || !room->GetForm() || !m_pForm) {
        LG("gui", "sea trade of NPC %u: boat %u has no cargo room here; not shown\n", npcId, boatId);
        return;
    }
    m_pRoomForm = room->GetForm();
    // Must come before SetParent, because the build form is hidden only while it is still the
    // parent of the room.
    _HideShipBuildForm(m_pRoomForm);
    m_pRoomForm->SetParent(m_pForm);
    m_pRoomForm->SetPos(kRoomLeft, kRoomTop);
    m_pRoomForm->Refresh();
    m_pRoomForm->SetIsShow(true);
    // Needed for selling: _evtDrop accepts commands from this grid alone.
    m_pCargoGrid = room->GetGoodsGrid();

    _FillList(m_SaleList, page.Page[kSaleList]);
    _FillList(m_BuyList, page.Page[kBuyList]);
    _RebuildGrids();
    m_pForm->Show();
}

void CBourseMgr::_HideShipBuildForm(const CForm* room) const
{
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    CShipFactory* factory = world ? world->GetShipFactory() : nullptr;
    CForm* build = factory ? factory->GetBuildForm().GetForm() : nullptr;
    if (build && build->GetIsShow() && room->GetParent() == build)
        build->SetIsShow(false);
}

// Appends, so the caller must have cleared the list. The count from the page is limited to
// kMaxGoods to keep the loop inside the fixed array.
void CBourseMgr::_FillList(std::vector<stBourseItem>& list, const stNetNpcTradePage::stPage& goods)
{
    const int count = std::min<int>(goods.byCount, stNetNpcTradePage::kMaxGoods);
    for (int i = 0; i < count; ++i) {
        const stNetNpcTradePage::stGoods& entry = goods.Goods[i];
        list.push_back({entry.wItemID, entry.dwPrice, entry.wAmount, entry.byLevel});
    }
}

// Overwrites one existing entry and can't add any. The licence level the entry was listed with
// stays as it was, and both grids are rebuilt to show the change.
void CBourseMgr::UpdateGoods(uint8_t list, uint8_t index, uint16_t itemId, uint16_t amount, uint32_t price)
{
    std::vector<stBourseItem>* entries = list == kSaleList ? &m_SaleList : list == kBuyList ? &m_BuyList : nullptr;
    if (!entries || index >= entries->size()) {
        LG("Error", "sea trade update of list %d entry %d: no such entry; nothing changed\n", list, index);
        return;
    }
    stBourseItem& entry = (*entries)[index];
    entry.wItemID = itemId;
    entry.dwPrice = price;
    entry.wCount = amount;
    _RebuildGrids();
}

// The first licence in bag order counts. Its level is the low byte of sEnergy[0], so 0x0103 gives
// 3; a bag without a licence gives 0.
int CBourseMgr::GetLicenceLevel()
{
    const CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    if (!bag) {
        LG("Error", "No GoodGrid.\n");
        return kNoBagLevel;
    }
    for (int i = 0; i < bag->GetMaxNum(); ++i) {
        auto* item = dynamic_cast<CItemCommand*>(bag->GetItem(i));
        if (item && item->GetItemInfo() && item->GetItemInfo()->sType == kLicenceKind)
            return item->GetData().sEnergy[0] & 0xFF;
    }
    return 0;
}

void CBourseMgr::_RebuildGrids()
{
    if (!m_pSaleGrid || !m_pBuyGrid)
        return;
    m_pSaleGrid->Clear();
    m_pBuyGrid->Clear();
    const int level = GetLicenceLevel();
    _FillGrid(*m_pSaleGrid, m_SaleList, level);
    // The -1 turns the licence check off, so it limits only what the player buys, not what he
    // sells.
    _FillGrid(*m_pBuyGrid, m_BuyList, -1);
}

// Entry i goes into cell i. An entry without a record leaves its cell empty instead of moving the
// later ones up, which keeps cell and list index equal.
void CBourseMgr::_FillGrid(CGoodsGrid& grid, const std::vector<stBourseItem>& list, int licenceLevel)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const stBourseItem& entry = list[i];
        CItemRecord* record = GetItemRecordInfo(entry.wItemID);
        if (!record) {
            LG("Error", "sea trade entry %zu: item %d has no record; entry skipped\n", i, entry.wItemID);
            continue;
        }
        auto* command = new CItemCommand(record);
        command->SetPrice(static_cast<int>(entry.dwPrice));
        command->SetTotalNum(entry.wCount);
        // With licence level 2, goods of level 3 are shown but marked invalid, and _Buy turns them
        // away; goods of level 2 stay valid.
        if (licenceLevel >= 0 && entry.byLevel > licenceLevel)
            command->SetIsValid(false);
        if (!grid.SetItem(static_cast<int>(i), command)) {
            // A refused command was not taken over by the grid, so it is deleted here.
            delete command;
            LG("Error", "%s", Text(kTextCellRefused));
        }
    }
    grid.Refresh();
}

int CBourseMgr::_SaleIndex(uint16_t itemId) const
{
    for (size_t i = 0; i < m_SaleList.size(); ++i)
        if (m_SaleList[i].wItemID == itemId)
            return static_cast<int>(i);
    return -1;
}

// Checks a purchase and works out the largest amount before asking. The grid's command supplies
// the item and price, while the remaining stock comes from the sale list.
void CBourseMgr::_Buy(CGoodsGrid*, CGoodsGrid* cargo, int cell, CCommandObj* command)
{
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (!item || !item->GetItemInfo() || !cargo)
        return;
    if (!item->GetIsValid()) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextLicenceTooLow));
        return;
    }
    CItemRecord* record = item->GetItemInfo();
    int target = cell;
    // Goods that pile up are sent to a cell already holding the same item, if there is one,
    // instead of the cell they were dropped on.
    if (item->IsPile())
        if (const int stack = FindRecordCell(*cargo, record); stack >= 0)
            target = stack;
    const int index = _SaleIndex(static_cast<uint16_t>(record->lID));
    if (index < 0)
        return;
    const int free = FreeCells(*cargo);
    m_byIndex = static_cast<uint8_t>(index);
    m_byTargetCell = static_cast<uint8_t>(target);
    const stBourseItem& entry = m_SaleList[static_cast<size_t>(index)];
    if (free == 0) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextNoFreeCell));
        return;
    }
    if (entry.wCount == 0) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextSoldOut));
        return;
    }
    // The smaller of room and stock: 3 free cells with piles of 50 hold 150, so a stock of 120
    // gives 120. A pile size below 1 counts as 1.
    int maximum = std::min(free * std::max(record->lPileMax, 1), static_cast<int>(entry.wCount));
    const int price = item->GetPrice();
    if (price > 0 && CGameScene::GetMainCha()) {
        // Whole items only: 1000 gold at a price of 9 pays for 111. A price of 0 skips this limit
        // and also avoids dividing by it.
        maximum = std::min(maximum, CGameScene::GetMainCha()->GetChaAttr().Get(kAttrGold) / price);
        if (maximum <= 0) {
            CBoxMgr::ShowMsgBox(nullptr, Text(kTextNoGold));
            return;
        }
    }
    m_pTradeBox = CBoxMgr::ShowTradeBox(_evtBuyAmount, static_cast<float>(price), CapTradeAmount(maximum),
                                        item->GetName());
}

// The indexes were stored by _Buy, since the answer carries only the amount. An amount of 0 sends
// nothing.
void CBourseMgr::_evtBuyAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (nMsgType != kBoxAnswerYes)
        return;
    const int amount = CapTradeAmount(CBoxMgr::GetTradeNumber(BoxOf<stTradeBox>(pSender)));
    const CBourseMgr& mgr = g_stBourseMgr;
    if (amount > 0)
        CS_BourseSell(mgr.m_dwNpcID, mgr.m_dwBoatID, 0, mgr.m_byIndex, mgr.m_byTargetCell,
                      static_cast<uint8_t>(amount));
}

// Here m_byIndex holds the cargo cell, whereas _Buy stores a sale list index in it. The box opened
// last therefore decides what the member means.
void CBourseMgr::_Sell(CCommandObj* command, int cell)
{
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (!item || !item->GetItemInfo())
        return;
    m_byIndex = static_cast<uint8_t>(cell);
    int price = item->GetPrice();
    // The NPC's buying price replaces the one on the command. Goods missing from the list keep
    // their own price and are still offered.
    for (const stBourseItem& entry : m_BuyList)
        if (entry.wItemID == item->GetItemInfo()->lID) {
            price = static_cast<int>(entry.dwPrice);
            break;
        }
    if (item->IsPile()) {
        m_pTradeBox = CBoxMgr::ShowTradeBox(_evtSellAmount, static_cast<float>(price),
                                            CapTradeAmount(item->GetTotalNum()), item->GetName());
        return;
    }
    const std::string question = FormatMessageText(Text(kTextSellQuestion), GroupedAmount(price), item->GetName());
    CBoxMgr::ShowSelectBox(_evtSellAnswer, question.c_str(), true);
}

void CBourseMgr::_evtSellAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kBoxAnswerYes)
        g_stBourseMgr._SendSell(CBoxMgr::GetTradeNumber(BoxOf<stTradeBox>(pSender)));
}

void CBourseMgr::_evtSellAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kBoxAnswerYes)
        g_stBourseMgr._SendSell(1);
}

// Shared by both answers. The cap is applied here again, so the cast to one byte gets a limited
// amount whichever handler called.
void CBourseMgr::_SendSell(int amount) const
{
    if (amount > 0)
        CS_BourseBuy(m_dwNpcID, m_dwBoatID, m_byIndex, static_cast<uint8_t>(CapTradeAmount(amount)));
}

// The drop is refused on every path, so the grid never takes the command over; it merely starts
// the sale question. Commands from any grid but the boat's cargo are ignored.
void CBourseMgr::_evtDrop(CGoodsGrid*, CCommandObj* pCommand, int, bool& accept)
{
    accept = false;
    CBourseMgr& mgr = g_stBourseMgr;
    if (!mgr.m_pCargoGrid || !pCommand || pCommand->GetParent() != mgr.m_pCargoGrid ||
        !dynamic_cast<CItemCommand*>(pCommand))
        return;
    mgr._Sell(pCommand, mgr.m_pCargoGrid->FindIndex(pCommand));
}

} // namespace GUI
