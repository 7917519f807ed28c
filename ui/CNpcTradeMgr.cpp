/*
 * Runs an NPC's shop: it fills three goods grids from the server's page, opens the window with the
 * player's bag beside it and sends purchases and sales. A trade takes two steps. _BuyFromNpc or
 * _SellToNpc stores the NPC id and cells in m_Buy or m_Sell and asks the player in a box; the
 * box's static handler then calls _SendBuy or _SendSell on g_stNpcTradeMgr, which reads the stored
 * record. Init must bind the form, page and grids before a shop can be shown.
 */
#include "ui/CNpcTradeMgr.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CForm.h"
#include "net/GameRequests.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/OnGoodsGridDrop.h"
#include "ui/TradeBoxes.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextNoGold = 459;
constexpr int kTextBuyQuestion = 742;
constexpr int kTextSellQuestion = 743;
constexpr int kAttrGold = 8;
constexpr int kAttrBoatPrice = 49;
constexpr int kShipLicenceKind = 43;
// Far enough left that the bag beside the shop ends before the minimap.
constexpr int kShopLeft = 30;
constexpr int kShopTop = 100;
// Entry i is bound as m_pGrids[i], and the server's pages and the tab index use the same number,
// so the order has to follow the grid kinds.
constexpr const char* kGridNames[CNpcTradeMgr::kGrids] = {"grdNPCtradeWeapon", "grdNPCtradeEquip",
                                                          "grdNPCtradeOther"};

// The attribute ids whose base values a shop hint shows, by item kind.
struct stShopKind {
    std::initializer_list<int> kinds;
    // Whether the record's two durability values are copied into the instance.
    bool bDurability;
    // The order here becomes the order of the attribute pairs in the instance.
    std::initializer_list<int> attrs;
};
const stShopKind kShopKinds[] = {
    {{1, 3, 4}, true, {34, 35, 7, 40}},
    {{2}, true, {34, 35, 36, 37}},
    {{5, 6, 8, 10}, true, {34, 35}},
    {{7}, true, {34, 35, 13, 30, 20}},
    {{9}, true, {34, 35, 30, 13, 37}},
    {{11, 22, 27}, true, {36, 47}},
    {{20}, true, {36}},
    {{23}, true, {36, 40}},
    {{24}, true, {36, 39}},
    {{25}, false, {37, 38, 43, 44, 47}},
    {{26}, false, {35, 36, 39, 40, 41}},
    {{CItemCommand::kEnergyKind}, false, {}},
};

// The first row that lists the kind is taken. Null means that _SetShopInstance leaves the item's
// data as it was created.
const stShopKind* FindShopKind(int kind)
{
    for (const stShopKind& entry : kShopKinds)
        if (std::find(entry.kinds.begin(), entry.kinds.end(), kind) != entry.kinds.end())
            return &entry;
    return nullptr;
}

int GoldOf(const CCharacter* cha) { return cha ? cha->GetChaAttr().Get(kAttrGold) : 0; }

// What the shop pays for one: half the price, as the bag's hint shows; for a
// licence half its boat's price, when the boat is one of the player's.
int SellPrice(CItemCommand& item)
{
    // The item must have a record; _SellToNpc checks that first. Halves are whole numbers, so a
    // price of 75 sells for 37. A licence finds its ship room through instance parameter 1 and
    // falls back to half its own price when there is no such room or no boat in it.
    if (item.GetItemInfo()->sType != kShipLicenceKind)
        return item.GetPrice() / 2;
    CShipRoom* room = g_stBoatMgr.FindShipRoom(static_cast<uint32_t>(item.GetData().GetParam(1)));
    if (!room || !room->GetBoat())
        return item.GetPrice() / 2;
    return room->GetBoat()->GetChaAttr().Get(kAttrBoatPrice) / 2;
}

std::string PriceTitle(const char* format, CItemCommand& item, int price)
{
    return FormatMessageText(format, item.GetName(), GroupedAmount(price));
}

} // namespace

