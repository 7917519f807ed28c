#pragma once
// The own guild's management window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CUIGuildMgr g_stUIGuildMgr;
