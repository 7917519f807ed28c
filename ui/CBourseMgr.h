#pragma once
// The sea trade exchange window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CForm;

class CBourseMgr : public CUIInterface {
public:
    // frmSeaTrade; null until the window is bound.
    CForm* GetForm() const { return m_pForm; }

private:
    CForm* m_pForm = nullptr;
};

} // namespace GUI

extern GUI::CBourseMgr g_stBourseMgr;
