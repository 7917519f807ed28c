/*
 * Keeps quick slots linked to commands they do not own, and tells the command through AddLinkCount
 * when a link comes or goes. _Hold is the common path for copying, SetCommand and accepted drops.
 * A drag ends in _OnDragEnd, which turns it into OnDrop calls on the target and on the slot
 * itself. Both constructors enter the slot in the shared list and the destructor removes it, so
 * DelCommand can reach all slots.
 */
#include "gui/controls/CFastCommand.h"

#include "engine/VLInput.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CommandSlotSteps.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>
#include <vector>

namespace GUI {
namespace {


// Never destroyed: the form manager, a static made before the first slot,
// deletes the slots at the program's exit after this list would be gone.
std::vector<CFastCommand*>& AllSlots()
{
    static auto* s_slots = new std::vector<CFastCommand*>;
    return *s_slots;
}

} // namespace

CFastCommand::CFastCommand(CForm& frmOwn) : CCommandCompent(frmOwn)
{
    AllSlots().push_back(this);
    slotsteps::MakeDragRecord(*this, _OnDragEnd);
}

CFastCommand::CFastCommand(const CFastCommand& rhs) : CCommandCompent(rhs), evtBeforeAccept(rhs.evtBeforeAccept)
{
    AllSlots().push_back(this);
    slotsteps::MakeDragRecord(*this, _OnDragEnd);
    // m_pCommand is still null from its initialiser, so this only adds the copy's own link.
    _Hold(rhs.m_pCommand);
}

CFastCommand::~CFastCommand()
{
    std::vector<CFastCommand*>& slots = AllSlots();
    // A slot left in the list would be a dangling pointer for DelCommand and FindFastCommand.
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
    if (m_pCommand)
        m_pCommand->AddLinkCount(false);
}

bool CFastCommand::CopyFrom(const CGuiData* pSrc)
{
    if (!CCommandCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CFastCommand*>(pSrc);
    evtBeforeAccept = src->evtBeforeAccept;
    _Hold(src->m_pCommand);
    return true;
}

void CFastCommand::_Hold(CCommandObj* pCommand)
{
    if (m_pCommand && m_pCommand != pCommand)
        m_pCommand->AddLinkCount(false);
    m_pCommand = pCommand;
    if (m_pCommand)
        m_pCommand->AddLinkCount(true);
}

void CFastCommand::SetCommand(CCommandObj* pCommand) { _Hold(pCommand); }

void CFastCommand::Render()
{
    if (m_pCommand)
        m_pCommand->Render(GetX(), GetY());
}

bool CFastCommand::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!slotsteps::IsMouseOver(*this, m_pCommand, x, y, dwKey))
        return false;
    if (!m_pCommand)
        return true;
    if (dwKey & Vexlor::VL_MOUSE_LUP) {
        m_pCommand->StartCommand();
    } else if (dwKey & Vexlor::VL_MOUSE_RDOWN) {
        m_pCommand->AddLinkCount(false);
        m_pCommand = nullptr;
    }
    return true;
}

void CFastCommand::DragRender() { slotsteps::RenderDragged(*this, m_pCommand); }

void CFastCommand::RenderHint(int x, int y) { slotsteps::RenderHint(*this, m_pCommand, x, y); }

CGuiData* CFastCommand::GetHintCompent(int x, int y)
{
    return slotsteps::GetHintCompent(*this, m_pCommand, true, x, y);
}

int CFastCommand::OnDrop(CCommandObj* pCommand, int, int)
{
    // Null passes this test, because dropping null is the request to empty the slot.
    if (pCommand && !pCommand->IsDragFast())
        return dropRefused;
    // Stays false without a callback, and the slot then keeps what it holds.
    bool accept = false;
    if (evtBeforeAccept)
        evtBeforeAccept(this, pCommand, accept);
    if (accept)
        _Hold(pCommand);
    return dropLinked;
}

void CFastCommand::_OnDragEnd(CGuiData* pSender, int x, int y, uint32_t)
{
    auto* self = dynamic_cast<CFastCommand*>(pSender);
    if (!self)
        return;
    CForm* form = CFormMgr::I().GetHitForm(x, y);
    if (!form) {
        self->OnDrop(nullptr, x, y);
        return;
    }
    CCompent* target = form->GetCommandCompent(x, y);
    if (!target)
        return;
    auto* other = dynamic_cast<CFastCommand*>(target);
    // Read before OnDrop, which may replace it. With X here and Y in the target slot, the target
    // is offered X first and this slot then Y; a target that is no quick slot yields null.
    CCommandObj* otherCommand = other ? other->m_pCommand : nullptr;
    if (target->OnDrop(self->m_pCommand, x, y) == dropLinked)
        self->OnDrop(otherCommand, x, y);
}

void CFastCommand::DelCommand(CCommandObj* pCommand)
{
    for (CFastCommand* slot : AllSlots())
        if (slot->m_pCommand == pCommand) {
            // Several slots may hold the same command, so the loop does not stop at the first.
            slot->m_pCommand = nullptr;
            slotsteps::EndOwnDrag(*slot);
        }
}

CFastCommand* CFastCommand::FindFastCommand(CCommandObj* pCommand)
{
    for (CFastCommand* slot : AllSlots())
        if (slot->m_pCommand == pCommand)
            return slot;
    return nullptr;
}

} // namespace GUI
