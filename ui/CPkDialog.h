#pragma once
// The team PK window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CPkDialog : public CUIInterface {
};

} // namespace GUI

extern GUI::CPkDialog g_stPkDialog;
