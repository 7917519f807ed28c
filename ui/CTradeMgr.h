#pragma once
// Player trade: the trade window frmPlayertrade with both sides' offers.
// The server reports every step of a trade (811) and the network client's
// handlers hand it here.
//
// FIXME: the trade window itself (its grids, labels, buttons and the
// player's own steps) comes with its own issue; until then the manager keeps
// what the server reported (the request, the two ids, the offered items and
// money, the locks and confirmations), shows the outcome's system lines and
// leaves both grids null.
#include "net/NetTrade.h"
#include "tables/LookRecord.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace GUI {

class CGoodsGrid;

class CTradeMgr : public CUIInterface {
public:
    // One item as the server put it on a side of the trade.
    struct stOffer {
        int16_t sItemID = 0;
        uint8_t chCount = 0;
        uint8_t chBagCell = 0;
        std::optional<stItemInstance> instance;
        std::optional<stNetTradeBoat> boat;
    };
    // What one side of the trade holds.
    struct stSide {
        std::map<uint8_t, stOffer> items;
        std::string strMoney = "0";
        bool bValidated = false;
        bool bConfirmed = false;
    };

    bool IsTradeShow() const { return m_bShown; }
    // grdSale, the own offer.
    CGoodsGrid* GetSaleGrid() const { return m_pSaleGrid; }
    // The own side's goods grid of a running trade.
    CGoodsGrid* GetBagGrid() const { return m_pBagGrid; }

    // Kind 0: another player asks; any other kind: a boat's cargo.
    void ShowTradeRequest(uint8_t kind, uint32_t requesterId);
    void ShowTrade(uint8_t kind, uint32_t firstId, uint32_t secondId);
    // Either the item's instance or a boat licence's boat data, or neither.
    void DragItemToTrade(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                         const stItemInstance* instance, const stNetTradeBoat* boat);
    void RemoveTradeItem(uint32_t chaId, uint8_t tradeCell, uint8_t bagCell);
    void ShowTradeMoney(uint32_t chaId, uint32_t money);
    void ValidateTrade(uint32_t chaId);
    void ConfirmTrade(uint32_t chaId);
    void TradeSuccess();
    void TradeFailed();
    void CancelTrade(uint32_t chaId);

    // What the server reported so far.
    uint8_t GetRequestKind() const { return m_chRequestKind; }
    uint32_t GetRequesterID() const { return m_dwRequesterID; }
    uint8_t GetKind() const { return m_chKind; }
    uint32_t GetFirstID() const { return m_dwFirstID; }
    uint32_t GetSecondID() const { return m_dwSecondID; }
    uint32_t GetOwnID() const { return m_dwOwnID; }
    const stSide& GetOwnSide() const { return m_Own; }
    const stSide& GetOtherSide() const { return m_Other; }

private:
    stSide& _SideOf(uint32_t chaId) { return chaId == m_dwOwnID ? m_Own : m_Other; }
    void _CloseTrade();

    CGoodsGrid* m_pSaleGrid = nullptr;
    CGoodsGrid* m_pBagGrid = nullptr;
    bool m_bShown = false;
    uint8_t m_chRequestKind = 0;
    uint32_t m_dwRequesterID = 0;
    uint8_t m_chKind = 0;
    uint32_t m_dwFirstID = 0;
    uint32_t m_dwSecondID = 0;
    uint32_t m_dwOwnID = 0;
    stSide m_Own;
    stSide m_Other;
};

} // namespace GUI

extern GUI::CTradeMgr g_stTradeMgr;
