/*
 * Moves goods between the bag, the stall window and the server. A bag item dropped on the stall
 * becomes m_pPending, passes through an amount box for larger piles and a price box, and ends in
 * _PlaceEntry, where entries listed by the server arrive too. m_dwOwnerID, compared with the
 * human's world id, decides whether a drag back to the bag returns goods or buys them. Box answers
 * come later through static handlers on g_stBoothMgr, so members hold what was asked about
 * meanwhile. Init must have succeeded first, and SetupBooth or OpenBooth must size the cells
 * before entries are added.
 */
#include "ui/CBoothMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/LookRecord.h"
#include "tables/WordFilter.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/OnGoodsGridDrop.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <string>

namespace GUI {
namespace {

constexpr int kWorldTemplete = 1;
constexpr int kTextNoForm = 445;
constexpr int kTextNoControl = 446;
constexpr int kTextNoName = 447;
constexpr int kTextBadName = 448;
constexpr int kTextBadAmount = 449;
constexpr int kTextPrice = 450;
constexpr int kTextBadPrice = 451;
constexpr int kTextTooDear = 452;
constexpr int kTextSoldOut = 453;
constexpr int kTextAmount = 454;
constexpr int kTextBuyOne = 455;
// Far enough left that the bag beside the stall ends before the minimap.
constexpr int kFormX = 60;
constexpr int kFormY = 150;
// Amounts and counts travel in one byte.
constexpr int kMaxByteAmount = 255;

CItemCommand* ItemIn(CGoodsGrid* grid, int cell)
{
    return grid ? dynamic_cast<CItemCommand*>(grid->GetItem(cell)) : nullptr;
}

// An entry remembers its bag cell, not the command, so this acts on whatever lies in that cell
// now. An entry without a source grid and an empty cell are passed over.
void SetBagItemValid(const stBoothItem& entry, bool valid)
{
    if (CCommandObj* item = entry.pSourceGrid ? entry.pSourceGrid->GetItem(entry.nBagCell) : nullptr)
        item->SetIsValid(valid);
}

// Finds the box behind an answer through the pointer kept on the sender's form. The cast is
// unchecked, so a handler must name the same box kind that its Show call created.
template <class Box>
Box* BoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<Box*>(form->GetPointer()) : nullptr;
}

void CloseBox(CForm* form)
{
    if (form && form->GetIsShow())
        form->Close();
}

} // namespace

// Starts from a clean state so that a repeated call keeps no old pointers. Methods that test only
// m_pForm go on to use the labels and buttons, so they count on a true result here.
bool CBoothMgr::Init()
{
    _Forget();
    m_pForm = CFormMgr::I().FindInTemplete("frmBooth", kWorldTemplete);
    if (!_HookForm(m_pForm, Text(kTextNoForm), _evtButton, _evtBeforeClose))
        return false;
    const char* noControl = Text(kTextNoControl);
    if (!_FindControl(*m_pForm, "lblOwnerName", noControl, m_pLabOwnerName) ||
        !_FindControl(*m_pForm, "edtBoothName", noControl, m_pEdtBoothName) ||
        !_FindControl(*m_pForm, "btnSetupBooth", noControl, m_pBtnSetup) ||
        !_FindControl(*m_pForm, "btnPullStakes", noControl, m_pBtnPullStakes) ||
        !_FindControl(*m_pForm, "grdBoothItem", noControl, m_pGoodsGrid))
        return false;
    m_pGoodsGrid->evtBeforeAccept = OnGoodsGridDrop;
    m_pGoodsGrid->SetIsSaleStyle(true);
    m_pGoodsGrid->SetIsShowItemHint(true);
    return true;
}

void CBoothMgr::End() { _Forget(); }

void CBoothMgr::_Forget()
{
    m_pForm = nullptr;
    m_pLabOwnerName = nullptr;
    m_pEdtBoothName = nullptr;
    m_pGoodsGrid = nullptr;
    m_pBtnSetup = m_pBtnPullStakes = nullptr;
    m_pPending.reset();
    // Borrowed from m_Entries, so it has to go together with them.
    m_pBuying = nullptr;
    m_nBuyCell = -1;
    m_Entries.clear();
    m_dwOwnerID = 0;
    m_nCellCount = 0;
    m_bSetup = false;
    m_pNumberBox = nullptr;
    m_pTradeBox = nullptr;
    m_pSelectBox = nullptr;
}

