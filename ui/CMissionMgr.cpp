/*
 * Shows one NPC mission page and sends the player's answer to it. Init binds the form and its
 * controls; ShowMissionPage then picks the button that fits the page kind, stores the NPC id and
 * kind and opens the form. A click comes back through the static _OnButton, which either dismisses
 * the form or calls _Answer on g_stMissionMgr. That sends the stored id and kind with the reward
 * picked in the memo.
 */
#include "ui/CMissionMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"

#include <strings.h>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextNoForm = 740;
constexpr int kTextChooseReward = 741;
constexpr const char* kFormName = "frmNPCMission";

} // namespace

bool CMissionMgr::Init()
{
    // Nothing of an earlier GUI stays bound when this one lacks a control.
    End();
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm) {
        LG("gui", "%s\n", g_StringSet.GetString(kTextNoForm));
        return false;
    }
    m_pForm->evtEntrustMouseEvent = _OnButton;
    // A lookup runs only if the one before it succeeded, so name ends as the first missing control
    // and goes into the error text. Without btnYes, for example, btnComplete and btnClose are not
    // looked up and the error names btnYes.
    const char* name = "memMission";
    m_pMemo = dynamic_cast<CMemoEx*>(m_pForm->Find(name));
    if (m_pMemo) {
        name = "btnYes";
        m_pYes = dynamic_cast<CTextButton*>(m_pForm->Find(name));
    }
    if (m_pYes) {
        name = "btnComplete";
        m_pComplete = dynamic_cast<CTextButton*>(m_pForm->Find(name));
    }
    if (m_pComplete) {
        name = "btnClose";
        m_pClose = dynamic_cast<CTextButton*>(m_pForm->Find(name));
    }
    if (!m_pClose)
        return Error(g_StringSet.GetString(kTextNoControl), kFormName, name);
    return true;
}

void CMissionMgr::End()
{
    m_pForm = nullptr;
    m_pMemo = nullptr;
    m_pYes = nullptr;
    m_pComplete = nullptr;
    m_pClose = nullptr;
}

void CMissionMgr::CloseForm()
{
    if (m_pForm && m_pForm->GetIsShow())
        m_pForm->Dismiss();
}

void CMissionMgr::ShowMissionPage(uint32_t npcId, uint8_t kind, const stNetMisPage& page)
{
    // m_pClose is bound last, so when it is set the memo and the other two buttons are set too.
    if (!m_pForm || !m_pClose)
        return;
    m_pYes->SetIsShow(false);
    m_pComplete->SetIsShow(false);
    switch (kind) {
    case kOffer:
        m_pYes->SetIsShow(true);
        break;
    case kHandIn:
        m_pComplete->SetIsShow(true);
        m_pComplete->SetIsEnabled(true);
        m_pMemo->SetIsSelectReward(1);
        break;
    case kNotYet:
        m_pComplete->SetIsShow(true);
        m_pComplete->SetIsEnabled(false);
        break;
    default:
        break;
    }
    m_dwNpcID = npcId;
    m_byKind = kind;
    m_pMemo->Init();
    m_pMemo->SetMisPage(page);
    m_pForm->Show();
}

void CMissionMgr::_OnButton(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender || !pSender->GetForm() || strcasecmp(pSender->GetForm()->GetName().c_str(), kFormName) != 0)
        return;
    const std::string& name = pSender->GetName();
    if (name == "btnNo" || name == "btnClose")
        pSender->GetForm()->Dismiss();
    else if (name == "btnYes" || name == "btnComplete")
        g_stMissionMgr._Answer();
}

void CMissionMgr::_Answer()
{
    if (!m_pMemo)
        return;
    uint8_t reward = 0;
    // A page without a reward choice answers with 0. When a choice is due and none is made, the
    // form stays open and nothing is sent, so the player can choose and press again.
    if (m_pMemo->IsSelectReward()) {
        reward = m_pMemo->GetSelectReward();
        if (reward == CMemoEx::kNoReward) {
            CGameApp::MsgBox("%s", g_StringSet.GetString(kTextChooseReward));
            return;
        }
    }
    m_pForm->Dismiss();
    CS_NpcMission(m_dwNpcID, m_byKind, reward, 0);
}

} // namespace GUI
