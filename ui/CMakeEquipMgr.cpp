/*
 * Runs the forge window: a scroll slot, material slots and a confirm button, under rules that
 * depend on m_nKind. An item dropped from the bag passes _BagItem and a refusal check; then a
 * clone fills the slot, while the bag's item is marked invalid and its cell remembered. _Refresh
 * then updates the price and the button. Confirming sends the remembered cells, not the clones,
 * and clearing a slot gives its cell back. The scroll comes first: materials are refused without
 * one, and taking it away empties their slots.
 */
#include "ui/CMakeEquipMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/ItemAttrInfo.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "tables/CItemRecordSet.h"
#include "ui/ForgeSteps.h"
#include "ui/CBoxMgr.h"
#include "ui/CEquipMgr.h"

#include <algorithm>
#include <string>

namespace GUI {

namespace {

// Indices of texts. The refusal functions return one of them, or 0 for an accepted item, so 0
// cannot serve as a refusal.
constexpr int kTextNoControl = 561;
constexpr int kTextAsk = 568;
constexpr int kTextNoForm = 685;
constexpr int kTextKind4Slot0 = 686;
constexpr int kTextKind4NeedSlot0 = 687;
constexpr int kTextKind4Slot1 = 688;
constexpr int kTextKind4Slot2 = 689;
constexpr int kTextKind5Slot0 = 690;
constexpr int kTextKind5Slot1 = 691;
constexpr int kTextKind2Gem = 692;
constexpr int kTextKind2SameGem = 693;
constexpr int kTextKind4NoGem = 694;
constexpr int kTextScrollKind2 = 695;
constexpr int kTextScrollKind4 = 696;
constexpr int kTextScrollKind5 = 697;
constexpr int kTextScrollKind6 = 698;
constexpr int kTextNoScroll = 699;
constexpr int kTextNoScrollKind6 = 700;
constexpr int kTextNoScrollOther = 701;
constexpr int kTextKind6Weak = 702;
constexpr int kTextKind6Wrong = 703;

constexpr int kEffectSuccess = 345;
constexpr int kEffectFailed = 346;

// The scrolls of each kind.
constexpr int kGemScroll = 47;
constexpr int kOtherGemScroll = 48;
constexpr int kKind4Scroll = 60;
constexpr int kKind5Scroll = 62;
// Matched by item id, while the scrolls above are matched by item type. The ids are not one run:
// 3923 is not among them.
constexpr int kKind6Scrolls[] = {3918, 3919, 3920, 3921, 3922, 3924, 3925};
// The materials.
constexpr int kGemTypes[] = {49, 50};
// The ranges for the first slot are item ids, both ends included. They differ by one: kind 5 takes
// 5000, kind 4 starts at 5001.
constexpr int kKind4First = 5001;
constexpr int kKind5First = 5000;
constexpr int kMaterialLast = 5999;
// Beside equal types, kind 4 lets a first item of type 27 go with a second of type 22, but not the
// other way round.
constexpr int kKind4PairedType = 27;
constexpr int kKind4PairType = 22;
constexpr int kKind4Gem = 61;
constexpr int kKind5Second = 63;
constexpr int kKind6Type = 59;
constexpr int kKind6FirstAttr = 26;
constexpr int kKind6LastAttr = 30;
constexpr int kKind6MinSum = 20;
constexpr int kKind6Cap = 60;

constexpr int kKind2Cost = 50000;
constexpr int kKind4LevelCost = 1000;
constexpr int kKind5Unit = 10000;
constexpr int kKind6Unit = 10000;

// -1 stands for an empty slot or an item without a record and equals none of the types used here,
// so callers can compare without a null test.
int TypeOf(const CItemCommand* item) { return item && item->GetItemInfo() ? item->GetItemInfo()->sType : -1; }
int IdOf(const CItemCommand* item) { return item && item->GetItemInfo() ? item->GetItemInfo()->lID : 0; }
// Reads the byte as signed, so 0xFF counts as -1. Unlike the two helpers above it needs a non-null
// item.
int SignedByte(const CItemCommand* item) { return static_cast<int8_t>(item->GetData().GetParamByte()); }
bool IsGem(int type) { return std::find(std::begin(kGemTypes), std::end(kGemTypes), type) != std::end(kGemTypes); }

// Adds the attributes 26 to 30. The item must have a record; _Kind6Refusal makes sure of that by
// testing the type first.
int AttrSum(CItemCommand& item)
{
    stItemAttrInfo info{};
    info.Fill(item.GetData(), *item.GetItemInfo());
    int sum = 0;
    for (int id = kKind6FirstAttr; id <= kKind6LastAttr; ++id)
        sum += info.Get(id);
    return sum;
}

// Null for a missing slot, an empty one, or one holding some other sort of command.
CItemCommand* ItemOf(COneCommand* slot) { return slot ? dynamic_cast<CItemCommand*>(slot->GetCommand()) : nullptr; }

} // namespace

bool CMakeEquipMgr::Init()
{
    m_pForm = CFormMgr::I().Find("frmMakeEquip");
    // Comes before the lookups because they dereference m_pForm.
    if (!_HookForm(m_pForm, Text(kTextNoForm), _evtButton, _evtBeforeClose))
        return false;
    const char* noControl = Text(kTextNoControl);
    if (!_FindControl(*m_pForm, "cmdRouLeau", noControl, m_pScroll))
        return false;
    m_pScroll->evtBeforeAccept = _evtScrollDrop;
    if (!_FindControl(*m_pForm, "cmdLastEquip", noControl, m_pLastEquip))
        return false;
    // The number in the control's name becomes the index in m_Materials, which the rules, the cell
    // lists and the groups of the request all go by.
    for (int i = 0; i < kMaterials; ++i) {
        const std::string name = "cmdItem" + std::to_string(i);
        COneCommand* slot = nullptr;
        if (!_FindControl(*m_pForm, name.c_str(), noControl, slot))
            return false;
        slot->evtBeforeAccept = _evtMaterialDrop;
        m_Materials[static_cast<size_t>(i)] = slot;
    }
    return _FindControl(*m_pForm, "labForgeGold", noControl, m_pLabGold) &&
           _FindControl(*m_pForm, "memForgeItemState", noControl, m_pMemState) &&
           _FindControl(*m_pForm, "btnForgeYes", noControl, m_pBtnOk);
}

void CMakeEquipMgr::End()
{
    m_pForm = nullptr;
    m_pScroll = m_pLastEquip = nullptr;
    m_Materials.fill(nullptr);
    m_pLabGold = nullptr;
    m_pMemState = nullptr;
    m_pBtnOk = nullptr;
    // Forgets the cells without giving them back to the bag; Clear is the call that returns them.
    for (auto& list : m_Lists)
        list.clear();
    m_nScrollCell = kNoCell;
}

void CMakeEquipMgr::ShowMakeEquip(bool show)
{
    // Runs for showing and hiding alike: opening starts with empty slots, and hiding frees the
    // bag's items. It works without the form, so it can stand before the test.
    Clear();
    if (!m_pForm)
        return;
    forgesteps::ShowWithBag(*m_pForm, show, m_bBagShown);
}

void CMakeEquipMgr::ShowMakeAsk(int32_t value)
{
    stSelectBox* box = CBoxMgr::ShowSelectBox(_evtAskAnswer, FormatMessageText(Text(kTextAsk), GroupedAmount(value)).c_str(), true);
    if (box && box->frmDialog) {
        // Escape has to answer too, so it is routed to _evtAskEsc, which sends a no.
        box->frmDialog->SetIsEscClose(true);
        box->frmDialog->evtEscClose = _evtAskEsc;
    }
}

void CMakeEquipMgr::MakeSuccess(uint32_t chaId) { _Result(chaId, kEffectSuccess); }

void CMakeEquipMgr::MakeFailed(uint32_t chaId) { _Result(chaId, kEffectFailed); }

void CMakeEquipMgr::MakeClose()
{
    // With the window hidden nothing happens, not even the clearing that ShowMakeEquip would do.
    if (m_pForm && m_pForm->GetIsShow())
        ShowMakeEquip(false);
}

void CMakeEquipMgr::_Result(uint32_t chaId, int effect)
{
    // Where PlayResult answers false the window and its slots stay as they are.
    if (forgesteps::PlayResult(chaId, effect))
        ShowMakeEquip(false);
}

// Tests each control, because it may run without them. _ClearScroll empties the materials itself
// but returns at once when no scroll cell is held, so the loop catches materials in that case.
// Clearing an empty slot does no harm.
void CMakeEquipMgr::Clear()
{
    if (m_pLabGold)
        m_pLabGold->SetCaption(forgesteps::kNoCost);
    if (m_pBtnOk)
        m_pBtnOk->SetIsEnabled(false);
    _ClearScroll();
    for (int i = 0; i < kMaterials; ++i)
        if (m_Materials[static_cast<size_t>(i)])
            _ClearMaterial(i);
}

bool CMakeEquipMgr::IsScrollSlot(const CCompent* control) const { return control && control == m_pScroll; }

int CMakeEquipMgr::GetMaterialIndex(const CCompent* control) const
{
    // The null test matters: without it a null control would match a slot that was not found. -1
    // means no material slot, and _DropMaterial and DragOut turn it away.
    for (int i = 0; i < kMaterials; ++i)
        if (control && m_Materials[static_cast<size_t>(i)] == control)
            return i;
    return -1;
}

void CMakeEquipMgr::DragOut(int index)
{
    if (index < 0 || index >= kMaterials)
        return;
    switch (m_nKind) {
    case 2:
        if (_ScrollType() == kGemScroll)
            _ClearMaterial(index);
        else
            _FreeList(index);
        break;
    case 4:
        if (index == 0) {
            // The second slot was accepted by the type of the first, so it cannot stay once the
            // first is gone. The third slot does not depend on either and is kept.
            _ClearMaterial(0);
            if (_Item(1))
                _ClearMaterial(1);
        } else if (index <= 2) {
            _ClearMaterial(index);
        }
        break;
    case 5: _ClearMaterial(index); break;
    default: break;
    }
}

CItemCommand* CMakeEquipMgr::_Item(int index) const { return ItemOf(m_Materials[static_cast<size_t>(index)]); }

CItemCommand* CMakeEquipMgr::_Scroll() const { return ItemOf(m_pScroll); }

int CMakeEquipMgr::_ScrollType() const { return TypeOf(_Scroll()); }

CItemCommand* CMakeEquipMgr::_BagItem(CCommandObj* pCommand)
{
    // Just the bag counts as a source, since the cell remembered later is the bag's drag index.
    if (CDrag::GetDragObj() != g_stEquipMgr.GetGoodsGrid())
        return nullptr;
    auto* item = dynamic_cast<CItemCommand*>(pCommand);
    // An item already lying in a slot is marked invalid in the bag, so this test keeps one cell
    // from being placed twice. The record is required because later code reads it without a test.
    return item && item->GetIsValid() && item->GetItemInfo() ? item : nullptr;
}

// Answers 0 when the scroll suits the kind, otherwise the text to show. A kind without rules
// refuses all scrolls.
int CMakeEquipMgr::_ScrollRefusal(const CItemCommand& scroll) const
{
    const int type = TypeOf(&scroll);
    switch (m_nKind) {
    case 2: return type == kGemScroll || type == kOtherGemScroll ? 0 : kTextScrollKind2;
    case 4: return type == kKind4Scroll ? 0 : kTextScrollKind4;
    case 5: return type == kKind5Scroll ? 0 : kTextScrollKind5;
    case 6: {
        const int id = IdOf(&scroll);
        return std::find(std::begin(kKind6Scrolls), std::end(kKind6Scrolls), id) != std::end(kKind6Scrolls)
                   ? 0
                   : kTextScrollKind6;
    }
    default: return kTextNoScrollOther;
    }
}

void CMakeEquipMgr::_DropScroll(CCommandObj* pCommand)
{
    CItemCommand* scroll = _BagItem(pCommand);
    if (!scroll)
        return;
    if (const int refusal = _ScrollRefusal(*scroll)) {
        CGameApp::MsgBox("%s", Text(refusal));
        return;
    }
    _SetScroll(scroll);
}

void CMakeEquipMgr::_SetScroll(CItemCommand* pCommand)
{
    if (CItemCommand* held = _Scroll()) {
        // Dropping a scroll of the same id changes nothing and keeps the materials. Another id
        // goes through _ClearScroll, which empties the materials as well.
        if (IdOf(held) == IdOf(pCommand))
            return;
        _ClearScroll();
    }
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    // Set after _ClearScroll, which gives back the old cell and then resets this field.
    m_nScrollCell = bag ? bag->GetDragIndex() : kNoCell;
    // The bag's item is blocked, not removed. The clone is taken afterwards, so its own flag is
    // set to valid explicitly.
    pCommand->SetIsValid(false);
    CItemCommand* copy = pCommand->Clone();
    copy->SetIsValid(true);
    m_pScroll->AddCommand(copy);
    _Refresh();
}

// Checks a drop for kind 4: slot 0 by id, slot 1 against the type in slot 0, slot 2 by its own
// type. Slots beyond that answer 0 with place false, so the drop is ignored without a message.
int CMakeEquipMgr::_Kind4Refusal(int index, const CItemCommand& item, bool& place) const
{
    const int id = IdOf(&item);
    const int type = TypeOf(&item);
    switch (index) {
    case 0: return id >= kKind4First && id <= kMaterialLast ? 0 : kTextKind4Slot0;
    case 1: {
        const CItemCommand* first = _Item(0);
        if (!first)
            return kTextKind4NeedSlot0;
        const int firstType = TypeOf(first);
        // With type 27 in slot 0, types 27 and 22 pass; with type 22 there, just 22 does.
        return (firstType == kKind4PairedType && type == kKind4PairType) || type == firstType ? 0 : kTextKind4Slot1;
    }
    case 2: return type == kKind4Gem ? 0 : kTextKind4Slot2;
    default: place = false; return 0;
    }
}

int CMakeEquipMgr::_Kind6Refusal(int index, CItemCommand& item, bool& place) const
{
    // An item of another type counts as weak as well, which keeps AttrSum from being called for
    // it. A sum of 19 is weak, 20 is enough.
    const bool weak = TypeOf(&item) == kKind6Type ? AttrSum(item) < kKind6MinSum : true;
    // Must come before the use of 1 - index below, which names the partner slot just for 0 and 1.
    if (index >= 2) {
        place = false;
        return TypeOf(&item) == kKind6Type && weak ? kTextKind6Weak : 0;
    }
    if (TypeOf(&item) != kKind6Type)
        return kTextKind6Wrong;
    if (weak)
        return kTextKind6Weak;
    // The two items must have different ids, the opposite of kind 2, where they must be the same.
    const CItemCommand* other = _Item(1 - index);
    return other && IdOf(other) == IdOf(&item) ? kTextKind6Wrong : 0;
}

// Two answers come back: a text number for a refusal, and place, which says whether an accepted
// item goes into the slot. 0 with place false means the drop is passed over silently.
int CMakeEquipMgr::_MaterialRefusal(int index, CItemCommand& item, bool& place) const
{
    place = true;
    const int type = TypeOf(&item);
    switch (m_nKind) {
    case 2: {
        // Materials are taken with a scroll of type 47 and in the first two slots.
        if (_ScrollType() != kGemScroll || index >= 2) {
            place = false;
            return 0;
        }
        if (!IsGem(type))
            return kTextKind2Gem;
        const CItemCommand* other = _Item(1 - index);
        return other && IdOf(other) != IdOf(&item) ? kTextKind2SameGem : 0;
    }
    case 4: return _Kind4Refusal(index, item, place);
    case 5:
        // The id range alone is not enough; the item must also carry a nonzero reference item id.
        if (index == 0)
            return IdOf(&item) >= kKind5First && IdOf(&item) <= kMaterialLast && item.GetData().GetRefItemID() != 0
                       ? 0
                       : kTextKind5Slot0;
        if (index == 1)
            return type == kKind5Second ? 0 : kTextKind5Slot1;
        place = false;
        return 0;
    case 6: return _Kind6Refusal(index, item, place);
    default: place = false; return 0;
    }
}

void CMakeEquipMgr::_DropMaterial(int index, CCommandObj* pCommand)
{
    CItemCommand* item = _BagItem(pCommand);
    if (!item || index < 0 || index >= kMaterials)
        return;
    // The scroll is required first because the material rules partly depend on it and _ClearScroll
    // would empty the slots anyway.
    if (!_Scroll()) {
        const int text = m_nKind == 6 ? kTextNoScrollKind6
                         : (m_nKind == 2 || m_nKind == 4 || m_nKind == 5) ? kTextNoScroll
                                                                          : kTextNoScrollOther;
        CGameApp::MsgBox("%s", Text(text));
        return;
    }
    bool place = true;
    if (const int refusal = _MaterialRefusal(index, *item, place)) {
        CGameApp::MsgBox("%s", Text(refusal));
        return;
    }
    if (place)
        _SetMaterial(index, item);
    _Refresh();
}

void CMakeEquipMgr::_SetMaterial(int index, CItemCommand* pCommand)
{
    // Gives the old item back first, so the slot's list holds one entry; _SendMake reads just the
    // front one.
    if (_Item(index))
        _ClearMaterial(index);
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    m_Lists[static_cast<size_t>(index)].push_back({bag ? bag->GetDragIndex() : kNoCell, 1});
    pCommand->SetIsValid(false);
    CItemCommand* copy = pCommand->Clone();
    copy->SetIsValid(true);
    m_Materials[static_cast<size_t>(index)]->AddCommand(copy);
}

void CMakeEquipMgr::_ClearMaterial(int index)
{
    COneCommand* slot = m_Materials[static_cast<size_t>(index)];
    // The id is read before DelCommand empties the slot, because GiveBack needs it along with the
    // cell.
    const int itemId = IdOf(ItemOf(slot));
    if (slot)
        slot->DelCommand();
    for (const stMaterial& entry : m_Lists[static_cast<size_t>(index)])
        forgesteps::GiveBack(entry.nCell, itemId);
    _FreeList(index);
    _Refresh();
}

void CMakeEquipMgr::_ClearScroll()
{
    // No cell held means no scroll to return.
    if (m_nScrollCell == kNoCell)
        return;
    // Before DelCommand, since the id comes from the item still in the slot.
    forgesteps::GiveBack(m_nScrollCell, IdOf(_Scroll()));
    if (m_pScroll)
        m_pScroll->DelCommand();
    // The materials were accepted under this scroll's rules, so they go back with it.
    // _ClearMaterial calls _Refresh, which finds the scroll slot already empty and keeps the
    // button off.
    for (int i = 0; i < kMaterials; ++i)
        if (m_Materials[static_cast<size_t>(i)])
            _ClearMaterial(i);
    if (m_pLastEquip)
        m_pLastEquip->DelCommand();
    m_nScrollCell = kNoCell;
    _Refresh();
}

bool CMakeEquipMgr::_IsReady() const
{
    // The third slot is not required: for kind 4 it is optional, and _evtButton asks before going
    // on without it.
    if (!_Scroll() || !_Item(0) || !_Item(1))
        return false;
    return m_nKind != 2 || _ScrollType() == kGemScroll;
}

// Works out the price for the label; _SendMake does not send it.
int CMakeEquipMgr::_GetMoney() const
{
    switch (m_nKind) {
    case 2: return kKind2Cost;
    case 4: {
        const CItemCommand* second = _Item(1);
        // A second item that needs level 45 costs 45,000.
        return second ? second->GetItemInfo()->sNeedLv * kKind4LevelCost : 0;
    }
    case 5: {
        const CItemCommand* first = _Item(0);
        const int n = first ? SignedByte(first) : 0;
        // Grows with the square: byte 0 costs 10,000, byte 3 costs 4 * 4 * 10,000 = 160,000. The
        // largest signed byte, 127, gives 163,840,000 and still fits an int.
        return (n + 1) * kKind5Unit * (n + 1);
    }
    case 6: {
        const CItemCommand* first = _Item(0);
        const CItemCommand* second = _Item(1);
        if (!first || !second)
            return 0;
        const int a = SignedByte(first);
        const int b = SignedByte(second);
        // The price falls as the bytes rise: 10 and 20 give 50 * 40 * 10,000 = 20,000,000. From 60
        // on either side it is 0, since two negative factors would multiply to a positive price.
        return a < kKind6Cap && b < kKind6Cap ? (kKind6Cap - a) * (kKind6Cap - b) * kKind6Unit : 0;
    }
    default: return 0;
    }
}

// Brings price and button in line with the slots, and has to run after a change to them. Without a
// full set the label shows no cost, or "0" for kind 6, and the button is off.
void CMakeEquipMgr::_Refresh()
{
    if (!m_pLabGold || !m_pBtnOk)
        return;
    if (!_IsReady()) {
        m_pLabGold->SetCaption(m_nKind == 6 ? "0" : forgesteps::kNoCost);
        m_pBtnOk->SetIsEnabled(false);
        return;
    }
    m_pLabGold->SetCaption(GroupedAmount(_GetMoney()).c_str());
    m_pBtnOk->SetIsEnabled(true);
}

void CMakeEquipMgr::_SendMake()
{
    // Zeroed, so a group whose list is empty goes out with a count of 0.
    stForgeItems items{};
    items.chKind = static_cast<uint8_t>(m_nKind);
    items.groups[0].sCount = 1;
    // Group 0 is the scroll and material slot i is group i + 1. With the scroll from cell 7 and
    // materials from cells 3 and 9, the groups hold 7, 3 and 9, one piece each.
    items.groups[0].pairs[0] = {static_cast<int16_t>(m_nScrollCell), 1};
    const int materials = m_nKind == 4 && _Item(2) ? 3 : 2;
    for (int i = 0; i < materials; ++i) {
        const std::vector<stMaterial>& list = m_Lists[static_cast<size_t>(i)];
        if (list.empty())
            continue;
        stForgeItems::Group& group = items.groups[i + 1];
        group.sCount = 1;
        group.pairs[0] = {static_cast<int16_t>(list.front().nCell), static_cast<int16_t>(list.front().nAmount)};
    }
    // Must come before the window is hidden, because hiding clears the lists and the scroll cell.
    CS_ForgeItems(1, &items);
    ShowMakeEquip(false);
}

void CMakeEquipMgr::_Close()
{
    // Gives the items back to the bag, then tells the server with 0 and no items, where _SendMake
    // passes 1.
    Clear();
    CS_ForgeItems(0, nullptr);
}

void CMakeEquipMgr::_evtButton(CCompent* pSender, int, int, int, uint32_t)
{
    if (!pSender)
        return;
    CMakeEquipMgr& mgr = g_stMakeEquipMgr;
    const std::string& name = pSender->GetName();
    if (name == "btnClose" || name == "btnForgeNo") {
        mgr.ShowMakeEquip(false);
    } else if (name == "btnForgeYes") {
        // Kind 4 without the third item asks first; _evtNoGemAnswer sends the request on a yes,
        // and any other answer leaves the slots as they were.
        if (mgr.m_nKind == 4 && !mgr._Item(2))
            CBoxMgr::ShowSelectBox(_evtNoGemAnswer, Text(kTextKind4NoGem), true);
        else
            mgr._SendMake();
    }
}

void CMakeEquipMgr::_evtNoGemAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    if (nMsgType == kAnswerYes)
        g_stMakeEquipMgr._SendMake();
}

