#pragma once
// The second password's windows.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CDoublePwdMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CDoublePwdMgr g_stDoublePwdMgr;