bool CNpcTradeMgr::Init()
{
    m_pForm = _FindForm("frmNPCtrade");
    if (!m_pForm)
        return false;
    m_pPage = dynamic_cast<CPage*>(m_pForm->Find("pgeNPCtrade"));
    if (!m_pPage)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), "pgeNPCtrade");
    for (int kind = 0; kind < kGrids; ++kind)
        if (!_BindGrid(kind, kGridNames[kind]))
            return false;
    m_dwNpcID = 0;
    m_bShopOpen = false;
    return true;
}

bool CNpcTradeMgr::_BindGrid(int kind, const char* name)
{
    auto* grid = dynamic_cast<CGoodsGrid*>(m_pForm->Find(name));
    if (!grid)
        return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), name);
    grid->evtBeforeAccept = OnGoodsGridDrop;
    m_pGrids[static_cast<size_t>(kind)] = grid;
    return true;
}

void CNpcTradeMgr::End()
{
    m_bShopOpen = false;
    m_pForm = nullptr;
    m_pPage = nullptr;
    m_pGrids = {};
    m_pBuyBox = nullptr;
    m_pSellBox = nullptr;
}

CGoodsGrid* CNpcTradeMgr::GetGrid(int kind) const
{
    return kind >= 0 && kind < kGrids ? m_pGrids[static_cast<size_t>(kind)] : nullptr;
}

bool CNpcTradeMgr::IsTradeGrid(const CCompent* control) const
{
    // The null check matters: after End the array holds null pointers, which a null control would
    // match.
    return control && std::find(m_pGrids.begin(), m_pGrids.end(), control) != m_pGrids.end();
}

int CNpcTradeMgr::_GridKind(const CGoodsGrid* grid) const
{
    if (grid == m_pGrids[kWeaponGrid])
        return kWeaponGrid;
    return grid == m_pGrids[kEquipGrid] ? kEquipGrid : kOtherGrid;
}

void CNpcTradeMgr::CloseForm()
{
    // Without an open shop nothing is touched, so a bag the player opened on its own stays open.
    if (!m_bShopOpen)
        return;
    m_bShopOpen = false;
    CForm* bag = g_stEquipMgr.GetItemForm();
    if (bag && bag->GetIsShow())
        bag->Close();
    if (m_pForm && m_pForm->GetIsShow())
        m_pForm->Close();
}

void CNpcTradeMgr::ShowTradePage(const stNetNpcTradePage& page, uint32_t npcId)
{
    m_dwNpcID = npcId;
    if (!m_pForm) {
        LG("error", "msgCNpcTradeMgr::ShowTradePage frmNPCtrade is not bound; shop not shown\n");
        return;
    }
    for (CGoodsGrid* grid : m_pGrids)
        grid->Clear();
    for (int kind = 0; kind < kGrids; ++kind)
        _FillGrid(kind, page.Page[kind]);
    // The first page with goods is shown, in the order weapon, equip, other. Counts of 0, 3 and 5
    // open the equip page; when all three are empty the other page opens.
    int shown = kOtherGrid;
    if (page.Page[kWeaponGrid].byCount > 0)
        shown = kWeaponGrid;
    else if (page.Page[kEquipGrid].byCount > 0)
        shown = kEquipGrid;
    m_pPage->SetIndex(static_cast<unsigned>(shown));

    m_pForm->SetPos(kShopLeft, kShopTop);
    m_pForm->Refresh();
    m_pForm->Show();
    if (CForm* bag = g_stEquipMgr.GetItemForm()) {
        // The bag starts at the shop's right edge, so the shop has to be placed first.
        bag->SetPos(m_pForm->GetRight(), m_pForm->GetTop());
        bag->Refresh();
        bag->Show();
    }
    m_bShopOpen = true;
}

