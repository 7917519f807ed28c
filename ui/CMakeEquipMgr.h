#pragma once
// The equipment-making window: a scroll and up to four materials.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CMakeEquipMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CMakeEquipMgr g_stMakeEquipMgr;
