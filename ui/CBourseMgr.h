#pragma once
// The sea trade exchange at harbour NPCs: frmSeaTrade lists what the
// exchange sells (grdItemSale) and buys (grdItemBuy), with the cargo room of
// one of the player's boats shown inside the window. Entries above the
// level of the player's trade licence show invalid and cannot be bought.
// Buying and selling are NPC item requests; the server's updates change
// single entries.
#include "net/NetNpcTrade.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <vector>

namespace GUI {

class CCommandObj;
class CCompent;
class CGoodsGrid;
struct stTradeBox;

// One entry of the sale or the buy list.
struct stBourseItem {
    uint16_t wItemID = 0;
    // Per item.
    uint32_t dwPrice = 0;
    // How many the exchange offers or takes.
    uint16_t wCount = 0;
    // The licence level the entry needs.
    uint8_t byLevel = 0;
};

class CBourseMgr : public CUIInterface {
public:
    enum eList : uint8_t { kSaleList = 0, kBuyList = 1 };
    // The cargo room stands below the two lists.
    static constexpr int kRoomLeft = 0;
    static constexpr int kRoomTop = 216;
    // The level read when the bag grid itself is missing.
    static constexpr int kNoBagLevel = 100;

    bool Init() override;
    // The forms are gone with the GUI after the end.
    void End() override;
    void CloseForm() override;

    // The sea trade of that NPC for that boat's cargo: page 0 the sale list,
    // page 1 the buy list. Not shown when the boat has no cargo room.
    void ShowBourse(const stNetNpcTradePage& page, uint32_t npcId, uint32_t boatId);
    // One entry of the sale or buy list; a list or index outside the lists
    // is logged and changes nothing.
    void UpdateGoods(uint8_t list, uint8_t index, uint16_t itemId, uint16_t amount, uint32_t price);

    // frmSeaTrade; null until the window is bound.
    CForm* GetForm() const { return m_pForm; }
    bool IsShown() const;
    uint32_t GetNpcID() const { return m_dwNpcID; }
    uint32_t GetBoatID() const { return m_dwBoatID; }
    const std::vector<stBourseItem>& GetList(int list) const { return list == kSaleList ? m_SaleList : m_BuyList; }
    CGoodsGrid* GetSaleGrid() const { return m_pSaleGrid; }
    CGoodsGrid* GetBuyGrid() const { return m_pBuyGrid; }
    // The cargo grid shown in the window.
    CGoodsGrid* GetCargoGrid() const { return m_pCargoGrid; }

    // The level of the player's trade licence: the low byte of the first
    // energy value of the first bag item of kind 45, else 0.
    static int GetLicenceLevel();

    // A sale entry dragged onto that cargo cell.
    void _Buy(CGoodsGrid* sale, CGoodsGrid* cargo, int cell, CCommandObj* command);
    // The cargo cell's item sold to the exchange.
    void _Sell(CCommandObj* command, int cell);

private:
    void _FillList(std::vector<stBourseItem>& list, const stNetNpcTradePage::stPage& goods);
    void _RebuildGrids();
    // An entry without an item record is skipped; the rest of the list still shows.
    void _FillGrid(CGoodsGrid& grid, const std::vector<stBourseItem>& list, int licenceLevel);
    void _HideShipBuildForm(const CForm* room) const;
    int _SaleIndex(uint16_t itemId) const;
    static void _evtDrop(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex, bool& accept);
    static void _evtBuyAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSellAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSellAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    void _SendSell(int amount) const;

    CForm* m_pForm = nullptr;
    CForm* m_pRoomForm = nullptr;
    CGoodsGrid* m_pBuyGrid = nullptr;
    CGoodsGrid* m_pSaleGrid = nullptr;
    CGoodsGrid* m_pCargoGrid = nullptr;
    uint32_t m_dwNpcID = 0;
    uint32_t m_dwBoatID = 0;
    // The sale-list index of a buy, the cargo cell of a sale.
    uint8_t m_byIndex = 0;
    uint8_t m_byTargetCell = 0;
    stTradeBox* m_pTradeBox = nullptr;
    std::vector<stBourseItem> m_SaleList;
    std::vector<stBourseItem> m_BuyList;
};

} // namespace GUI

extern GUI::CBourseMgr g_stBourseMgr;
