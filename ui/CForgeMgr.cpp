/*
 * Drives the forge window from the first drop to the server's result. A drop passes _CanAccept,
 * _SetSlot stores a copy, and _Refresh recomputes the rows, the cost and the OK button. The button
 * sends the cells, the server's question leads to _Answer, and the end of the bar leads to
 * _Finish. m_Slots and m_SlotCells run in parallel: the first holds the shown copy, the second the
 * bag cell it came from, and both must change together or the wrong bag item is given back. The
 * static handlers are plain callbacks and reach the window through g_stForgeMgr.
 */
#include "ui/CForgeMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/ItemForgeInfo.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "tables/CItemRecordSet.h"
#include "tables/CStoneSet.h"
#include "ui/ForgeSteps.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"

#include <string>

namespace GUI {

namespace {

constexpr int kTextNoForm = 560;
constexpr int kTextNoControl = 561;
constexpr int kHintMilling[CForgeMgr::kSlots] = {562, 563, 564};
constexpr int kHintForging[CForgeMgr::kSlots] = {565, 566, 567};
constexpr int kTextAsk = 568;
constexpr int kTextWrongItem = 569;
constexpr int kTextMillingSlot1 = 570;
constexpr int kTextForgingSlot1 = 571;
constexpr int kTextMillingSlot2 = 572;
constexpr int kTextForgingSlot2 = 573;

constexpr int kEffectSuccess = 345;
constexpr int kEffectFailed = 346;

// Slot 0 takes equipment below type 29 except these kinds.
constexpr int kFirstNonForgeType = 29;
constexpr int kNotForgeable[] = {12, 13, 17, 18, 19, 20, 21};
constexpr int kForgeGem1 = 49;
constexpr int kForgeGem2 = 50;
constexpr int kMillingTool1 = 51;
constexpr int kMillingTool2 = 52;

constexpr int kRows = 7;
constexpr int kRowName = 0;
constexpr int kRowFirstSocket = 1;
constexpr int kRowBonus = 4;
constexpr int kRowExtra = 5;
constexpr int kRowGem = 6;
constexpr int kMillingUnit = 50000;
constexpr int kForgingUnit = 100000;

// Null for a missing control, an empty slot or a command that is not an item, so callers can treat
// all three as an empty slot.
CItemCommand* ItemOf(COneCommand* slot) { return slot ? dynamic_cast<CItemCommand*>(slot->GetCommand()) : nullptr; }

// Both tests are needed: type 11 passes, 12 is caught by the list, 28 passes and 29 fails the
// upper bound.
bool IsForgeable(int type)
{
    for (int kind : kNotForgeable)
        if (type == kind)
            return false;
    return type < kFirstNonForgeType;
}

// Sockets count from 1, the info arrays from 0. With two holes and one stone, socket 1 shows the
// stone's level and name, socket 2 shows "None" and socket 3 the dashes. The hole test comes
// first, so a socket that is not open never reads the stone arrays.
std::string SocketText(const stItemForgeInfo& info, int socket)
{
    if (info.nHoleNum < socket)
        return "--  --\n";
    if (info.nStoneNum < socket)
        return "None\n";
    const int i = socket - 1;
    const CStoneInfo* stone = info.pStoneInfo[i];
    return std::to_string(info.nStoneLevel[i]) + "Lv" + (stone ? stone->szDataName : "") + "\n";
}

} // namespace

// Stops at the first missing control, and the form is checked before anything dereferences it. The
// cost label, slots, bar, buttons, list and title image are all required; only a slot's drag
// object may be absent.
bool CForgeMgr::Init()
{
    m_pForm = CFormMgr::I().Find("frmNPCforge");
    if (!_HookForm(m_pForm, Text(kTextNoForm), _evtButton, _evtBeforeClose))
        return false;
    const char* noControl = Text(kTextNoControl);
    if (!_FindControl(*m_pForm, "labForgeGold", noControl, m_pLabGold))
        return false;
    m_pLabGold->SetCaption(forgesteps::kNoCost);
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string name = "cmdForgeItem" + std::to_string(slot);
        COneCommand* control = nullptr;
        if (!_FindControl(*m_pForm, name.c_str(), noControl, control))
            return false;
        control->evtBeforeAccept = _evtSlotDrop;
        if (CDrag* drag = control->GetDrag())
            drag->evtMouseDragBegin = _evtSlotDragBegin;
        m_Slots[static_cast<size_t>(slot)] = control;
    }
    if (!_FindControl(*m_pForm, "proNPCforge", noControl, m_pProgress))
        return false;
    m_pProgress->evtTimeArrive = _evtTimeUp;
    if (!_FindControl(*m_pForm, "btnForgeYes", noControl, m_pBtnForge) ||
        !_FindControl(*m_pForm, "btnMillingYes", noControl, m_pBtnMilling))
        return false;
    m_pBtnMilling->SetIsShow(false);
    if (!_FindControl(*m_pForm, "lstForgeItemState", noControl, m_pLstState) ||
        !_FindControl(*m_pForm, "imgMillingTitle", noControl, m_pImgMilling))
        return false;
    // _Refresh returns early while this is null, so a button is chosen before any drop can arrive.
    // ShowForge repoints it for the mode.
    m_pBtnOk = m_pBtnForge;
    return true;
}

