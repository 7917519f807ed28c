#pragma once
// The NPC talk window, which also shows the queued help texts.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CNpcTalkMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CNpcTalkMgr g_stNpcTalkMgr;
