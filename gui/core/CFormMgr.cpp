#include "gui/core/CFormMgr.h"

namespace GUI {
namespace {

int g_cursorRequest = CFormMgr::kNoCursorRequest;

} // namespace

CFormMgr& CFormMgr::I()
{
    static CFormMgr s_mgr;
    return s_mgr;
}

// FIXME: the forms are not built yet; there is nothing to place again.
void CFormMgr::SetScreen() {}

void CFormMgr::SetCursorRequest(int index) { g_cursorRequest = index; }

int CFormMgr::GetCursorRequest() { return g_cursorRequest; }

} // namespace GUI
