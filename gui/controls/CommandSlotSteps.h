#pragma once
// The steps the command slots share: one command icon in a control of its
// own size, dragged without moving the control (the goods grid ends its
// drags the same way).
#include "gui/core/CDrag.h"

#include <cstdint>

namespace GUI {

class CCommandObj;
class CCompent;
class CGuiData;

namespace slotsteps {

// A drag record whose end runs onEnd; the slot itself never moves.
void MakeDragRecord(CCompent& slot, GuiDragEvent onEnd);
// Whether the mouse is over a shown, enabled slot. Only a slot with a
// command feeds its drag record, and an event that starts a drag is the
// drag's (false).
bool IsMouseOver(CCompent& slot, const CCommandObj* pCommand, int x, int y, uint32_t dwKey);
// The icon follows the mouse by the drag's offset.
void RenderDragged(CCompent& slot, CCommandObj* pCommand);
// The command's tooltip, else the slot's own hint text.
void RenderHint(CCompent& slot, CCommandObj* pCommand, int x, int y);
// The slot when it is shown and under the point and has a command (which
// becomes the hint item when itemHint) or a hint text; else null.
CGuiData* GetHintCompent(CCompent& slot, CCommandObj* pCommand, bool itemHint, int x, int y);
// The drag of this slot, when one runs, ends.
void EndOwnDrag(CCompent& slot);

} // namespace slotsteps
} // namespace GUI
