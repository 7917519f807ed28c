/*
 * Binds the controls of the bag, skill and quick-bar windows, then keeps the equipment slots,
 * labels and lock pictures in step with the character. Init looks the controls up and installs the
 * static handlers, which reach the shared state through g_stEquipMgr. Look data enters through
 * UpdateEquip, which builds item commands in the slots; RefreshEquipData later updates a few
 * values of the same items. FrameMove redraws the counters and charge overlays of the windows that
 * are shown. End drops the pointers, so Init has to run again before further use.
 */
#include "ui/CEquipMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "net/GameRequests.h"
#include "net/NetChaRecords.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CSkillStateRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CFrameTimer.h"
#include "ui/OnGoodsGridDrop.h"
#include "ui/CTradeMgr.h"
#include "world/CCharacter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace GUI {

namespace {

// Numbers of entries in the string set, read through Text().
constexpr int kTextNoControl = 45;
constexpr int kTextNoEquipItem = 555;
constexpr int kTextEquipMismatch = 554;
constexpr int kTextRequestQuestion = 559;
constexpr int kTextLockQuestion = 824;
constexpr int kTextNoLockItem = 825;
constexpr uint32_t kRefreshMs = 100;
constexpr int kAttrSkillPoint = 7;
constexpr int kAttrGold = 8;
constexpr int kAttrLifeSkillPoint = 13;
// Slots 0..4 hold body parts when nothing is equipped there.
constexpr int kBodyPartSlots = 5;
// Besides every id below 1, this id in a look also means that the slot is empty.
constexpr int kEmptySlotID = 9999;
// Item kind whose charge picture follows a skill state.
constexpr int kChargedKind = 29;

struct SlotName {
    const char* name;
    int slot;
};
// The numbers index both m_EquipSlots and the look's SLink. Slot 1 has no entry, so its pointer
// stays null and UpdateEquipSlot returns false for it.
constexpr SlotName kSlotNames[] = {
    {"cmdArmet", 0},     {"cmdBody", 2},     {"cmdGlove", 3},      {"cmdShoes", 4},       {"cmdNecklace", 5},
    {"cmdLeftHand", 6}, {"cmdCirclet1", 7}, {"cmdCirclet2", 8}, {"cmdRightHand", 9},
};

template <class T>
T* FindControl(CForm* form, const char* name)
{
    // The cast gives null for a control of another type as well as for a missing one, so both are
    // reported the same way. The form itself must not be null.
    T* control = dynamic_cast<T*>(form->Find(name));
    if (!control)
        CUIInterface::Error(Text(kTextNoControl), form->GetName().c_str(), name);
    return control;
}

// Null for an unbound slot, an empty one, or one that holds a command other than an item.
CItemCommand* ItemOf(const COneCommand* slot)
{
    return slot ? dynamic_cast<CItemCommand*>(slot->GetCommand()) : nullptr;
}

bool HasItem(CGoodsGrid* grid, int itemId)
{
    if (!grid)
        return false;
    for (int i = 0; i < grid->GetMaxNum(); ++i) {
        auto* item = dynamic_cast<CItemCommand*>(grid->GetItem(i));
        if (item && item->GetItemInfo() && item->GetItemInfo()->lID == itemId)
            return true;
    }
    return false;
}

// The id is checked before it is used to fetch the entry; an id outside 0..kMaxState-1 counts as
// not active. The character must not be null.
bool HasStateActive(CCharacter* cha, int stateId)
{
    return stateId >= 0 && stateId < CSkillStateMgr::kMaxState &&
           cha->GetSkillStateMgr()->GetEntry(stateId).chLevel != 0;
}

} // namespace

