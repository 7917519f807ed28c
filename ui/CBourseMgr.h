#pragma once
// The sea trade exchange window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CBourseMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CBourseMgr g_stBourseMgr;
