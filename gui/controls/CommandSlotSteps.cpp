#include "gui/controls/CommandSlotSteps.h"

#include "engine/VLInput.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CCompent.h"

namespace GUI::slotsteps {

void MakeDragRecord(CCompent& slot, GuiDragEvent onEnd)
{
    slot.SetIsDrag(true);
    if (CDrag* drag = slot.GetDrag()) {
        drag->SetIsMove(false);
        drag->evtMouseDragEnd = onEnd;
    }
}

bool IsMouseOver(CCompent& slot, const CCommandObj* pCommand, int x, int y, uint32_t dwKey)
{
    if (!slot.IsShowAndEnabled())
        return false;
    return pCommand ? slot.InRectDrag(x, y, dwKey) : slot.InRect(x, y);
}

void RenderDragged(CCompent& slot, CCommandObj* pCommand)
{
    if (pCommand)
        pCommand->Render(slot.GetX() + CDrag::GetDragX(), slot.GetY() + CDrag::GetDragY());
}

void RenderHint(CCompent& slot, CCommandObj* pCommand, int x, int y)
{
    if (pCommand)
        pCommand->RenderHint(x, y);
    else
        slot.RenderTipText(x, y);
}

CGuiData* GetHintCompent(CCompent& slot, CCommandObj* pCommand, bool itemHint, int x, int y)
{
    if (!slot.GetIsShow() || !slot.InRect(x, y))
        return nullptr;
    if (pCommand) {
        if (itemHint)
            CItemObj::SetHintItem(pCommand);
        return &slot;
    }
    return slot.GetHint().empty() ? nullptr : &slot;
}

void EndOwnDrag(CCompent& slot)
{
    if (CDrag::GetDragObj() == &slot && slot.GetDrag())
        slot.GetDrag()->EndDrag();
}

ScrolledMouse RunScrolledMouse(CCompent& control, CScroll& scroll, int x, int y, uint32_t dwKey)
{
    if (!control.IsShowAndEnabled() || !control.InRect(x, y))
        return ScrolledMouse::kOutside;
    if (dwKey & Vexlor::VL_MOUSE_LDOWN)
        control.TryActive();
    return scroll.MouseRun(x, y, dwKey) ? ScrolledMouse::kScrollBar : ScrolledMouse::kContent;
}

} // namespace GUI::slotsteps
