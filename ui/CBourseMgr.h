#pragma once
// The sea trade exchange window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation, and the sea trade it is given
// is only kept: its NPC, the boat whose cargo it trades and its goods.
#include "net/NetNpcTrade.h"
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCommandObj;
class CForm;

class CBourseMgr : public CUIInterface {
public:
    enum eList : uint8_t { kSaleList = 0, kBuyList = 1 };

    // frmSeaTrade; null until the window is bound.
    CForm* GetForm() const { return m_pForm; }
    // Sells the cargo cell's item to the exchange. Until the exchange is
    // built the last item offered is only kept.
    void _Sell(CCommandObj* command) { m_pLastSold = command; }
    CCommandObj* GetLastSold() const { return m_pLastSold; }

    // The sea trade of that NPC for that boat's cargo: page 0 the sale list,
    // page 1 the buy list.
    void ShowBourse(const stNetNpcTradePage& page, uint32_t npcId, uint32_t boatId)
    {
        m_Goods = page;
        m_dwNpcID = npcId;
        m_dwBoatID = boatId;
        m_bShown = true;
    }
    // One entry of the sale or buy list; any other list only redraws.
    void UpdateGoods(uint8_t list, uint8_t index, uint16_t itemId, uint16_t amount, uint32_t price)
    {
        if (list > kBuyList || index >= stNetNpcTradePage::kMaxGoods)
            return;
        stNetNpcTradePage::stGoods& goods = m_Goods.Page[list].Goods[index];
        goods.wItemID = itemId;
        goods.wAmount = amount;
        goods.dwPrice = price;
    }
    void CloseForm() override { m_bShown = false; }

    bool IsShown() const { return m_bShown; }
    uint32_t GetNpcID() const { return m_dwNpcID; }
    uint32_t GetBoatID() const { return m_dwBoatID; }
    const stNetNpcTradePage& GetGoods() const { return m_Goods; }

private:
    CForm* m_pForm = nullptr;
    CCommandObj* m_pLastSold = nullptr;
    stNetNpcTradePage m_Goods{};
    uint32_t m_dwNpcID = 0;
    uint32_t m_dwBoatID = 0;
    bool m_bShown = false;
};

} // namespace GUI

extern GUI::CBourseMgr g_stBourseMgr;