bool CBoothMgr::IsShown() const { return m_pForm && m_pForm->GetIsShow(); }

const stBoothItem* CBoothMgr::GetEntry(int cell) const
{
    return _IsCell(cell) && static_cast<size_t>(cell) < m_Entries.size() ? m_Entries[static_cast<size_t>(cell)].get()
                                                                          : nullptr;
}

// False without a human, so such a stall is treated as somebody else's.
bool CBoothMgr::_IsOwnBooth() const
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    return human && human->GetWorldID() == m_dwOwnerID;
}

// Empties the old stall before the new size is set. Callers change m_dwOwnerID only afterwards,
// because _RemoveAll still needs the old owner to know whether bag items must be made valid again.
void CBoothMgr::_ResetCells(int count)
{
    _RemoveAll();
    m_nCellCount = std::clamp(count, 0, CGoodsGrid::kMaxCells);
    m_Entries.clear();
    m_Entries.resize(static_cast<size_t>(m_nCellCount));
    if (!m_pGoodsGrid)
        return;
    m_pGoodsGrid->Clear();
    const int columns = std::max(m_pGoodsGrid->GetCol(), 1);
    // Rounds up to whole rows: with 6 columns, 18 cells give 23 / 6 = 3 rows and 13 cells give 18
    // / 6 = 3. At least one row remains even for a stall of no cells.
    const int rows = std::max((m_nCellCount + columns - 1) / columns, 1);
    m_pGoodsGrid->SetContent(rows, columns);
    m_pGoodsGrid->Init();
    m_pGoodsGrid->Refresh();
}

// Three rows make 18 cells. The stall counts as not running until SetupSuccess, so goods can still
// be taken back and the name edited.
void CBoothMgr::SetupBooth(int rows)
{
    _ResetCells(rows * kColumns);
    m_bSetup = false;
    const CCharacter* human = g_stBoatMgr.GetHuman();
    m_dwOwnerID = human ? human->GetWorldID() : 0;
    if (!m_pForm)
        return;
    m_pBtnSetup->SetIsShow(true);
    m_pBtnPullStakes->SetIsShow(false);
    m_pLabOwnerName->SetCaption("");
    m_pEdtBoothName->SetCaption("");
    m_pEdtBoothName->SetIsEnabled(true);
    _ShowForm();
}

// Cells and owner are set before the scene is searched, so entries that follow are still accepted
// when the owner is absent and the window stays hidden. Both stall buttons are hidden because they
// belong to the player's own stall.
void CBoothMgr::OpenBooth(uint32_t ownerId, const char* name)
{
    _ResetCells(kOtherCells);
    m_dwOwnerID = ownerId;
    if (!m_pForm)
        return;
    m_pBtnSetup->SetIsShow(false);
    m_pBtnPullStakes->SetIsShow(false);
    CGameScene* scene = CGameApp::GetCurScene();
    const CCharacter* owner = scene ? scene->SearchByID(ownerId) : nullptr;
    if (!owner) {
        LG("gui", "booth of %u, who is not in the scene, not shown\n", ownerId);
        return;
    }
    m_pLabOwnerName->SetCaption(owner->GetCommName());
    m_pEdtBoothName->SetCaption(name ? name : "");
    m_pEdtBoothName->SetIsEnabled(false);
    _ShowForm();
}

// Puts the bag directly at the right edge of the stall, with the same top, so goods can be dragged
// between the two.
void CBoothMgr::_ShowForm()
{
    m_pForm->SetPos(kFormX, kFormY);
    m_pForm->Reset();
    m_pForm->Refresh();
    m_pForm->Show();
    CForm* itemForm = g_stEquipMgr.GetItemForm();
    if (!itemForm)
        return;
    itemForm->SetPos(m_pForm->GetRight(), m_pForm->GetTop());
    itemForm->Refresh();
    // Must be read before Show below; _RestoreItemForm closes the bag only if it was hidden at
    // this point.
    m_bItemFormShown = itemForm->GetIsShow();
    if (!m_bItemFormShown)
        itemForm->Show();
}

void CBoothMgr::_RestoreItemForm()
{
    CForm* itemForm = g_stEquipMgr.GetItemForm();
    if (itemForm && !m_bItemFormShown && itemForm->GetIsShow())
        itemForm->Close();
}

