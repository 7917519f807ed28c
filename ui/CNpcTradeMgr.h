#pragma once
// The NPC shop window.
//
// FIXME: the shop window comes with its own issue; until then it has no
// grids, so no control is one of them.
#include "ui/CUIInterface.h"

namespace GUI {

class CCompent;

class CNpcTradeMgr : public CUIInterface {
public:
    // True for the shop's three goods grids.
    bool IsTradeGrid(const CCompent* /*control*/) const { return false; }
};

} // namespace GUI

extern GUI::CNpcTradeMgr g_stNpcTradeMgr;
