#pragma once
// Player trade: the window frmPlayertrade in which two parties exchange items
// and money. Kind 0 is a trade between two players, kind 1 one between the
// player's character and one of the player's own boats, which is how cargo
// moves between the bag and a boat. Both offers live on the server: the
// window shows what the server's trade message (811) reports and sends the
// player's steps (ask, accept, offer items and money, lock, confirm). The
// partner's offer stays hidden until the partner locks it.
#include "ui/CUIInterface.h"

#include <cstdint>

struct stItemInstance;
struct stNetTradeBoat;

namespace GUI {

class CCheckBox;
class CCompent;
class CForm;
class CGoodsGrid;
class CItemCommand;
class CLabelEx;
class CTextButton;

class CTradeMgr : public CUIInterface {
public:
    static constexpr uint8_t kTradeOnFoot = 0;
    static constexpr uint8_t kTradeBoats = 1;
    // The request boxes step down from the top of their cascade and start
    // again there below its bottom.
    static constexpr int kRequestTop = 100;
    static constexpr int kRequestBottom = 150;
    static constexpr int kRequestStep = 10;
    static constexpr int kRequestX = 10;

    bool Init() override;
    // Forgets the controls, which the GUI deletes at its own release.
    void End() override;
    // A shown trade is cancelled at the server and the window hidden; the
    // server's cancel answer clears it.
    void CloseForm() override;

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

    bool IsTradeShow() const;
    CForm* GetForm() const { return m_pForm; }
    // The own side's goods grid of a running trade: grdItem, or the boat's
    // cargo grid.
    CGoodsGrid* GetBagGrid() const { return m_pBagGrid; }
    CForm* GetBagForm() const { return m_pBagForm; }
    // grdBuy, the partner's offer.
    CGoodsGrid* GetBuyGrid() const { return m_pBuyGrid; }
    // grdSale, the own offer.
    CGoodsGrid* GetSaleGrid() const { return m_pSaleGrid; }

    uint8_t GetKind() const { return m_chKind; }
    uint32_t GetFirstID() const { return m_dwFirstID; }
    uint32_t GetSecondID() const { return m_dwSecondID; }
    uint32_t GetOwnID() const { return m_dwOwnID; }
    uint32_t GetPartnerID() const { return m_dwOwnID == m_dwFirstID ? m_dwSecondID : m_dwFirstID; }
    // Where the last request box was placed; the cascade is one for the
    // whole program.
    static int GetRequestY() { return s_nRequestY; }

    // The drag operations take the dragged command's own cell in the source
    // grid, which is the grid's drag index while the drag runs.
    // The player drags a command of the own-side grid onto grdSale.
    void _OfferItem(CGoodsGrid* pSource, CGoodsGrid* pTarget, int nTargetCell, CItemCommand* pItem);
    // The player drags a command of grdSale back onto the own-side grid.
    void _TakeBackItem(CGoodsGrid* pSource, CGoodsGrid* pTarget, int nTargetCell, CItemCommand* pItem);

private:
    // An offer of a stack waiting for its amount box.
    struct stPendingOffer {
        uint32_t dwPartnerID = 0;
        uint8_t chTradeCell = 0;
        uint8_t chBagCell = 0;
    };

    bool _BindControls();
    bool _OpenBoatSide(uint32_t firstId, uint32_t secondId);
    void _ShowSides();
    void _LockOwnOffer();
    void _ResetWindow(const char* firstName, const char* secondName);
    void _PutItem(CGoodsGrid* grid, int16_t itemId, uint8_t tradeCell, uint8_t count,
                  const stItemInstance* instance, const stNetTradeBoat* boat);
    void _SetBagItemValid(uint8_t bagCell, bool valid);
    void _CloseTrade();
    static void _evtButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtRequestAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtGoldNumber(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtOfferNumber(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

    CForm* m_pForm = nullptr;
    CForm* m_pBagForm = nullptr;
    CGoodsGrid* m_pBagGrid = nullptr;
    CGoodsGrid* m_pBuyGrid = nullptr;
    CGoodsGrid* m_pSaleGrid = nullptr;
    CLabelEx* m_pLabOtherGold = nullptr;
    CLabelEx* m_pLabSelfGold = nullptr;
    CTextButton* m_pBtnTrade = nullptr;
    CTextButton* m_pBtnYes = nullptr;
    CTextButton* m_pBtnGold = nullptr;
    CCheckBox* m_pChkTrade = nullptr;
    CCheckBox* m_pChkYes = nullptr;
    uint32_t m_dwFirstID = 0;
    uint32_t m_dwSecondID = 0;
    uint8_t m_chKind = 0;
    uint32_t m_dwOwnID = 0;
    stPendingOffer m_Pending;

    static inline int s_nRequestY = kRequestTop;
};

} // namespace GUI

extern GUI::CTradeMgr g_stTradeMgr;
