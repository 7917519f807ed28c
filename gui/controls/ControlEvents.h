#pragma once
// The callback types the controls share beyond those of every control.
#include <cstdint>

namespace GUI {

class CCommandObj;
class CCompent;
class CGuiData;

// A click or press on a control: the control, the mouse point (or the
// control's corner for a click the keyboard made) and the mouse key bits.
using GuiMouseEvent = void (*)(CGuiData* pSender, int x, int y, uint32_t dwKey);

// A command slot asks its owner: the slot, the command (null when a quick
// slot's own command is dragged away) and the answer to set.
using GuiSlotCommandEvent = void (*)(CCompent* pSender, CCommandObj* pCommand, bool& accept);

} // namespace GUI
