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
class CScroll;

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

// What the mouse does to a control with a scroll bar of its own: nothing
// while the control is hidden, disabled or not under the mouse; otherwise
// a left press gives it the focus and the scroll bar sees the event first.
enum class ScrolledMouse { kOutside, kScrollBar, kContent };
ScrolledMouse RunScrolledMouse(CCompent& control, CScroll& scroll, int x, int y, uint32_t dwKey);

} // namespace slotsteps
} // namespace GUI