bool CEquipMgr::Init()
{
    // The first form that fails ends the start, and the later ones are not tried. The item form
    // has to be bound before cmdLost and the equipment slots, which are looked up in it.
    if (!_BindSkillForm() || !_BindItemForm() || !_BindFastForm())
        return false;
    m_pLostSlot = FindControl<COneCommand>(m_pItemForm, "cmdLost");
    if (!m_pLostSlot)
        return false;
    m_pLostSlot->evtBeforeAccept = _evtEquipDrop;
    _BindEquipSlots();
    _GatherSlotStates();
    return true;
}

bool CEquipMgr::_BindSkillForm()
{
    m_pSkillForm = _FindForm("frmSkill");
    if (!m_pSkillForm)
        return false;
    m_pSkillForm->evtShow = _evtSkillShow;
    // This order is not that of the list kinds in the header: index 1 is lstSkillW (kind 3) and
    // index 2 is lstSkillS (kind 2). Do not index m_SkillLists with a kind.
    const char* lists[] = {"lstSkill", "lstSkillW", "lstSkillS"};
    for (size_t i = 0; i < m_SkillLists.size(); ++i) {
        m_SkillLists[i] = FindControl<CSkillList>(m_pSkillForm, lists[i]);
        if (!m_SkillLists[i])
            return false;
    }
    m_SkillLists[2]->SetButtonEnabled(false);
    for (CSkillList* list : m_SkillLists)
        list->evtButtonClick = _evtSkillUpgrade;
    // Each lookup runs only if the one before it succeeded, so one missing label gives one error,
    // and testing the last pointer covers both. The other bind methods chain their lookups in the
    // same way.
    m_pLabPoint = FindControl<CLabel>(m_pSkillForm, "labPoint");
    m_pLabPoint1 = m_pLabPoint ? FindControl<CLabel>(m_pSkillForm, "labPoint1") : nullptr;
    return m_pLabPoint1 != nullptr;
}

bool CEquipMgr::_BindItemForm()
{
    m_pItemForm = _FindForm("frmItem");
    if (!m_pItemForm)
        return false;
    m_pItemForm->evtBeforeClose = _evtItemBeforeClose;
    m_pItemForm->evtEntrustMouseEvent = _evtItemFormButton;
    m_pImgItem4 = FindControl<CImage>(m_pItemForm, "imgItem4");
    m_pGoodsGrid = m_pImgItem4 ? FindControl<CGoodsGrid>(m_pItemForm, "grdItem") : nullptr;
    m_pGoldLabel = m_pGoodsGrid ? FindControl<CLabel>(m_pItemForm, "labItemgoldnumber") : nullptr;
    if (!m_pGoldLabel)
        return false;
    m_pGoodsGrid->evtThrowItem = _evtThrowItem;
    m_pGoodsGrid->evtSwapItem = _evtSwapItem;
    m_pGoodsGrid->evtRMouseEvent = _evtItemRMouse;
    m_pGoodsGrid->evtBeforeAccept = OnGoodsGridDrop;
    m_pImgLock = FindControl<CImage>(m_pItemForm, "imgLock");
    m_pImgUnLock = m_pImgLock ? FindControl<CImage>(m_pItemForm, "imgUnLock") : nullptr;
    if (!m_pImgUnLock)
        return false;
    // Needs both pictures bound. The bag starts as unlocked until SetIsLock is called again.
    SetIsLock(false);
    return true;
}

bool CEquipMgr::_BindFastForm()
{
    m_pFastForm = _FindForm("frmFast");
    if (!m_pFastForm)
        return false;
    auto* up = FindControl<CTextButton>(m_pFastForm, "btnFastUp");
    auto* down = up ? FindControl<CTextButton>(m_pFastForm, "btnFastDown") : nullptr;
    if (!down)
        return false;
    up->evtMouseClick = _evtFastPage;
    down->evtMouseClick = _evtFastPage;
    return _BindFastSlots();
}

// A null form is allowed: the slots and both lock pictures then become null. The grid is not taken
// from the form; it is set apart through SetGoodsGrid.
void CEquipMgr::SetItemForm(CForm* form)
{
    m_pItemForm = form;
    _BindEquipSlots();
    _BindLockImages();
}