// Starts putting a bag item into the own stall. Nothing is placed yet: the drop is refused for an
// invalid item, for a record whose booth flag is 0, while the human is already a shop, or for a
// cell outside the stall.
void CBoothMgr::_PutItem(CGoodsGrid* pSource, CGoodsGrid*, int nTargetCell, CItemCommand* pItem)
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    const int bagCell = pSource && pItem ? pSource->FindIndex(pItem) : -1;
    if (bagCell < 0 || !pItem->GetIsValid() || !human || !_IsOwnBooth())
        return;
    const CItemRecord* record = pItem->GetItemInfo();
    if (!record || record->chFlag[CItemRecord::kFlagBooth] == 0)
        return;
    if (human->IsShop() || !_IsCell(nTargetCell))
        return;
    // Replaces a pending entry left from an earlier drop, so only the latest one can be finished.
    m_pPending = std::make_unique<stBoothItem>();
    m_pPending->sItemID = static_cast<int16_t>(record->lID);
    m_pPending->nBoothCell = nTargetCell;
    m_pPending->nBagCell = bagCell;
    m_pPending->pSourceGrid = pSource;
    m_pPending->pBoothGrid = m_pGoodsGrid;
    const int count = pItem->GetTotalNum();
    // Only a pile of two or more needs the amount question. A pile of 300 is offered as at most
    // 255; a single item goes straight to the price with an amount of 1.
    if (pItem->IsPile() && count >= 2) {
        m_pNumberBox = CBoxMgr::ShowNumberBox(_evtAmount, std::min(count, kMaxByteAmount), Text(kTextAmount));
        if (!m_pNumberBox)
            m_pPending.reset();
        return;
    }
    m_pPending->nCount = m_pPending->nAmount = 1;
    _AskPrice();
}

// Second step for a pile. An answer other than yes, or an amount below 1, drops the pending entry,
// and the player has to drag the item again.
void CBoothMgr::_evtAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    CBoothMgr& mgr = g_stBoothMgr;
    const stNumberBox* box = BoxOf<stNumberBox>(pSender);
    if (nMsgType != kAnswerYes || !box || !mgr.m_pPending) {
        mgr.m_pPending.reset();
        return;
    }
    const int amount = std::min(CBoxMgr::GetNumber(box), kMaxByteAmount);
    if (amount < 1) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextBadAmount));
        mgr.m_pPending.reset();
        return;
    }
    mgr.m_pPending->nCount = mgr.m_pPending->nAmount = amount;
    mgr._AskPrice();
}

// Last question for both paths; nCount must be set by now because _evtPrice multiplies by it.
void CBoothMgr::_AskPrice()
{
    m_pNumberBox = CBoxMgr::ShowNumberBox(_evtPrice, CBoxMgr::kMaxNumber, Text(kTextPrice));
    if (!m_pNumberBox)
        m_pPending.reset();
}

// Final step of putting goods in. The limit applies to the whole entry: 2 items at 50000000 make
// exactly 100000000 and are refused, while 49999999 each is accepted.
void CBoothMgr::_evtPrice(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    CBoothMgr& mgr = g_stBoothMgr;
    const stNumberBox* box = BoxOf<stNumberBox>(pSender);
    if (nMsgType != kAnswerYes || !box || !mgr.m_pPending) {
        mgr.m_pPending.reset();
        return;
    }
    const int price = CBoxMgr::GetNumber(box);
    if (price < 1) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextBadPrice));
        mgr.m_pPending.reset();
        return;
    }
    // The exact product, which a 32-bit one would wrap for dear goods.
    if (static_cast<int64_t>(price) * mgr.m_pPending->nCount >= kPriceLimit) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextTooDear));
        mgr.m_pPending.reset();
        return;
    }
    mgr.m_pPending->nPrice = price;
    // The move leaves m_pPending empty, so a second answer finds nothing to place.
    mgr._PlaceEntry(std::move(mgr.m_pPending));
}

