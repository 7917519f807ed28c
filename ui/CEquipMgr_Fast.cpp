// The fast bar: 36 slots that link bag items and listed skills without
// owning them, shown twelve at a time on two pages. The server keeps the
// table of what every slot holds; each change goes back as action 25.
#include "ui/CEquipMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/controls/CSkillList.h"
#include "gui/core/CForm.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "platform/WinMsg.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"

#include <string>

namespace GUI {

namespace {

constexpr int kTextRefused = 553;
constexpr const char* kChannel = "shortcut";
// The skill's use type that never goes on the fast bar.
constexpr int kUseNever = 2;
constexpr int kFirstFastKey = platform::VK_F1;
// F1..F9: positions 9..11 of a page are used by clicking only.
constexpr int kFastKeys = 9;

// Converts without checking, so the caller must pass a slot that is not negative: -1 would turn
// into a huge index.
size_t At(int slot) { return static_cast<size_t>(slot); }

} // namespace

// Group 0 is the form's own slots; groups 1 and 2 are copies of them in
// the same places, shown instead when their page is.
bool CEquipMgr::_BindFastSlots()
{
    // Places whose control is not found on the form stay null, so all code that walks m_FastSlots
    // has to skip null entries.
    m_FastSlots.fill(nullptr);
    for (int j = 0; j < kFastControls; ++j) {
        const std::string name = "fscMainF" + std::to_string(j);
        auto* slot = dynamic_cast<CFastCommand*>(m_pFastForm->Find(name.c_str()));
        if (!slot)
            continue;
        // The tag is the control's index in m_FastSlots and also the slot number sent to the
        // server. The drop handler is set before the copies are made, because the loop below gives
        // them only a new tag.
        slot->nTag = j;
        slot->evtBeforeAccept = _evtFastDrop;
        m_FastSlots[At(j)] = slot;
        for (int g = 1; g < kFastGroups; ++g) {
            auto* copy = new CFastCommand(*slot);
            copy->AddToFormOnce();
            // With twelve controls to a group, the copy of control 5 in group 2 gets tag 2 * 12 +
            // 5 = 29 and stands at index 29.
            copy->nTag = g * kFastControls + j;
            m_FastSlots[At(copy->nTag)] = copy;
        }
    }
    // Runs last because it hides the slots of all groups before showing the first twelve; without
    // it the copies would not be hidden here.
    SetFastPage(0);
    return true;
}

// Wraps by one page at either end, so callers can pass the current page plus or minus one
// unchecked: with two pages, 2 becomes 0 and -1 becomes 1.
void CEquipMgr::SetFastPage(int page)
{
    if (page >= kFastPages)
        page = 0;
    else if (page < 0)
        page = kFastPages - 1;
    for (CFastCommand* slot : m_FastSlots)
        if (slot)
            slot->SetIsShow(false);
    for (int j = 0; j < kFastControls; ++j)
        if (CFastCommand* slot = m_FastSlots[At(page * kFastControls + j)])
            slot->SetIsShow(true);
    m_nFastPage = page;
}

void CEquipMgr::_evtFastPage(CGuiData* pSender, int, int, uint32_t)
{
    CEquipMgr& mgr = g_stEquipMgr;
    if (pSender->GetName() == "btnFastUp")
        mgr.SetFastPage(mgr.m_nFastPage - 1);
    else if (pSender->GetName() == "btnFastDown")
        mgr.SetFastPage(mgr.m_nFastPage + 1);
}

// Returns true when the key was used up here. Page keys are tested first, since the Ctrl test
// further down turns away every other Ctrl combination.
bool CEquipMgr::OnFastKey(int key)
{
    const bool ctrl = g_pGameApp && g_pGameApp->IsCtrlPress();
    if (key == platform::VK_OEM_4 && ctrl) {
        SetFastPage(m_nFastPage - 1);
        return true;
    }
    // F12 turns the page with or without Ctrl; the bracket key needs Ctrl.
    if (key == platform::VK_F12 || (key == platform::VK_OEM_6 && ctrl)) {
        SetFastPage(m_nFastPage + 1);
        return true;
    }
    // With Ctrl held, F1 to F9 are the developer's keys and nothing else.
    if (ctrl || key < kFirstFastKey || key >= kFirstFastKey + kFastKeys)
        return false;
    // The key's distance from F1 is the position within the shown page: on page 1, F3 gives 1 * 12
    // + 2 = slot 14.
    CFastCommand* slot = GetFastSlot(m_nFastPage * kFastControls + key - kFirstFastKey);
    // A missing control or an empty slot reports the key as unused, leaving it to the caller.
    if (!slot || !slot->GetCommand())
        return false;
    slot->GetCommand()->StartCommand();
    return true;
}

// Gives null both for a number out of range and for a slot whose control was not found, so callers
// have one case to test.
CFastCommand* CEquipMgr::GetFastSlot(int slot) const
{
    return slot >= 0 && slot < kFastSlots ? m_FastSlots[At(slot)] : nullptr;
}

// Translates a command into the pair the server stores, judged by the list or grid that owns it: a
// bag item becomes its cell index, a skill its ID. False means the command is refused; a null
// command or an unrecognised owner gives true with the empty pair.
bool CEquipMgr::GetShortcutKey(CCommandObj* command, int& type, int& gridId) const
{
    type = kShortcutEmpty;
    gridId = 0;
    if (!command)
        return true;
    CCompent* owner = command->GetParent();
    auto* skill = dynamic_cast<CSkillCommand*>(command);
    if (owner && owner == m_pGoodsGrid) {
        type = kShortcutItem;
        gridId = command->GetIndex();
    } else if (owner && owner == m_SkillLists[0]) {
        // The use type is checked only for skills of the first list; those of the second list pass
        // without this test.
        if (skill && skill->GetSkillRecord() && skill->GetSkillRecord()->chCol9 == kUseNever)
            return false;
        type = kShortcutSkill;
        gridId = skill ? skill->GetSkillID() : 0;
    } else if (owner && owner == m_SkillLists[1] && skill) {
        type = kShortcutSkillW;
        gridId = skill->GetSkillID();
    }
    return true;
}

// A drop from the bag or a skill list (or an empty drop, which clears the
// slot) is linked and reported; one from the storage, a cargo room or any
// other goods grid is not.
void CEquipMgr::_evtFastDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept)
{
    CEquipMgr& mgr = g_stEquipMgr;
    auto* slot = dynamic_cast<CFastCommand*>(pSender);
    CCompent* source = pCommand ? pCommand->GetParent() : nullptr;
    // Returning here leaves accept as the caller set it, unlike the refusal below, which sets it
    // to false.
    if (!slot || (source && source != mgr.m_pGoodsGrid && dynamic_cast<CGoodsGrid*>(source)))
        return;
    int type = kShortcutEmpty;
    int gridId = 0;
    // pCommand cannot be null inside this branch, because a null command is reported as an empty
    // slot with true; that is why its name can be read for the message.
    if (!mgr.GetShortcutKey(pCommand, type, gridId)) {
        accept = false;
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", FormatMessageText(Text(kTextRefused), pCommand->GetName()).c_str());
        return;
    }
    accept = true;
    mgr._SendShortcut(slot->nTag, type, gridId);
}