// A window built in code may have no lock pictures: then the bag shows no
// lock.
void CEquipMgr::_BindLockImages()
{
    m_pImgLock = m_pItemForm ? dynamic_cast<CImage*>(m_pItemForm->Find("imgLock")) : nullptr;
    m_pImgUnLock = m_pItemForm ? dynamic_cast<CImage*>(m_pItemForm->Find("imgUnLock")) : nullptr;
}

void CEquipMgr::_BindEquipSlots()
{
    // Clearing first keeps no pointer into an earlier form when the new one lacks a control. A
    // missing slot is skipped without an error, unlike the controls fetched through FindControl.
    m_EquipSlots.fill(nullptr);
    if (!m_pItemForm)
        return;
    for (const SlotName& entry : kSlotNames) {
        auto* slot = dynamic_cast<COneCommand*>(m_pItemForm->Find(entry.name));
        if (!slot)
            continue;
        slot->evtBeforeAccept = _evtEquipDrop;
        slot->evtThrowItem = _evtUnfixToGround;
        slot->SetOverlay(GetChargeImage(entry.slot));
        m_EquipSlots[static_cast<size_t>(entry.slot)] = slot;
    }
}

void CEquipMgr::_GatherSlotStates()
{
    // Cleared so that a second Init does not list the states twice. Ids run up to and including
    // GetLastID, and gaps in the table are skipped.
    m_SlotStates.clear();
    CSkillStateRecordSet* states = CSkillStateRecordSet::I();
    if (!states)
        return;
    for (int id = 0; id <= states->GetLastID(); ++id) {
        CSkillStateRecord* state = GetSkillStateRecordInfo(id);
        if (state && state->IsShown())
            m_SlotStates.push_back(state);
    }
}

// The controls are gone with the GUI after the end, and the learned skills
// with the tables; a later start binds and fills them afresh.
void CEquipMgr::End()
{
    m_LearnedSkills.clear();
    m_pSkillForm = nullptr;
    m_pLabPoint = m_pLabPoint1 = nullptr;
    m_SkillLists.fill(nullptr);
    m_pItemForm = nullptr;
    m_pGoodsGrid = nullptr;
    m_EquipSlots.fill(nullptr);
    m_pLostSlot = nullptr;
    m_pFastForm = nullptr;
    m_FastSlots.fill(nullptr);
    m_pGoldLabel = nullptr;
    m_pImgItem4 = m_pImgLock = m_pImgUnLock = nullptr;
    m_Unfix.Reset();
}

void CEquipMgr::FrameMove(uint32_t tick)
{
    // The timer is static, so it keeps its count between calls; the work below is done only on
    // calls where it runs out.
    static CFrameTimer s_Timer(kRefreshMs);
    if (!s_Timer.IsTimeOut(tick))
        return;
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human)
        return;
    // The show handler doubles as the refresh, so the points stay current while the window is
    // open.
    if (m_pSkillForm && m_pSkillForm->GetIsShow())
        _evtSkillShow(m_pSkillForm);
    CCharacter* main = CGameScene::GetMainCha();
    if (main)
        GetSkillActiveImage()->Next();
    if (m_pItemForm && m_pItemForm->GetIsShow()) {
        _RefreshItemForm();
        _RefreshChargeImages(main);
    }
}

void CEquipMgr::_RefreshItemForm()
{
    // Not null here, because FrameMove returns before this call when there is no human.
    CCharacter* human = g_stBoatMgr.GetHuman();
    m_pImgItem4->SetIsShow(m_pGoodsGrid->GetFirstShow() == 0);
    const std::string gold = GroupedAmount(human->GetChaAttr().Get(kAttrGold));
    m_pGoldLabel->SetCaption(gold.c_str());
}