// Common end for the player's own goods and for entries from the server. It takes the entry over;
// when the cell is outside the stall or the grid refuses the command, the entry is deleted on
// return.
void CBoothMgr::_PlaceEntry(std::unique_ptr<stBoothItem> entry)
{
    const int cell = entry->nBoothCell;
    if (!_IsCell(cell) || !m_pGoodsGrid)
        return;
    const bool own = _IsOwnBooth();
    if (own) {
        // The replaced entry goes first, which makes its bag item valid again, and only then is
        // the new one's bag item blocked.
        if (GetEntry(cell))
            _RemoveAmount(cell, GetEntry(cell)->nCount);
        SetBagItemValid(*entry, false);
    }
    std::unique_ptr<CItemCommand> item;
    if (CItemCommand* source = ItemIn(entry->pSourceGrid, entry->nBagCell)) {
        // The stall shows a copy of the bag's command, so the item's own data comes along. The
        // original has just been made invalid, so the copy is explicitly set valid.
        item = std::make_unique<CItemCommand>(*source);
        item->SetIsValid(true);
    } else {
        // Without a bag command the display is built from the item record alone; AddItem and
        // AddBoatItem fill in the details afterwards.
        item = std::make_unique<CItemCommand>(GetItemRecordInfo(entry->sItemID));
        item->GetData().sID = entry->sItemID;
    }
    item->SetTotalNum(entry->nCount);
    item->SetPrice(entry->nPrice);
    m_pGoodsGrid->DelItem(cell);
    if (!m_pGoodsGrid->SetItem(cell, item.get())) {
        LG("gui", "booth cell %d refused its entry\n", cell);
        return;
    }
    // The grid owns the command once SetItem has succeeded. Until then the unique_ptr deletes it
    // on a refusal.
    item.release();
    m_Entries[static_cast<size_t>(cell)] = std::move(entry);
}

// Clears the purchase pointer before the entry is deleted. m_nBuyCell is left alone, which lets
// _SendBuy tell a sold-out entry from no purchase at all.
void CBoothMgr::_FreeEntry(int cell)
{
    std::unique_ptr<stBoothItem>& slot = m_Entries[static_cast<size_t>(cell)];
    if (slot && slot.get() == m_pBuying)
        m_pBuying = nullptr;
    slot.reset();
}

// Removing 3 of 10 leaves 7 and keeps the bag item blocked. Removing the full count or more, also
// from an entry with count 0, deletes the command and the entry and, in the own stall, makes the
// bag item valid again.
void CBoothMgr::_RemoveAmount(int cell, int amount)
{
    if (!GetEntry(cell))
        return;
    stBoothItem& entry = *m_Entries[static_cast<size_t>(cell)];
    if (amount < entry.nCount) {
        entry.nCount -= amount;
        if (CItemCommand* item = ItemIn(m_pGoodsGrid, cell))
            item->SetTotalNum(entry.nCount);
        return;
    }
    if (_IsOwnBooth())
        SetBagItemValid(entry, true);
    if (m_pGoodsGrid)
        m_pGoodsGrid->DelItem(cell);
    _FreeEntry(cell);
}

void CBoothMgr::_RemoveAll()
{
    for (int cell = 0; cell < static_cast<int>(m_Entries.size()); ++cell)
        if (m_Entries[static_cast<size_t>(cell)])
            _RemoveAmount(cell, m_Entries[static_cast<size_t>(cell)]->nCount);
}

// Returns the command now shown in the cell so that the caller can add item data; null when the
// cell or record is unknown or the grid refused it.
CItemCommand* CBoothMgr::_AddServerEntry(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price)
{
    if (!_IsCell(cell) || !GetItemRecordInfo(itemId)) {
        LG("protocol", "booth entry of item %u in cell %u skipped\n", itemId, cell);
        return nullptr;
    }
    auto entry = std::make_unique<stBoothItem>();
    entry->sItemID = static_cast<int16_t>(itemId);
    // The stored price is signed, so a value above INT32_MAX is capped: 3000000000 becomes
    // 2147483647 instead of a negative price.
    entry->nPrice = static_cast<int32_t>(std::min<uint32_t>(price, INT32_MAX));
    entry->nCount = entry->nAmount = count;
    entry->nBoothCell = cell;
    entry->pBoothGrid = m_pGoodsGrid;
    _PlaceEntry(std::move(entry));
    return ItemIn(m_pGoodsGrid, cell);
}

void CBoothMgr::AddItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemInstance& instance)
{
    if (CItemCommand* item = _AddServerEntry(cell, itemId, count, price))
        item->SetData(instance);
}

