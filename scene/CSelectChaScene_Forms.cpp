// The selection scene's forms: the button row, the two notices, the
// requests the buttons make and what the scene shows when loading ends.
// Each handler does nothing while another scene is current.
#include "scene/CSelectChaScene.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "app/ServerErrorInfo.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "scene/CCreateChaScene.h"
#include "ui/CDoublePwdMgr.h"
#include "world/CCharacter.h"

#include <memory>
#include <strings.h>

using namespace GUI;

namespace {

// Milliseconds, the length of one flash cycle of the create button.
constexpr int kFlashCycleMs = 1000;
constexpr int kBottomGap = 20;
constexpr int kDisconnectReason = 65534;
constexpr int kLoginKind = 0;
// The log line in SendBeginPlay prints the parts one by one with five format fields, so a change
// here needs that line changed too.
constexpr int kModelParts = 5;

// The creation scene's descriptor.
constexpr int kCreateKind = 3;
constexpr int kCreateTemplate = 5;
constexpr int kCreateCapacity = 20;

// The cast gives null both for a name the form does not have and for a control of another type, so
// one null test in InitForms covers both. The form itself must not be null.
CTextButton* FindButton(CForm* form, const char* name) { return dynamic_cast<CTextButton*>(form->Find(name)); }

void ShowModalForm(CForm* form)
{
    if (form)
        form->ShowModal();
}

// A null button is passed over, so RefreshButtons needs no tests of its own.
void EnableButton(CTextButton* button, bool on)
{
    if (button)
        button->SetIsEnabled(on);
}

} // namespace

// Stops at the first form or button it cannot find and returns false; what was found, shown or
// bound before that stays as it is. The buttons must be looked up before RefreshButtons runs at
// the end, because that call sets their first enabled state.
bool CSelectChaScene::InitForms()
{
    m_pSelectForm = CFormMgr::I().FindInTemplete("frmSelect", GetSceneDesc().nUITemplete);
    if (!m_pSelectForm) {
        LG("gui", "the selection scene's form frmSelect is missing\n");
        return false;
    }
    m_pBtnDel = FindButton(m_pSelectForm, "btnDel");
    m_pBtnYes = FindButton(m_pSelectForm, "btnYes");
    m_pBtnCreate = FindButton(m_pSelectForm, "btnCreate");
    m_pBtnNo = FindButton(m_pSelectForm, "btnNo");
    m_pBtnAlter = FindButton(m_pSelectForm, "btnAlter");
    if (!m_pBtnDel || !m_pBtnYes || !m_pBtnCreate || !m_pBtnNo || !m_pBtnAlter) {
        LG("gui", "a button of frmSelect is missing\n");
        return false;
    }
    m_pBtnCreate->SetFlashCycle(kFlashCycleMs);
    const CGuiRender& screen = CGuiRender::I();
    // Centred across the screen and kept above its lower edge by the gap: on a 1024 by 768 screen
    // a form of 600 by 60 lands at x 212 and y 688.
    m_pSelectForm->SetPos((screen.GetScreenWidth() - m_pSelectForm->GetWidth()) / 2,
                          screen.GetScreenHeight() - m_pSelectForm->GetHeight() - kBottomGap);
    m_pSelectForm->Refresh();
    m_pSelectForm->Show();
    m_pSelectForm->evtEntrustMouseEvent = OnSelectForm;
    m_pWelcomeNotice = CFormMgr::I().Find("frmWelcomeNotice");
    m_pCreateOKNotice = CFormMgr::I().Find("frmCreateOKNotice");
    if (!m_pWelcomeNotice || !m_pCreateOKNotice) {
        LG("gui", "a notice of the selection scene is missing\n");
        return false;
    }
    m_pWelcomeNotice->evtEntrustMouseEvent = OnNoticeForm;
    m_pCreateOKNotice->evtEntrustMouseEvent = OnNoticeForm;
    RefreshButtons();
    return true;
}

// Derives the enabled state of the buttons from the slots and the selection, so it has to run
// again after either changes. Creating needs a slot without a character, while deleting and
// playing need only a selected index from 0 to 2. With two characters, slot 1 selected and
// m_bDoublePwd set, create, delete, play and alter are all on.
void CSelectChaScene::RefreshButtons()
{
    bool anyFree = false;
    for (const stSelectChaSlot& slot : m_Slots)
        anyFree = anyFree || !slot.pCha;
    EnableButton(m_pBtnCreate, anyFree);
    EnableButton(m_pBtnDel, _IsSlotSelected());
    EnableButton(m_pBtnYes, _IsSlotSelected());
    if (g_Config.m_bDoublePwd) {
        EnableButton(m_pBtnAlter, true);
    } else {
        // Overrides the result set above: without a second password no character can be created,
        // even when a slot is free. This must stay after the anyFree call.
        EnableButton(m_pBtnCreate, false);
        EnableButton(m_pBtnAlter, false);
    }
}

// Does nothing unless the selected slot holds a character. The request carries the name alone; the
// part numbers are gathered only for the log.
void CSelectChaScene::SendBeginPlay()
{
    if (!_IsSlotSelected())
        return;
    CCharacter* cha = m_Slots[static_cast<size_t>(m_nSelectSlot)].pCha;
    if (!cha)
        return;
    CS_BeginPlay(cha->GetName());
    int parts[kModelParts] = {};
    for (int i = 0; i < kModelParts; ++i)
        parts[i] = cha->GetPartID(i);
    LG("select", "Client Send:%s,%d,%d,%d,%d,%d\n", cha->GetName(), parts[0], parts[1], parts[2], parts[3],
       parts[4]);
}

