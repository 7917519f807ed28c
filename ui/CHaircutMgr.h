#pragma once
// The barber window: hair styles, colours and their price.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation, and opening the window is
// only counted.
#include "ui/CUIInterface.h"

namespace GUI {

class CHaircutMgr : public CUIInterface {
public:
    // The server opens the barber window.
    void ShowHaircut() { ++m_nShown; }
    int GetShowCount() const { return m_nShown; }

private:
    int m_nShown = 0;
};

} // namespace GUI

extern GUI::CHaircutMgr g_stHaircutMgr;