void CNpcTradeMgr::_FillGrid(int kind, const stNetNpcTradePage::stPage& goods)
{
    CGoodsGrid* grid = m_pGrids[static_cast<size_t>(kind)];
    const int count = std::min<int>(goods.byCount, stNetNpcTradePage::kMaxGoods);
    for (int i = 0; i < count; ++i) {
        const uint16_t id = goods.Goods[i].wItemID;
        CItemRecord* record = GetItemRecordInfo(id);
        // An unknown id leaves cell i empty instead of moving later goods up. The cell number thus
        // stays equal to the index in the server's page, and that number is what a purchase sends
        // back.
        if (!record) {
            LG("error", "msgCNpcTradeMgr::ShowTradePage item index[%d] out of range\n", id);
            continue;
        }
        auto* command = new CItemCommand(record);
        _SetShopInstance(*command);
        // A command the grid refuses still belongs to this method and is freed here; an accepted
        // one is left to the grid.
        if (!grid->SetItem(i, command)) {
            delete command;
            if (kind == kWeaponGrid)
                LG("error", "msgShowTradePage grdNPCtradeWeapon out of range\n");
            else if (kind == kEquipGrid)
                LG("error", "msgShowTradePage grdNPCtradeEquip out of range\n");
        }
    }
    grid->GetScroll()->Reset();
    grid->Refresh();
}

void CNpcTradeMgr::_SetShopInstance(CItemCommand& command)
{
    const CItemRecord* record = command.GetItemInfo();
    const stShopKind* shopKind = record ? FindShopKind(record->sType) : nullptr;
    if (!shopKind)
        return;
    stItemInstance data{};
    data.SetValid(true);
    data.bChange = 0;
    data.sID = static_cast<int16_t>(record->lID);
    // SetData below hands over a fresh instance, so the count the command already had is carried
    // across.
    data.sNum = command.GetData().sNum;
    if (shopKind->bDurability) {
        data.sEndure[0] = record->sDurability[0];
        data.sEndure[1] = record->sDurability[1];
    }
    // Pairs are filled from index 0 in table order, both halves narrowed to 16 bits. Kind 24, for
    // example, gets 36 with its base value in pair 0 and 39 with its base value in pair 1.
    int pair = 0;
    for (int attr : shopKind->attrs) {
        data.sInstAttr[pair][0] = static_cast<int16_t>(attr);
        data.sInstAttr[pair][1] = static_cast<int16_t>(record->GetAttrValue(attr));
        ++pair;
    }
    // This kind has an empty attribute list in the table; its two energy values come straight from
    // the record.
    if (record->sType == CItemCommand::kEnergyKind) {
        data.sEnergy[0] = record->sEnergy[0];
        data.sEnergy[1] = record->sEnergy[1];
    }
    command.SetData(data);
}

void CNpcTradeMgr::_BuyFromNpc(CGoodsGrid* source, CGoodsGrid* bag, int cell, CCommandObj* command)
{
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (!item || !item->GetItemInfo() || !source || !bag)
        return;
    CItemRecord* record = item->GetItemInfo();
    // The goods go to the cell they were dropped on, unless they pile and the bag already has a
    // stack of the same record, which then takes them.
    int target = cell;
    if (item->IsPile())
        if (const int stack = FindRecordCell(*bag, record); stack >= 0)
            target = stack;
    const int price = item->GetPrice();
    // The amount is limited by the gold and by the pile size, which counts as at least 1. With
    // 1000 gold, a price of 300 and piles of 99 the limit is 3; with 200 gold it is 0 and the
    // purchase ends with a message. A price of 0 skips the division and leaves the general limit.
    int maximum = kMaxTradeAmount;
    if (price > 0 && CGameScene::GetMainCha()) {
        maximum = std::min(GoldOf(CGameScene::GetMainCha()) / price, std::max(record->lPileMax, 1));
        if (maximum <= 0) {
            CBoxMgr::ShowMsgBox(nullptr, Text(kTextNoGold));
            return;
        }
    }
    // Stored now because the answer comes in a later call, when the dragged item and the drop cell
    // are no longer at hand.
    m_Buy = {m_dwNpcID, static_cast<uint8_t>(_GridKind(source)), static_cast<uint8_t>(source->FindIndex(item)),
             static_cast<uint8_t>(target)};
    // Goods that pile are asked for an amount, others with a yes or no question for one piece. If
    // the amount box cannot be shown, a pile falls through to that question and one piece is
    // bought.
    if (item->IsPile()) {
        const std::string title = PriceTitle("%s[%s$]?", *item, price);
        m_pBuyBox = CBoxMgr::ShowTradeBox(_evtBuyAmount, static_cast<float>(price), CapTradeAmount(maximum),
                                          title.c_str());
        if (m_pBuyBox)
            return;
    }
    CBoxMgr::ShowSelectBox(_evtBuyAnswer, PriceTitle(Text(kTextBuyQuestion), *item, price).c_str(), true);
}