// Forgets the controls without deleting them. The cells are reset with the slots so that no cell
// number outlives the copy it belonged to.
void CForgeMgr::End()
{
    m_pForm = nullptr;
    m_Slots.fill(nullptr);
    m_pLabGold = nullptr;
    m_pProgress = nullptr;
    m_pBtnForge = m_pBtnMilling = m_pBtnOk = nullptr;
    m_pLstState = nullptr;
    m_pImgMilling = nullptr;
    m_SlotCells.fill(kNoCell);
}

void CForgeMgr::ShowForge(bool show, eForgeKind kind)
{
    // Runs before the mode changes, so that the items of the last session go back to the bag and
    // the refreshes this causes still use the old mode's button and cost rule.
    Clear();
    m_bMilling = kind == kMilling;
    if (!m_pForm)
        return;
    forgesteps::ShowWithBag(*m_pForm, show, m_bBagShown);
    if (!show)
        return;
    // Exactly one of the two buttons is visible, and m_pBtnOk follows it, since _Refresh,
    // _SendItems and _evtButton work on m_pBtnOk alone.
    m_pBtnMilling->SetIsShow(m_bMilling);
    m_pBtnForge->SetIsShow(!m_bMilling);
    m_pBtnOk = m_bMilling ? m_pBtnMilling : m_pBtnForge;
    const int* hints = m_bMilling ? kHintMilling : kHintForging;
    for (int slot = 0; slot < kSlots; ++slot)
        m_Slots[static_cast<size_t>(slot)]->SetHint(Text(hints[slot]));
    m_pImgMilling->SetIsShow(m_bMilling);
}

void CForgeMgr::ShowForgeAsk(int32_t value)
{
    // Returns at once; the player's choice arrives later in _evtCostAnswer.
    CBoxMgr::ShowSelectBox(_evtCostAnswer, FormatMessageText(Text(kTextAsk), GroupedAmount(value)).c_str(), true);
}

void CForgeMgr::ForgeSuccess(uint32_t chaId) { _Result(chaId, kEffectSuccess); }

void CForgeMgr::ForgeFailed(uint32_t chaId) { _Result(chaId, kEffectFailed); }

void CForgeMgr::ForgeClose()
{
    // A window that is already hidden is left alone, so a late close does not clear it a second
    // time.
    if (m_pForm && m_pForm->GetIsShow())
        ShowForge(false, kForging);
}

void CForgeMgr::_Result(uint32_t chaId, int effect)
{
    // The result can concern another character, in which case the player's own window must stay
    // open; the return value tells the two apart.
    if (forgesteps::PlayResult(chaId, effect))
        ShowForge(false, kForging);
}

// Every control is checked and a null slot counts as empty, so this also works before Init and
// after End. SwitchMap and ShowForge rely on that and call it without a test of their own.
void CForgeMgr::Clear()
{
    if (m_pLabGold)
        m_pLabGold->SetCaption(forgesteps::kNoCost);
    if (m_pProgress)
        m_pProgress->SetPosition(0.0f);
    if (m_pBtnForge)
        m_pBtnForge->SetIsEnabled(false);
    if (m_pBtnMilling)
        m_pBtnMilling->SetIsEnabled(false);
    for (int slot = 0; slot < kSlots; ++slot)
        _ClearSlot(slot);
}

int CForgeMgr::GetSlotIndex(const CCompent* control) const
{
    // The null test matters before Init and after End, when the slots are null themselves and a
    // null control would otherwise match slot 0.
    for (int slot = 0; slot < kSlots; ++slot)
        if (control && m_Slots[static_cast<size_t>(slot)] == control)
            return slot;
    return kNoSlot;
}

bool CForgeMgr::IsForging() const { return m_pProgress && m_pProgress->IsRunning(); }

// The result doubles as the text to show, which is why 0 stands for "fits". Slot 0 has one rule
// for both modes, while slots 1 and 2 depend on the mode: type 49 on slot 1 fits when forging but
// gives text 570 when milling.
int CForgeMgr::_Refusal(int slot, int type) const
{
    switch (slot) {
    case 0: return IsForgeable(type) ? 0 : kTextWrongItem;
    case 1:
        if (m_bMilling)
            return type == kMillingTool1 ? 0 : kTextMillingSlot1;
        return type == kForgeGem1 ? 0 : kTextForgingSlot1;
    default:
        if (m_bMilling)
            return type == kMillingTool2 ? 0 : kTextMillingSlot2;
        return type == kForgeGem2 ? 0 : kTextForgingSlot2;
    }
}

