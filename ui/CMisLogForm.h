#pragma once
// The player's mission log: the tree of logged missions and one mission's page.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CMisLogForm : public CUIInterface {
};

} // namespace GUI

extern GUI::CMisLogForm g_stMisLogForm;
