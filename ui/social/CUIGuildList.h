#pragma once
// The list of guilds and the founding of a guild.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildList : public CUIInterface {
};

} // namespace GUI

extern GUI::CUIGuildList g_stUIGuildList;
