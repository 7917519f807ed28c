/*
 * Keeps one command object for a GUI slot and settles who owns it at each moment. AddCommand,
 * DelCommand and CopyFrom all go through one replace step, which ends a running drag before the
 * old command is freed. Hints, hit tests and the dragged picture are left to shared slot helpers
 * that work on the held pointer. When a drag ends, _OnDragEnd offers the command to the control
 * under the pointer; if no form is there, evtThrowItem decides whether the command is deleted.
 */
#include "gui/controls/COneCommand.h"

#include "engine/VLInput.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CommandSlotSteps.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {
namespace {

constexpr uint32_t kDoubleClick = 0x100;

} // namespace

COneCommand::COneCommand(CForm& frmOwn) : CCommandCompent(frmOwn) { slotsteps::MakeDragRecord(*this, _OnDragEnd); }

COneCommand::COneCommand(const COneCommand& rhs) : CCommandCompent(rhs)
{
    slotsteps::MakeDragRecord(*this, _OnDragEnd);
    _CopySettings(rhs);
    if (rhs.m_pCommand)
        AddCommand(rhs.m_pCommand->Clone());
}

COneCommand::~COneCommand() { delete m_pCommand; }

bool COneCommand::CopyFrom(const CGuiData* pSrc)
{
    if (!CCommandCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const COneCommand*>(pSrc);
    _CopySettings(*src);
    // Equal pointers mean a copy from itself or two empty slots, and then nothing is replaced.
    // Otherwise the slot takes a clone, so the two slots never own the same command.
    if (src->m_pCommand != m_pCommand)
        _Replace(src->m_pCommand ? src->m_pCommand->Clone() : nullptr);
    return true;
}

void COneCommand::_CopySettings(const COneCommand& src)
{
    evtBeforeAccept = src.evtBeforeAccept;
    evtThrowItem = src.evtThrowItem;
    evtUseCommand = src.evtUseCommand;
    m_bSaleStyle = src.m_bSaleStyle;
    m_bShowEnergy = src.m_bShowEnergy;
}

void COneCommand::AddCommand(CCommandObj* pCommand)
{
    // Adding the command already held must do nothing: _Replace would delete it and then store the
    // dead pointer.
    if (pCommand != m_pCommand)
        _Replace(pCommand);
}

void COneCommand::DelCommand() { _Replace(nullptr); }

void COneCommand::_Replace(CCommandObj* pCommand)
{
    if (m_pCommand) {
        // The drag would otherwise drop a freed command.
        slotsteps::EndOwnDrag(*this);
        delete m_pCommand;
    }
    m_pCommand = pCommand;
    if (m_pCommand) {
        m_pCommand->SetParent(this);
        m_pCommand->SetIndex(-1);
    }
}

void COneCommand::Render()
{
    if (!m_pCommand)
        return;
    // Sale style replaces the normal drawing, so the charge bar and the overlay are not drawn with
    // it.
    if (m_bSaleStyle) {
        m_pCommand->SaleRender(GetX(), GetY(), GetWidth(), GetHeight());
        return;
    }
    m_pCommand->Render(GetX(), GetY());
    // The charge bar needs an overlay as well as the flag; with m_bShowEnergy set but no overlay
    // only the icon is drawn.
    if (m_pOverlay && m_bShowEnergy) {
        m_pCommand->RenderEnergy(GetX(), GetY());
        m_pOverlay->Render(GetX(), GetY());
    }
}

bool COneCommand::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!slotsteps::IsMouseOver(*this, m_pCommand, x, y, dwKey))
        return false;
    // An empty slot under the mouse still reports the event as handled.
    if (!m_pCommand)
        return true;
    // A press taken by MouseDown ends the event here, so a double-click bit in the same dwKey does
    // not also start the command.
    if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && m_pCommand->MouseDown())
        return true;
    if (dwKey & kDoubleClick)
        m_pCommand->StartCommand();
    return true;
}

void COneCommand::DragRender() { slotsteps::RenderDragged(*this, m_pCommand); }

void COneCommand::RenderHint(int x, int y) { slotsteps::RenderHint(*this, m_pCommand, x, y); }

CGuiData* COneCommand::GetHintCompent(int x, int y)
{
    return slotsteps::GetHintCompent(*this, m_pCommand, !m_bSaleStyle, x, y);
}

int COneCommand::OnDrop(CCommandObj* pCommand, int, int)
{
    // Nothing to take: a slot never holds a null command.
    if (!pCommand)
        return dropRefused;
    // Starts as a refusal, so a slot without evtBeforeAccept takes no drops.
    bool accept = false;
    if (evtBeforeAccept)
        evtBeforeAccept(this, pCommand, accept);
    if (!accept)
        return dropRefused;
    AddCommand(pCommand);
    return dropTaken;
}

void COneCommand::_OnDragEnd(CGuiData* pSender, int x, int y, uint32_t)
{
    auto* self = dynamic_cast<COneCommand*>(pSender);
    if (!self || !self->m_pCommand)
        return;
    if (CForm* form = CFormMgr::I().GetHitForm(x, y)) {
        CCompent* target = form->GetCommandCompent(x, y);
        // Dropped back on itself the slot keeps what it owns.
        if (!target || target == self)
            return;
        // After dropTaken the target owns the command, so the pointer is only cleared; DelCommand
        // here would free an object the target now holds. On a refusal the slot keeps its command,
        // and evtThrowItem is not asked because a form was hit.
        if (target->OnDrop(self->m_pCommand, x, y) == dropTaken)
            self->m_pCommand = nullptr;
        return;
    }
    bool accept = false;
    if (self->evtThrowItem)
        self->evtThrowItem(self, self->m_pCommand, accept);
    if (accept)
        self->DelCommand();
}

} // namespace GUI
