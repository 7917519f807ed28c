#pragma once
// The barber window: hair styles, colours and their price.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CHaircutMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CHaircutMgr g_stHaircutMgr;
