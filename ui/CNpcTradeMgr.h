#pragma once
// The NPC shop: frmNPCtrade with three pages of goods (weapons, equipment,
// other). The server's shop page fills it; buying is a drag from a shop grid
// into the bag, selling a drag from the bag onto any shop grid. Both ask for
// the amount or a yes, then send the NPC item request; the bag follows the
// server's own messages, and the trade result changes nothing here.
#include "net/NetNpc.h"
#include "net/NetNpcTrade.h"
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>

namespace GUI {

class CCommandObj;
class CCompent;
class CGoodsGrid;
class CItemCommand;
class CPage;
struct stSelectBox;
struct stTradeBox;

class CNpcTradeMgr : public CUIInterface {
public:
    // The grid kinds, which are also the page indexes.
    enum eGridKind : uint8_t { kWeaponGrid = 0, kEquipGrid = 1, kOtherGrid = 2 };
    static constexpr int kGrids = 3;

    bool Init() override;
    // The forms are gone with the GUI after the end.
    void End() override;
    // Only while the shop is open: closes the bag and the shop.
    void CloseForm() override;

    // Pages 0 to 2 of the record fill the three grids; an item id without a
    // record is skipped with a line on "error". The first grid with goods is
    // selected, the shop shows at (100, 100) with the bag at its right.
    void ShowTradePage(const stNetNpcTradePage& page, uint32_t npcId);
    // True for the shop's three goods grids.
    bool IsTradeGrid(const CCompent* control) const;

    // The player buys the command of a shop grid, dropped on that bag cell.
    void _BuyFromNpc(CGoodsGrid* source, CGoodsGrid* bag, int cell, CCommandObj* command);
    // The player sells the bag's command; the shop cell plays no part.
    void _SellToNpc(CGoodsGrid* shop, CGoodsGrid* bag, int cell, CCommandObj* command);
    // Instance data whose hint shows the record's base values by item kind.
    static void _SetShopInstance(CItemCommand& command);

    // The bag messages tell the player the outcome.
    void OnTradeResult(const stNetNpcTradeResult&) {}
    void OnTradeResult2(const stNetNpcTradeResult&) {}

    uint32_t GetNpcID() const { return m_dwNpcID; }
    bool IsShopOpen() const { return m_bShopOpen; }
    CForm* GetForm() const { return m_pForm; }
    CPage* GetPage() const { return m_pPage; }
    // Null for a kind outside the three.
    CGoodsGrid* GetGrid(int kind) const;

private:
    struct stPendingBuy {
        uint32_t dwNpcID = 0;
        uint8_t chGridKind = 0;
        uint8_t chSourceCell = 0;
        uint8_t chTargetCell = 0;
    };
    struct stPendingSell {
        uint32_t dwNpcID = 0;
        uint8_t chBagCell = 0;
    };

    bool _BindGrid(int kind, const char* name);
    void _FillGrid(int kind, const stNetNpcTradePage::stPage& goods);
    int _GridKind(const CGoodsGrid* grid) const;
    static void _evtBuyAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBuyAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSellAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSellAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    void _SendBuy(int amount) const;
    void _SendSell(int amount) const;

    uint32_t m_dwNpcID = 0;
    bool m_bShopOpen = false;
    CForm* m_pForm = nullptr;
    CPage* m_pPage = nullptr;
    std::array<CGoodsGrid*, kGrids> m_pGrids{};
    stTradeBox* m_pBuyBox = nullptr;
    stPendingBuy m_Buy;
    stTradeBox* m_pSellBox = nullptr;
    stPendingSell m_Sell;
};

} // namespace GUI

extern GUI::CNpcTradeMgr g_stNpcTradeMgr;
