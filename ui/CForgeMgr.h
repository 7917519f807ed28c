#pragma once
// The NPC forge window: forging gems into items and milling sockets.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CForgeMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CForgeMgr g_stForgeMgr;
