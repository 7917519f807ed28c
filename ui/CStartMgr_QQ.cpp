/*
 * Looks up btnQQ within frmMainFun of one form template on each call, and gives null when either
 * is missing.
 */
#include "ui/CStartMgr.h"

#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

namespace GUI {

namespace {

constexpr int kWorldTemplete = 1;

} // namespace

CTextButton* CStartMgr::GetQQButton()
{
    CForm* form = CFormMgr::I().FindInTemplete("frmMainFun", kWorldTemplete);
    return form ? dynamic_cast<CTextButton*>(form->Find("btnQQ")) : nullptr;
}

} // namespace GUI