void CEquipMgr::_SendShortcut(int slot, int type, int gridId)
{
    // The slot number indexes both m_Shortcut arrays below, so the range check guards the local
    // table as well as the request.
    if (slot < 0 || slot >= kFastSlots)
        return;
    stNetShortcut param{static_cast<uint8_t>(slot), static_cast<uint8_t>(type), static_cast<int16_t>(gridId)};
    CS_BeginAction(g_stBoatMgr.GetHuman(), kActionShortcut, &param, nullptr);
    // The table is updated at once, without waiting for an answer, so the next SyncShortcut does
    // not find the same change again.
    m_Shortcut.chType[slot] = static_cast<int8_t>(type);
    m_Shortcut.byGridID[slot] = static_cast<int16_t>(gridId);
}

// Takes over the server's table and rebuilds the links without sending anything. The bag and skill
// lists should be filled first: an entry whose item or skill is not found leaves its slot empty,
// and the next SyncShortcut would report that slot as cleared.
void CEquipMgr::UpdateShortcut(const stNetShortCut& shortcut)
{
    m_Shortcut = shortcut;
    // All links are dropped first, since _LinkShortcut sets a command only when it finds one and
    // would otherwise leave the old link in place.
    for (CFastCommand* slot : m_FastSlots)
        if (slot)
            slot->SetCommand(nullptr);
    for (int slot = 0; slot < kFastSlots; ++slot)
        _LinkShortcut(slot);
}

void CEquipMgr::_LinkShortcut(int slot)
{
    CFastCommand* control = m_FastSlots[At(slot)];
    if (!control)
        return;
    const int gridId = m_Shortcut.byGridID[slot];
    CCommandObj* command = nullptr;
    switch (m_Shortcut.chType[slot]) {
    case kShortcutItem:
        command = m_pGoodsGrid ? m_pGoodsGrid->GetItem(gridId) : nullptr;
        break;
    case kShortcutSkill:
        command = m_SkillLists[0] ? m_SkillLists[0]->FindCommand(gridId) : nullptr;
        break;
    case kShortcutSkillW:
        command = m_SkillLists[1] ? m_SkillLists[1]->FindCommand(gridId) : nullptr;
        break;
    default: break;
    }
    if (command)
        control->SetCommand(command);
}

// Compares what the slots link now with the table last agreed, and sends only the differences. If
// a slot is recorded as item 3 and its command now reports cell 7, one request goes out with 7.
// Returns the number of requests.
int CEquipMgr::SyncShortcut()
{
    stNetShortCut fresh{};
    int requests = 0;
    for (int slot = 0; slot < kFastSlots; ++slot) {
        int type = kShortcutEmpty;
        int gridId = 0;
        CFastCommand* control = m_FastSlots[At(slot)];
        // A missing control and a command that may not be linked both count as empty; the pair is
        // reset because GetShortcutKey may have failed midway.
        if (!control || !GetShortcutKey(control->GetCommand(), type, gridId))
            type = kShortcutEmpty, gridId = 0;
        fresh.chType[slot] = static_cast<int8_t>(type);
        fresh.byGridID[slot] = static_cast<int16_t>(gridId);
        if (fresh.chType[slot] == m_Shortcut.chType[slot] && fresh.byGridID[slot] == m_Shortcut.byGridID[slot])
            continue;
        _SendShortcut(slot, type, gridId);
        LG(kChannel, "Index:%d, Type:%d, GridID:%d\n", slot, type, gridId);
        ++requests;
    }
    m_Shortcut = fresh;
    LG(kChannel, "Total:%d\n\n", requests);
    return requests;
}

// Clears the slot's entry on the server and in m_Shortcut; the control's own link is not changed
// here.
void CEquipMgr::DelShortcut(CCommandObj* command)
{
    if (!command || !command->IsFastLinked())
        return;
    CFastCommand* slot = CFastCommand::FindFastCommand(command);
    if (slot)
        _SendShortcut(slot->nTag, kShortcutEmpty, 0);
}

} // namespace GUI