void CEquipMgr::_RefreshChargeImages(CCharacter* main)
{
    for (int slot = 0; slot < kChargeImageCount; ++slot)
        GetChargeImage(slot)->Next();
    for (const CSkillStateRecord* state : m_SlotStates) {
        const int slot = state->sShowIndex;
        if (!m_EquipSlots[static_cast<size_t>(slot)])
            continue;
        // Worked out afresh on each refresh, so the overlay also goes off when the item is removed
        // or swapped for one of another kind. The main character may be null and is tested before
        // its states are read.
        CItemCommand* item = GetEquipItem(slot);
        const bool charged = item && item->GetItemInfo() && item->GetItemInfo()->sType == kChargedKind;
        m_EquipSlots[static_cast<size_t>(slot)]->SetShowEnergy(charged && main && HasStateActive(main, state->chID));
    }
}

void CEquipMgr::_evtSkillShow(CForm*)
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    CEquipMgr& mgr = g_stEquipMgr;
    if (!human || !mgr.m_pLabPoint || !mgr.m_pLabPoint1)
        return;
    // Room enough for any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // closing zero.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", human->GetChaAttr().Get(kAttrSkillPoint));
    mgr.m_pLabPoint->SetCaption(text);
    std::snprintf(text, sizeof(text), "%d", human->GetChaAttr().Get(kAttrLifeSkillPoint));
    mgr.m_pLabPoint1->SetCaption(text);
    mgr.RefreshSkillPoints();
}

void CEquipMgr::_evtItemBeforeClose(CForm*, bool&)
{
    // A running trade keeps the bag beside it, but the player may still
    // close it; the trade's end closes it anyway.
    (void)g_stTradeMgr.IsTradeShow();
}

CItemCommand* CEquipMgr::GetEquipItem(int slot) const
{
    if (slot < 0 || slot >= kEquipSlots)
        return nullptr;
    return ItemOf(m_EquipSlots[static_cast<size_t>(slot)]);
}

void CEquipMgr::UpdateEquip(const stNetChangeChaPart& look, CCharacter* cha)
{
    // The changes below are made to the stored copy, so GetLook returns the look with the bare
    // body parts already set to 0.
    m_Look = look;
    const CChaRecord* defaults = cha ? cha->GetDefaultChaInfo() : nullptr;
    if (defaults)
        for (int slot = 0; slot < kBodyPartSlots; ++slot)
            if (m_Look.SLink[slot].sID == defaults->sPart[slot])
                m_Look.SLink[slot].sID = 0;
    for (int slot = 0; slot < kEquipSlots; ++slot)
        UpdateEquipSlot(m_Look.SLink[slot], slot);
}

bool CEquipMgr::UpdateEquipSlot(const stItemInstance& item, int slot)
{
    if (slot < 0 || slot >= kEquipSlots || !m_EquipSlots[static_cast<size_t>(slot)])
        return false;
    COneCommand* control = m_EquipSlots[static_cast<size_t>(slot)];
    if (item.sID < 1 || item.sID == kEmptySlotID) {
        control->DelCommand();
        return true;
    }
    // The same item keeps its command object and only takes the new data; a new command is built
    // only for a different item or an empty slot.
    CItemCommand* held = ItemOf(control);
    if (held && held->GetItemInfo() && held->GetItemInfo()->lID == item.sID) {
        held->SetData(item);
        return true;
    }
    CItemRecord* record = GetItemRecordInfo(item.sID);
    // An unknown id is logged and leaves the slot holding what it held before.
    if (!record) {
        LG("UpdataEquip", "%s", FormatMessageText(Text(kTextNoEquipItem), item.sID).c_str());
        return false;
    }
    auto* command = new CItemCommand(record);
    command->SetData(item);
    control->AddCommand(command);
    return true;
}

