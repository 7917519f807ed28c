// The HUD's click handlers: the bottom bar, the start menu, the ship panel's
// button and the help windows.
#include "ui/CStartMgr.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "ui/CBoxMgr.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <string>

namespace GUI {

namespace {

constexpr int kTextCloseVHelp = 771;
// Tags up to this one are the bar's own buttons; above it, skill ids.
constexpr int kLastPlainTag = 10;

// The start menu's buttons that only show or hide one window.
constexpr struct {
    const char* button;
    const char* form;
} kToggles[] = {
    {"btnState", "frmState"}, {"btnItem", "frmItem"},     {"btnSkill", "frmSkill"}, {"btnMission", "frmMission"},
    {"btnGuild", "frmManage"}, {"btnSystem", "frmSystem"}, {"btnQQ", "frmQQ"},
};

} // namespace

void CStartMgr::_ToggleForm(const char* name)
{
    if (CForm* form = CFormMgr::I().Find(name))
        form->SetIsShow(!form->GetIsShow());
}

void CStartMgr::_Main800Event(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender)
        return;
    if (pSender->GetName() == "btnStart")
        _ToggleForm("frmMainFun");
    else if (pSender->nTag > kLastPlainTag && CGameScene::GetMainCha())
        CCharacter::ChangeReadySkill(pSender->nTag);
}

void CStartMgr::_MainFunEvent(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender)
        return;
    const std::string& name = pSender->GetName();
    for (const auto& toggle : kToggles)
        if (name == toggle.button) {
            _ToggleForm(toggle.form);
            return;
        }
    // The start menu's ship button is the ship panel's: it opens the ship
    // form, or closes the building form when that is open.
    if (name == "btnShip") {
        _ShipButtonEvent(pSender, 0, 0, 0);
    } else if (name == "btnHelp") {
        if (CForm* help = CFormMgr::I().Find("frmStartHelp")) {
            help->evtEntrustMouseEvent = _StartHelpEvent;
            help->SetIsShow(!help->GetIsShow());
        }
    } else if (name == "btnLevelUpHelp") {
        CCharacter* main = CGameScene::GetMainCha();
        const int level = main ? main->GetChaAttr().Get(SChaAttr::kLevel) : 0;
        ShowHelpPage(true, level + kLevelHelpOffset);
        ShowLevelUpHelp(false);
    } else if (name == "btnInfoCenter") {
        ShowHelpPage(!(s_pHelpForm && s_pHelpForm->GetIsShow()), -1);
    }
}

void CStartMgr::_StartHelpEvent(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender || pSender->GetName() != "btnOpenHelp")
        return;
    if (CForm* help = CFormMgr::I().Find("frmVHelp")) {
        help->nTag = 0;
        help->evtEntrustMouseEvent = _VHelpEvent;
        help->ShowModal();
    }
}

void CStartMgr::_VHelpEvent(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender || !pSender->GetForm())
        return;
    const std::string& name = pSender->GetName();
    if (name != "btnNo" && name != "btnClose")
        return;
    CForm* help = pSender->GetForm();
    if (help->nTag == 1)
        CBoxMgr::ShowMsgBox(_VHelpCloseAsk, Text(kTextCloseVHelp), true);
    else
        help->Dismiss();
}

void CStartMgr::_VHelpCloseAsk(CCompent* /*pSender*/, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (CForm* help = CFormMgr::I().Find("frmVHelp"))
        help->Dismiss();
}

void CStartMgr::_HelpListEvent(CGuiData* /*pSender*/)
{
    if (!s_pHelpList)
        return;
    ShowHelpPage(true, s_pHelpList->GetItems()->GetSelect()->GetIndex());
}

void CStartMgr::_ShipButtonEvent(CGuiData* /*pSender*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    ShipBuildForm* build = world ? &world->GetShipFactory()->GetBuildForm() : nullptr;
    if (build && build->IsShown())
        build->Show(false);
    else
        CS_ShipFormRequest();
}

} // namespace GUI