// Refuses silently for a wrong source, a running bar or an unusable item, and shows a message only
// when the type is wrong. The drag must come from the bag grid because _SetSlot asks that grid for
// the cell. A greyed bag item is not valid, so an item already lying in one slot cannot be dropped
// into another.
bool CForgeMgr::_CanAccept(int slot, CCommandObj* pCommand)
{
    if (slot == kNoSlot || IsForging() || CDrag::GetDragObj() != g_stEquipMgr.GetGoodsGrid())
        return false;
    auto* item = dynamic_cast<CItemCommand*>(pCommand);
    if (!item || !item->GetIsValid() || !item->GetItemInfo())
        return false;
    if (const int refusal = _Refusal(slot, item->GetItemInfo()->sType)) {
        CGameApp::MsgBox("%s", Text(refusal));
        return false;
    }
    return true;
}

void CForgeMgr::_SetSlot(int slot, CItemCommand* pCommand)
{
    // The old item goes back first, while its cell number is still stored. Overwriting the number
    // before that would leave the old bag item greyed.
    _ClearSlot(slot);
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    m_SlotCells[static_cast<size_t>(slot)] = bag ? bag->GetDragIndex() : kNoCell;
    // The bag's own item is greyed and stays where it is. The copy is made from the greyed item,
    // so its valid flag is set explicitly.
    pCommand->SetIsValid(false);
    auto* copy = pCommand->Clone();
    copy->SetIsValid(true);
    m_Slots[static_cast<size_t>(slot)]->AddCommand(copy);
}

// Empties one slot and frees the bag item behind it. An empty slot returns early, without a
// refresh, so clearing twice does no harm.
void CForgeMgr::_ClearSlot(int slot)
{
    COneCommand* control = m_Slots[static_cast<size_t>(slot)];
    CItemCommand* item = ItemOf(control);
    if (!item)
        return;
    // Read before DelCommand, after which the item must not be touched; GiveBack needs the id
    // together with the cell.
    const int itemId = item->GetItemInfo() ? item->GetItemInfo()->lID : 0;
    control->DelCommand();
    forgesteps::GiveBack(m_SlotCells[static_cast<size_t>(slot)], itemId);
    m_SlotCells[static_cast<size_t>(slot)] = kNoCell;
    _Refresh();
}

// A missing list, row or cell is skipped, so callers need not know how many rows the list has.
void CForgeMgr::_SetRow(int row, const char* text)
{
    CListItems* rows = m_pLstState ? m_pLstState->GetItems() : nullptr;
    CItemRow* line = rows ? rows->GetItem(row) : nullptr;
    if (CItemObj* cell = line ? line->GetBegin() : nullptr)
        cell->SetString(text);
}

void CForgeMgr::_RefreshState()
{
    CItemCommand* item = ItemOf(m_Slots[0]);
    if (!item) {
        // Stops before the gem row, which depends on slot 1 and is handled at the end.
        for (int row = 0; row < kRowGem; ++row)
            _SetRow(row, "");
    } else {
        const stItemForgeInfo& info = GetItemForgeInfo(item);
        // The record is used without a check; this relies on _CanAccept turning away items that
        // have none.
        _SetRow(kRowName, (std::string(item->GetItemInfo()->szName) + "  +" + std::to_string(info.nLevel)).c_str());
        // Socket 2 lands in row 1 + 2 - 1 = 2, so the sockets fill the rows from kRowFirstSocket
        // on.
        for (int socket = 1; socket <= stItemForgeInfo::kStoneMax; ++socket)
            _SetRow(kRowFirstSocket + socket - 1,
                    ("Socket " + std::to_string(socket) + " " + SocketText(info, socket)).c_str());
        std::string bonus = "Forging Bonus";
        bool any = false;
        // Bounded twice, by the stones set and by the size of the hint array, so a larger stone
        // count cannot read past its end.
        for (int i = 0; i < info.nStoneNum && i < stItemForgeInfo::kStoneMax; ++i) {
            bonus += std::string(info.szStoneHint[i]) + "  ";
            any = true;
        }
        if (!any)
            bonus += "--";
        _SetRow(kRowBonus, bonus.c_str());
        _SetRow(kRowExtra, "Additional Bonus--");
    }
    if (m_bMilling)
        return;
    std::string gem;
    if (CItemCommand* first = ItemOf(m_Slots[1])) {
        std::string text;
        gem = std::string("Gem Effect  ") + first->GetStoneText(text, 1);
    }
    _SetRow(kRowGem, gem.c_str());
}

