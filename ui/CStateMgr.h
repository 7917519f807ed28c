#pragma once
// The character attribute window and its attribute points.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CStateMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CStateMgr g_stStateMgr;