void CEquipMgr::RefreshEquipData(const stNetChangeChaPart& look, CCharacter*)
{
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        const stItemInstance& item = look.SLink[slot];
        if (item.sID == 0)
            continue;
        CItemCommand* held = GetEquipItem(slot);
        // An empty slot counts as id 0. Since item.sID is not 0 here, equal ids prove that held is
        // not null, which the lines after the check rely on.
        const int heldId = held && held->GetItemInfo() ? held->GetItemInfo()->lID : 0;
        if (heldId != item.sID) {
            LG("error", "%s", FormatMessageText(Text(kTextEquipMismatch), heldId, item.sID).c_str());
            continue;
        }
        // Only validity and the first durability and energy values are copied; the rest of the
        // item's data stays as UpdateEquipSlot set it.
        stItemInstance& data = held->GetData();
        data.bValid = item.bValid;
        data.sEndure[0] = item.sEndure[0];
        data.sEnergy[0] = item.sEnergy[0];
    }
}

void CEquipMgr::SetIsLock(bool locked)
{
    if (m_pImgLock)
        m_pImgLock->SetIsShow(locked);
    if (m_pImgUnLock)
        m_pImgUnLock->SetIsShow(!locked);
}

// The picture itself is the stored state, there is no separate flag. Without a lock picture the
// bag counts as unlocked, whatever SetIsLock was given.
bool CEquipMgr::IsLock() const { return m_pImgLock && m_pImgLock->GetIsShow(); }

void CEquipMgr::_evtItemFormButton(CCompent* pSender, int, int, int, uint32_t)
{
    if (!pSender || pSender->GetName() != "btnLock")
        return;
    CEquipMgr& mgr = g_stEquipMgr;
    // A click never changes the pictures itself. Unlocking goes through the password window, whose
    // mode says what the digits are for; locking asks first, and only when the lock item is in the
    // bag.
    if (mgr.IsLock()) {
        g_stDoublePwdMgr.SetMode(CDoublePwdMgr::kModeUnlockBag);
        g_stDoublePwdMgr.ShowInputForm();
        return;
    }
    if (HasItem(mgr.m_pGoodsGrid, kLockItemID))
        CBoxMgr::ShowSelectBox(_evtLockAnswer, Text(kTextLockQuestion), true);
    else
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextNoLockItem), true);
}

void CEquipMgr::_evtLockAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    // Any other answer sends nothing, and the pictures wait for a call of SetIsLock.
    if (nMsgType == kAnswerYes)
        CS_KitbagLock();
}

void CEquipMgr::ShowRequestBox(const char* name, int value)
{
    char text[256];
    const std::string formatted = FormatMessageText(Text(kTextRequestQuestion), name ? name : "", value);
    // Text beyond 255 characters is cut off, so a long name cannot overrun the buffer.
    std::snprintf(text, sizeof(text), "%s", formatted.c_str());
    CBoxMgr::ShowSelectBox(_evtRequestAnswer, text, true);
}

void CEquipMgr::_evtRequestAnswer(CCompent*, int nMsgType, int, int, uint32_t)
{
    // Unlike the lock question, a refusal is sent too: any answer but yes goes out as false.
    CS_ConfirmAnswer(nMsgType == kAnswerYes);
}

bool CEquipMgr::IsEquipSlot(CCompent* control) const
{
    // True for any control on the form, the bag grid included, not just the equipment slots.
    // Without the test of m_pItemForm, a control that belongs to no form would match while the
    // form is unbound.
    return control && m_pItemForm && control->GetForm() == m_pItemForm;
}

void CEquipMgr::HideForms()
{
    if (m_pItemForm && m_pItemForm->GetIsShow())
        m_pItemForm->Close();
    if (m_pSkillForm && m_pSkillForm->GetIsShow())
        m_pSkillForm->Close();
}

// Searches in the order the skills were added and skips null entries. The result is the stored
// pointer, not a copy, so changes made through it are seen by later lookups.
CSkillRecord* CEquipMgr::FindLearnedSkill(int skillId) const
{
    for (CSkillRecord* skill : m_LearnedSkills)
        if (skill && skill->sID == skillId)
            return skill;
    return nullptr;
}

} // namespace GUI