// Brings the window in line with the slots after each change. The rows are refreshed even for a
// partial set, but the cost and the OK button need all three slots filled.
void CForgeMgr::_Refresh()
{
    if (!m_pLabGold || !m_pBtnOk)
        return;
    _RefreshState();
    CItemCommand* item = ItemOf(m_Slots[0]);
    if (!item || !ItemOf(m_Slots[1]) || !ItemOf(m_Slots[2])) {
        m_pLabGold->SetCaption(forgesteps::kNoCost);
        m_pBtnOk->SetIsEnabled(false);
        return;
    }
    const stItemForgeInfo& info = GetItemForgeInfo(item);
    // Milling an item with one hole costs (1 + 1) * 50000 = 100000; forging a +3 item costs (3 +
    // 1) * 100000 = 400000. When forging without valid forge info the label shows 0. The figure is
    // for display and is not part of the request.
    int cost = 0;
    if (m_bMilling)
        cost = (info.nHoleNum + 1) * kMillingUnit;
    else if (info.bValid)
        cost = (info.nLevel + 1) * kForgingUnit;
    m_pLabGold->SetCaption(GroupedAmount(cost).c_str());
    m_pBtnOk->SetIsEnabled(true);
}

void CForgeMgr::_SendItems()
{
    // Disabled first, so a second click cannot send the same items again. A later _Refresh with
    // three full slots enables it once more.
    if (m_pBtnOk)
        m_pBtnOk->SetIsEnabled(false);
    stForgeItems items{};
    items.chKind = m_bMilling ? kRequestMilling : kRequestForging;
    for (int slot = 0; slot < kSlots; ++slot) {
        stForgeItems::Group& group = items.groups[slot];
        group.sCount = 1;
        // Each group holds one pair of bag cell and count: an item dragged from cell 12 goes out
        // as {12, 1}. The server gets the cells, not the copies in the slots.
        group.pairs[0] = {static_cast<int16_t>(m_SlotCells[static_cast<size_t>(slot)]), 1};
    }
    CS_ForgeItems(1, &items);
}

// A no is sent at once. A yes is only remembered and starts the bar; _Finish sends it when the
// time is up.
void CForgeMgr::_Answer(bool yes)
{
    m_bConfirmed = yes;
    if (yes && m_pProgress)
        m_pProgress->Start(kForgeTimeMs);
    else if (!yes)
        CS_ForgeConfirm(false);
}

void CForgeMgr::_Finish() { CS_ForgeConfirm(m_bConfirmed); }

// Closing while the bar runs withdraws the player's yes, so a refusal goes out first. The slots
// are then emptied, which frees the bag items, and the request without items tells the server that
// the window is gone.
void CForgeMgr::_Close()
{
    if (IsForging()) {
        m_pProgress->Start(0);
        CS_ForgeConfirm(false);
    }
    Clear();
    CS_ForgeItems(0, nullptr);
}

void CForgeMgr::_evtButton(CCompent* pSender, int, int, int, uint32_t)
{
    CForgeMgr& mgr = g_stForgeMgr;
    // The form's other buttons arrive here too; only the name of the current mode's OK button
    // sends.
    if (pSender && mgr.m_pBtnOk && pSender->GetName() == mgr.m_pBtnOk->GetName())
        mgr._SendItems();
}

void CForgeMgr::_evtBeforeClose(CForm*, bool&) { g_stForgeMgr._Close(); }

void CForgeMgr::_evtSlotDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept)
{
    // Refused in every case, even for a fitting item: _SetSlot puts a copy in the slot, and the
    // control must not take the bag's own command.
    accept = false;
    CForgeMgr& mgr = g_stForgeMgr;
    const int slot = mgr.GetSlotIndex(pSender);
    if (!mgr._CanAccept(slot, pCommand))
        return;
    mgr._SetSlot(slot, static_cast<CItemCommand*>(pCommand));
    mgr._Refresh();
}

void CForgeMgr::_evtSlotDragBegin(CGuiData* pSender, int, int, uint32_t)
{
    // The bag cells have already been sent, so while the bar runs an item may not leave its slot;
    // the drag is ended as it begins.
    if (g_stForgeMgr.IsForging() && pSender && pSender->GetDrag())
        pSender->GetDrag()->EndDrag();
}

void CForgeMgr::_evtTimeUp(CGuiData*) { g_stForgeMgr._Finish(); }

void CForgeMgr::_evtCostAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    // Anything other than a yes counts as a refusal.
    g_stForgeMgr._Answer(nMsgType == kAnswerYes);
}

} // namespace GUI