void CNpcTradeMgr::_evtBuyAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    // The amount is read from the box only on yes; any other answer sends nothing.
    if (nMsgType == kBoxAnswerYes)
        g_stNpcTradeMgr._SendBuy(CBoxMgr::GetTradeNumber(BoxOf<stTradeBox>(pSender)));
}

void CNpcTradeMgr::_evtBuyAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kBoxAnswerYes)
        g_stNpcTradeMgr._SendBuy(1);
}

void CNpcTradeMgr::_SendBuy(int amount) const
{
    if (amount <= 0)
        return;
    // The request is named from the NPC's side: what the player buys, the NPC sells. It carries
    // cells and an amount but no price.
    CS_NpcTradeSell(m_Buy.dwNpcID, m_Buy.chGridKind, m_Buy.chSourceCell, m_Buy.chTargetCell,
                    static_cast<uint8_t>(CapTradeAmount(amount)));
}

void CNpcTradeMgr::_SellToNpc(CGoodsGrid*, CGoodsGrid* bag, int, CCommandObj* command)
{
    auto* item = dynamic_cast<CItemCommand*>(command);
    if (!item || !item->GetItemInfo() || !bag)
        return;
    m_Sell = {m_dwNpcID, static_cast<uint8_t>(bag->FindIndex(item))};
    const int count = item->GetTotalNum();
    const int price = SellPrice(*item);
    // Only a pile of two or more needs an amount. A single piece gets the yes or no question, and
    // _evtSellAnswer then sends 1.
    if (!item->IsPile() || count < 2) {
        CBoxMgr::ShowSelectBox(_evtSellAnswer, PriceTitle(Text(kTextSellQuestion), *item, price).c_str(), true);
        return;
    }
    // The price in the title and in the box is for one piece, and the box's upper limit comes from
    // the number in the stack.
    const std::string title = PriceTitle("%s[%s$]", *item, price);
    m_pSellBox = CBoxMgr::ShowTradeBox(_evtSellAmount, static_cast<float>(price), CapTradeAmount(count),
                                       title.c_str());
    if (!m_pSellBox)
        _SendSell(count);
}

void CNpcTradeMgr::_evtSellAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kBoxAnswerYes)
        g_stNpcTradeMgr._SendSell(CBoxMgr::GetTradeNumber(BoxOf<stTradeBox>(pSender)));
}

void CNpcTradeMgr::_evtSellAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kBoxAnswerYes)
        g_stNpcTradeMgr._SendSell(1);
}

void CNpcTradeMgr::_SendSell(int amount) const
{
    if (amount <= 0)
        return;
    // Again named from the NPC's side, so a sale by the player goes out as a buy. The amount is
    // capped once more before it is narrowed to a byte.
    CS_NpcTradeBuy(m_Sell.dwNpcID, m_Sell.chBagCell, static_cast<uint8_t>(CapTradeAmount(amount)));
}

} // namespace GUI
