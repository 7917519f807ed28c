#pragma once
// The sea trade exchange window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CCommandObj;
class CForm;

class CBourseMgr : public CUIInterface {
public:
    // frmSeaTrade; null until the window is bound.
    CForm* GetForm() const { return m_pForm; }
    // Sells the cargo cell's item to the exchange. Until the exchange is
    // built the last item offered is only kept.
    void _Sell(CCommandObj* command) { m_pLastSold = command; }
    CCommandObj* GetLastSold() const { return m_pLastSold; }

private:
    CForm* m_pForm = nullptr;
    CCommandObj* m_pLastSold = nullptr;
};

} // namespace GUI

extern GUI::CBourseMgr g_stBourseMgr;
