#pragma once
// Booths: the one window frmBooth serves both the player's own stall, set up
// from the bag with amounts and prices and kept open while it runs on the
// server, and another player's stall, opened from the world with its
// entries, from which the player buys. Entries are kept one slot per booth
// cell; the grid grdBoothItem shows them shop style.
#include "ui/CUIInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

struct stItemInstance;

namespace GUI {

class CCompent;
class CEdit;
class CForm;
class CGoodsGrid;
class CItemCommand;
class CLabel;
class CTextButton;
struct stItemShipData;
struct stNumberBox;
struct stSelectBox;
struct stTradeBox;

// One entry of a stall.
struct stBoothItem {
    int16_t sItemID = 0;
    // Per item.
    int32_t nPrice = 0;
    int nCount = 0;
    int nAmount = 0;
    int nBagCell = 0;
    int nBoothCell = 0;
    // grdItem for an entry the player put in; null for one the server listed.
    CGoodsGrid* pSourceGrid = nullptr;
    CGoodsGrid* pBoothGrid = nullptr;
};

class CBoothMgr : public CUIInterface {
public:
    static constexpr int kColumns = 6;
    // Another player's stall always has three rows.
    static constexpr int kOtherCells = 18;
    // Price times count must stay below this.
    static constexpr int64_t kPriceLimit = 100000000;

    CBoothMgr() = default;
    ~CBoothMgr() override = default;

    bool Init() override;
    // The entries go without touching the GUI's controls, which the GUI
    // deletes at its own release.
    void End() override;
    // Closes the window unless it shows the player's own running stall.
    void CloseForm() override;

    // The world's set-up action: the own stall, rows of six cells.
    void SetupBooth(int rows);
    // Another player's stall, empty until its entries are added.
    void OpenBooth(uint32_t ownerId, const char* name);
    void AddItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemInstance& instance);
    // A ship licence with its boat.
    void AddBoatItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemShipData& ship);
    // The shown stall's cell lost that many of its goods.
    void SoldItem(uint32_t ownerId, uint8_t cell, uint8_t count);
    // The server runs the own stall.
    void SetupSuccess();
    // The server took the own stall down.
    void PullStakesSuccess();
    // Closes frmBooth (its before-close event runs) and the booth's boxes.
    void CloseBooth();
    // Closes the window when it shows that character's stall.
    void CloseByOwner(uint32_t worldId);

    bool IsShown() const;
    CForm* GetForm() const { return m_pForm; }
    // grdBoothItem, the stall's grid.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    uint32_t GetOwnerID() const { return m_dwOwnerID; }
    int GetCellCount() const { return m_nCellCount; }
    // The entry of a booth cell; null for an empty cell or one past the stall.
    const stBoothItem* GetEntry(int cell) const;
    // The own stall runs on the server.
    bool IsSetup() const { return m_bSetup; }

    // The drag operations take the dragged command's own cell in the source
    // grid, which is the grid's drag index while the drag runs.
    // A command of grdItem dropped on a cell of grdBoothItem: put it into
    // the own stall.
    void _PutItem(CGoodsGrid* pSource, CGoodsGrid* pTarget, int nTargetCell, CItemCommand* pItem);
    // A command of grdBoothItem dropped on grdItem: take it back from the own
    // stall, or buy it from another player's.
    void _TakeItem(CGoodsGrid* pSource, CGoodsGrid* pTarget, int nTargetCell, CItemCommand* pItem);

private:
    bool _IsOwnBooth() const;
    bool _IsCell(int cell) const { return cell >= 0 && cell < m_nCellCount; }
    void _ResetCells(int count);
    void _Forget();
    void _ShowForm();
    void _RestoreItemForm();
    void _AskPrice();
    void _PlaceEntry(std::unique_ptr<stBoothItem> entry);
    CItemCommand* _AddServerEntry(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price);
    void _RemoveAmount(int cell, int amount);
    void _RemoveAll();
    void _FreeEntry(int cell);
    void _TakeBack(int cell);
    void _Buy(int cell);
    void _SendSetup();
    static void _evtButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBeforeClose(CForm* pForm, bool& cancel);
    static void _evtAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtPrice(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBuyAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBuyOne(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    void _SendBuy(int amount);

    CForm* m_pForm = nullptr;
    CLabel* m_pLabOwnerName = nullptr;
    CEdit* m_pEdtBoothName = nullptr;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    CTextButton* m_pBtnSetup = nullptr;
    CTextButton* m_pBtnPullStakes = nullptr;
    // The entry being put in, or the entry being bought (borrowed).
    std::unique_ptr<stBoothItem> m_pPending;
    stBoothItem* m_pBuying = nullptr;
    // The cell of the entry being bought; -1 while nothing is bought. The
    // entry pointer goes null when the entry is sold out meanwhile.
    int m_nBuyCell = -1;
    std::vector<std::unique_ptr<stBoothItem>> m_Entries;
    uint32_t m_dwOwnerID = 0;
    int m_nCellCount = 0;
    bool m_bItemFormShown = false;
    bool m_bSetup = false;
    stNumberBox* m_pNumberBox = nullptr;
    stTradeBox* m_pTradeBox = nullptr;
    stSelectBox* m_pSelectBox = nullptr;
};

} // namespace GUI

extern GUI::CBoothMgr g_stBoothMgr;