void CBoothMgr::AddBoatItem(uint8_t cell, uint16_t itemId, uint8_t count, uint32_t price, const stItemShipData& ship)
{
    if (CItemCommand* item = _AddServerEntry(cell, itemId, count, price))
        item->SetExtraData(&ship);
}

// The target cell is ignored: goods taken back return to the bag cell they never left, and a
// purchase names only the stall's cell.
void CBoothMgr::_TakeItem(CGoodsGrid* pSource, CGoodsGrid*, int, CItemCommand* pItem)
{
    const int cell = pSource && pItem ? pSource->FindIndex(pItem) : -1;
    if (cell < 0)
        return;
    if (_IsOwnBooth())
        _TakeBack(cell);
    else
        _Buy(cell);
}

// Refused once the stall runs on the server; until then the whole entry is removed, not a part of
// it.
void CBoothMgr::_TakeBack(int cell)
{
    CItemCommand* item = ItemIn(m_pGoodsGrid, cell);
    if (!item || !item->GetIsValid() || m_bSetup)
        return;
    if (const stBoothItem* entry = GetEntry(cell))
        _RemoveAmount(cell, entry->nCount);
}

// Opens the question only; the request goes out from the answer. Piles of two or more ask for an
// amount, up to 255, and anything else asks yes or no for one item.
void CBoothMgr::_Buy(int cell)
{
    stBoothItem* entry = _IsCell(cell) ? m_Entries[static_cast<size_t>(cell)].get() : nullptr;
    CItemCommand* item = ItemIn(m_pGoodsGrid, cell);
    if (!entry || !item)
        return;
    // Pointer and cell are kept together because the entry may be removed while the box is open.
    m_pBuying = entry;
    m_nBuyCell = cell;
    if (item->IsPile() && entry->nCount >= 2) {
        m_pTradeBox = CBoxMgr::ShowTradeBox(_evtBuyAmount, static_cast<float>(entry->nPrice),
                                            std::min(entry->nCount, kMaxByteAmount), item->GetName());
        return;
    }
    const std::string text =
        FormatMessageText(Text(kTextBuyOne), GroupedAmount(entry->nPrice).c_str(), "", item->GetName());
    m_pSelectBox = CBoxMgr::ShowSelectBox(_evtBuyOne, text.c_str(), true);
}

// The clamp keeps the later cast to one byte exact, where 300 would turn into 44.
void CBoothMgr::_evtBuyAmount(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    const stTradeBox* box = BoxOf<stTradeBox>(pSender);
    if (nMsgType != kAnswerYes || !box) {
        g_stBoothMgr.m_nBuyCell = -1;
        g_stBoothMgr.m_pBuying = nullptr;
        return;
    }
    g_stBoothMgr._SendBuy(std::clamp(CBoxMgr::GetTradeNumber(box), 0, kMaxByteAmount));
}

void CBoothMgr::_evtBuyOne(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType != kAnswerYes) {
        g_stBoothMgr.m_nBuyCell = -1;
        g_stBoothMgr.m_pBuying = nullptr;
        return;
    }
    g_stBoothMgr._SendBuy(1);
}

// Sends the purchase recorded by _Buy. The local entry is not reduced here; that happens in
// SoldItem.
void CBoothMgr::_SendBuy(int amount)
{
    const int cell = m_nBuyCell;
    // Cleared before the checks, so one question leads to one request at most. A remaining cell
    // with a null m_pBuying means the goods went while the box was open.
    m_nBuyCell = -1;
    if (cell < 0)
        return;
    if (!m_pBuying) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextSoldOut));
        return;
    }
    m_pBuying = nullptr;
    CS_BoothBuy(m_dwOwnerID, static_cast<uint8_t>(cell), static_cast<uint8_t>(amount));
}

void CBoothMgr::_evtButton(CCompent* pSender, int, int, int, uint32_t)
{
    if (!pSender)
        return;
    const std::string& name = pSender->GetName();
    if (name == "btnSetupBooth")
        g_stBoothMgr._SendSetup();
    else if (name == "btnPullStakes")
        g_stBoothMgr.CloseBooth();
}