// The character is taken from the slot selected at the time of this call, not at the time the
// delete button was clicked. A null digest goes out as an empty string.
void CSelectChaScene::SendDelCha(const char* digest)
{
    if (!_IsSlotSelected())
        return;
    if (CCharacter* cha = m_Slots[static_cast<size_t>(m_nSelectSlot)].pCha)
        CS_DelCha(cha->GetName(), digest ? digest : "");
}

void CSelectChaScene::ShowWelcome() { ShowModalForm(m_pWelcomeNotice); }

// The text goes through a "%s" format, so a percent sign in it is printed and not read as a field.
// Hiding the connecting display at the end undoes what the btnYes click in OnSelectForm showed, so
// the player can act again after a refusal.
void CSelectChaScene::ShowError(int code, const char* handlerName)
{
    const char* info = GetServerErrorInfo(code);
    CGameApp::MsgBox("%s", info);
    LG("error", "%s Error, Code:%d, Info: %s\n", handlerName ? handlerName : "", code, info);
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
}

// Chooses at most one form to show. Without a second password its creation form comes first, and
// the early return leaves m_bNewCha set for a later call. Otherwise an empty list brings the
// welcome notice, and a new character brings the other notice only if it is the sole one: after a
// second character the flag is cleared and nothing opens.
void CSelectChaScene::LoadingCall()
{
    CGameScene::LoadingCall();
    if (!g_Config.m_bDoublePwd) {
        g_stDoublePwdMgr.ShowCreateForm();
        return;
    }
    if (GetChaCount() == 0 && m_pWelcomeNotice) {
        ShowModalForm(m_pWelcomeNotice);
    } else if (m_bNewCha) {
        m_bNewCha = 0;
        if (GetChaCount() == 1)
            ShowModalForm(m_pCreateOKNotice);
    }
}

// Being static, it fetches the scene anew on each event. The form name is compared without regard
// to case, but the control names must match exactly; an unknown one is ignored.
void CSelectChaScene::OnSelectForm(CCompent* sender, int, int, int, uint32_t)
{
    CSelectChaScene* scene = GetCurrScene();
    if (!scene || !sender || !sender->GetForm() || strcasecmp(sender->GetForm()->GetName().c_str(), "frmSelect") != 0)
        return;
    const std::string& name = sender->GetName();
    if (name == "btnCreate") {
        scene->_OnCreate();
    } else if (name == "btnYes") {
        scene->SendBeginPlay();
        if (g_pGameApp)
            g_pGameApp->ShowConnecting(true);
    } else if (name == "btnDel") {
        // Nothing is sent to the server here. The deletion needs the digest that SendDelCha takes,
        // so the click only sets the delete mode and opens the password input.
        if (g_Config.m_bDoublePwd) {
            g_stDoublePwdMgr.SetMode(CDoublePwdMgr::kModeDelCha);
            g_stDoublePwdMgr.ShowInputForm();
        }
    } else if (name == "btnNo") {
        scene->_OnBack();
    } else if (name == "btnAlter") {
        g_stDoublePwdMgr.ShowAlterForm();
    }
}

void CSelectChaScene::_OnCreate()
{
    if (!g_pGameApp)
        return;
    SceneDesc desc;
    desc.nType = kCreateKind;
    desc.nUITemplete = kCreateTemplate;
    desc.nMaxCha = desc.nMaxObj = desc.nMaxItem = desc.nMaxEff = kCreateCapacity;
    // The pointer owns the new scene until the cast has proved its type; a scene of another type
    // is deleted on return and this one stays current. After the release this function no longer
    // deletes it.
    std::unique_ptr<CGameScene> made(g_pGameApp->CreateScene(&desc));
    auto* create = dynamic_cast<CCreateChaScene*>(made.get());
    if (!create) {
        LG("scene init", "the creation scene could not be made; the selection scene stays\n");
        return;
    }
    (void)made.release();
    // This scene stays alive, held by the creation scene as its way back.
    if (g_pGameApp->GotoScene(create, false, true))
        create->SetReturnScene(this);
}

// With DirectLoginInfo given there is no return to the login scene: the application is told to
// stop running instead.
void CSelectChaScene::_OnBack()
{
    if (DirectLoginInfo.given) {
        if (g_pGameApp)
            g_pGameApp->SetIsRun(false);
        return;
    }
    // The logout request has to go before the disconnect, as it needs the open connection.
    CS_Logout();
    CS_Disconnect(kDisconnectReason);
    // The login scene's script replaces this scene: nothing of it is used
    // afterwards.
    CGameApp::LoadSceneScript(kLoginKind);
}

// Serves both notices: the form to close is found through the sender. The btnYes tested here is
// the notice's own button, not the one of frmSelect that begins play.
void CSelectChaScene::OnNoticeForm(CCompent* sender, int, int, int, uint32_t)
{
    if (!GetCurrScene() || !sender || sender->GetName() != "btnYes")
        return;
    if (CForm* form = sender->GetForm())
        form->Dismiss();
}
