// The system menu's part in leaving the world: the three questions that
// start a leave request, and the exit control's passes.
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CSystemMgr.h"

namespace GUI {
namespace {

// Hides the question; true when its btnYes was clicked.
bool IsYesAnswer(CCompent* sender)
{
    if (!sender || !sender->GetForm())
        return false;
    sender->GetForm()->Close();
    return sender->GetName() == "btnYes";
}

} // namespace

void CSystemMgr::_InitAskForms()
{
    CFormMgr& forms = CFormMgr::I();
    struct Ask {
        CForm** form;
        const char* name;
        FormEntrustMouseEvent event;
    };
    for (const Ask& ask : {Ask{&m_pAskChangeForm, "frmAskChange", _AskChangeEvent},
                           Ask{&m_pAskReloginForm, "frmAskRelogin", _AskReloginEvent},
                           Ask{&m_pAskExitForm, "frmAskExit", _AskExitEvent}}) {
        *ask.form = forms.Find(ask.name);
        if (*ask.form)
            (*ask.form)->evtEntrustMouseEvent = ask.event;
    }
}

void CSystemMgr::CloseForm() { g_stExitCtrl.CloseForm(); }

void CSystemMgr::FrameMove(uint32_t tick) { g_stExitCtrl.FrameMove(tick); }

void CSystemMgr::_AskChangeEvent(CCompent* pSender, int, int, int, uint32_t)
{
    if (IsYesAnswer(pSender))
        g_stExitCtrl.ChangeCha();
}

void CSystemMgr::_AskReloginEvent(CCompent* pSender, int, int, int, uint32_t)
{
    if (IsYesAnswer(pSender))
        g_stExitCtrl.Relogin();
}

void CSystemMgr::_AskExitEvent(CCompent* pSender, int, int, int, uint32_t)
{
    if (IsYesAnswer(pSender))
        g_stExitCtrl.Exit();
}

} // namespace GUI