// Checks the name, then packs the occupied cells in cell order. The window does not change here;
// it switches to the running state in SetupSuccess.
void CBoothMgr::_SendSetup()
{
    const std::string name = m_pEdtBoothName->GetCaption();
    if (name.empty()) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextNoName));
        return;
    }
    if (!CheckFilterText(kNameFilterList, name)) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextBadName));
        return;
    }
    stNetBoothSetup setup{};
    // Stops at kMaxEntries so that the fixed array is not overrun; empty cells use up none of its
    // places.
    for (int cell = 0; cell < m_nCellCount && setup.chCount < stNetBoothSetup::kMaxEntries; ++cell) {
        const stBoothItem* entry = GetEntry(cell);
        if (!entry)
            continue;
        stNetBoothSetup::Entry& out = setup.entries[setup.chCount++];
        out.chBoothCell = static_cast<uint8_t>(cell);
        out.lPrice = entry->nPrice;
        out.chCount = static_cast<uint8_t>(std::min(entry->nCount, kMaxByteAmount));
        // The bag slot identifies the goods, as no item id is sent. That is why the bag item stays
        // blocked while its entry exists.
        out.chBagSlot = static_cast<uint8_t>(entry->nBagCell);
    }
    if (setup.chCount == 0)
        return;
    if (CCharacter* main = CGameScene::GetMainCha(); main && main->GetActor())
        main->GetActor()->CancelState();
    CS_BoothSetup(name.c_str(), setup);
}

// Cleans up however the window gets closed. The owner test is taken once at the top and used for
// both the request and the bag.
void CBoothMgr::_evtBeforeClose(CForm*, bool&)
{
    CBoothMgr& mgr = g_stBoothMgr;
    const CCharacter* human = g_stBoatMgr.GetHuman();
    const bool own = mgr._IsOwnBooth();
    // A stall still being arranged, or another player's, closes without a request to the server.
    if (human && human->IsShop() && mgr.m_bSetup && own)
        CS_BoothClose();
    mgr._RemoveAll();
    if (!human)
        return;
    // Beyond the bag items of single entries, the whole bag is made valid again.
    if (own)
        if (CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid())
            bag->SetItemValid(true);
    // Slots are emptied but the vector keeps its length, so it still matches m_nCellCount for
    // GetEntry.
    for (size_t cell = 0; cell < mgr.m_Entries.size(); ++cell)
        mgr._FreeEntry(static_cast<int>(cell));
    mgr._RestoreItemForm();
}

// Closing the form already restores the bag through the before-close event. The second call covers
// a missing form and otherwise finds nothing left to close.
void CBoothMgr::CloseBooth()
{
    if (m_pForm)
        m_pForm->Close();
    _RestoreItemForm();
    CloseBox(m_pNumberBox ? m_pNumberBox->frmDialog : nullptr);
    CloseBox(m_pTradeBox ? m_pTradeBox->frmDialog : nullptr);
    CloseBox(m_pSelectBox ? m_pSelectBox->frmDialog : nullptr);
    m_pNumberBox = nullptr;
    m_pTradeBox = nullptr;
    m_pSelectBox = nullptr;
}

// From here on _TakeBack refuses, and closing the window sends CS_BoothClose while the human is a
// shop.
void CBoothMgr::SetupSuccess()
{
    if (m_pForm) {
        m_pBtnSetup->SetIsShow(false);
        m_pBtnPullStakes->SetIsShow(true);
        m_pEdtBoothName->SetIsEnabled(false);
    }
    m_bSetup = true;
    _RestoreItemForm();
}

// Goods are removed while the owner id still stands, so the bag items of the own stall become
// valid again.
void CBoothMgr::PullStakesSuccess()
{
    _RemoveAll();
    for (size_t cell = 0; cell < m_Entries.size(); ++cell)
        _FreeEntry(static_cast<int>(cell));
    // The server has taken the stall down: closing asks it no second time.
    m_bSetup = false;
    CloseBooth();
}

// Messages about a stall other than the one held here are ignored, since the same cell number
// would hit the wrong goods.
void CBoothMgr::SoldItem(uint32_t ownerId, uint8_t cell, uint8_t count)
{
    if (ownerId != m_dwOwnerID)
        return;
    _RemoveAmount(cell, count);
}

// Whether the own stall runs is judged by the human's shop state, not by m_bSetup.
void CBoothMgr::CloseForm()
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human || !IsShown())
        return;
    if (!_IsOwnBooth() || !human->IsShop())
        CloseBooth();
}

void CBoothMgr::CloseByOwner(uint32_t worldId)
{
    if (IsShown() && m_dwOwnerID == worldId)
        CloseBooth();
}

} // namespace GUI
