#include "ui/GameUI.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "ui/CHeadSay.h"
#include "ui/CSystemMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/CUIInterface.h"
#include "ui/social/CCozeForm.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <algorithm>

namespace {

constexpr char kEsc = 27;

// The form Esc closes: the form manager's choice, except that the system
// menu goes last, after every other shown window that closes on Esc.
GUI::CForm* EscCloseForm(const GUI::CForm* system)
{
    GUI::CFormMgr& forms = GUI::CFormMgr::I();
    GUI::CForm* form = forms.GetEscCloseForm();
    if (!form || form != system || forms.GetModalCount() > 0)
        return form;
    const GUI::CFormMgr::FormList& shown = forms.GetShowForms();
    const auto other = std::find_if(shown.rbegin(), shown.rend(),
                                    [&](const GUI::CForm* f) { return f != system && f->GetIsEscClose(); });
    return other != shown.rend() ? *other : form;
}

// The main character's current state when it is a mode of choosing an item.
CChoiceCursorState* ChoiceState()
{
    CCharacter* main = CGameScene::GetMainCha();
    return main ? dynamic_cast<CChoiceCursorState*>(main->GetActor()->GetCurState()) : nullptr;
}

} // namespace

bool InitGameUI(GUI::CFormMgr* /*pMgr*/)
{
    if (!GUI::CHeadSay::Init()) {
        LG("gui", "CHeadSay::Init failed\n");
        return false;
    }
    return GUI::CUIInterface::InitAll();
}

bool ClearGameUI()
{
    if (!GUI::CHeadSay::Clear()) {
        LG("gui", "CHeadSay::Clear failed\n");
        return false;
    }
    GUI::CUIInterface::EndAll();
    return true;
}

bool OnUIEscKey(char& ch)
{
    if (ch != kEsc || (g_pGameApp && g_pGameApp->IsCtrlPress()))
        return false;
    if (!dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()))
        return false;
    // What pops up over the windows stands in front of them and goes first:
    // the pop-up menus, then the chat's grids and lists.
    if (GUI::CMenu::CloseAll() > 0 || GUI::CCozeForm::GetInstance()->HideShownPopups())
        return true;
    // Then a mode of choosing an item (repair, feed, offer), which holds the
    // cursor over every window; it closes the bag it opened.
    if (CChoiceCursorState* choice = ChoiceState()) {
        choice->Close();
        return true;
    }
    if (g_stTradeMgr.IsTradeShow())
        return false;
    GUI::CFormMgr& forms = GUI::CFormMgr::I();
    GUI::CForm* system = g_stSystemMgr.GetSystemForm();
    if (GUI::CForm* form = EscCloseForm(system)) {
        if (form->evtEscClose)
            form->evtEscClose(form);
        else
            form->Dismiss();
        return true;
    }
    if (forms.GetModalCount() > 0)
        return false;
    if (!system)
        return false;
    system->Show();
    return true;
}