void CMakeEquipMgr::_evtBeforeClose(CForm*, bool&) { g_stMakeEquipMgr._Close(); }

void CMakeEquipMgr::_evtScrollDrop(CCompent*, CCommandObj* pCommand, bool& accept)
{
    // Declines the drop for the control itself, since _SetScroll puts a clone into the slot and
    // the bag keeps its own item.
    accept = false;
    g_stMakeEquipMgr._DropScroll(pCommand);
}

void CMakeEquipMgr::_evtMaterialDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept)
{
    accept = false;
    // A sender that is no material slot gives -1, which _DropMaterial ignores.
    g_stMakeEquipMgr._DropMaterial(g_stMakeEquipMgr.GetMaterialIndex(pSender), pCommand);
}

void CMakeEquipMgr::_evtAskAnswer(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    // Unhooks Escape before the answer goes out, so the same box cannot send a second one.
    if (CForm* box = pSender ? pSender->GetForm() : nullptr)
        box->evtEscClose = nullptr;
    CS_ForgeConfirm(nMsgType == kAnswerYes);
}

void CMakeEquipMgr::_evtAskEsc(CForm* pForm)
{
    // Taken off before Dismiss, so the question is answered with this single no.
    pForm->evtEscClose = nullptr;
    CS_ForgeConfirm(false);
    pForm->Dismiss();
}

} // namespace GUI
