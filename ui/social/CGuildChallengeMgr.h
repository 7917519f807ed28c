#pragma once
// The guild challenge board.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CGuildChallengeMgr : public CUIInterface {
};

} // namespace GUI

extern GUI::CGuildChallengeMgr g_stGuildChallengeMgr;
