#pragma once
// The NPC's mission page: an offer or a hand-in and the player's answer.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CMissionMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CMissionMgr g_stMissionMgr;
