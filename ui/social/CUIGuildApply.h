#pragma once
// The application to join a guild.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildApply : public CUIInterface {
};

} // namespace GUI

extern GUI::CUIGuildApply g_stUIGuildApply;
