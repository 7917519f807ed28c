// Esc on every form of the login, selection and creation scenes, pressed as
// the keyboard gives it: the player is never left on an empty screen. A step
// of the road stays; a form that comes over another (the soft keyboard, a
// notice, the second password) closes and leaves the one beneath.
#include "LoginSceneFixture.h"

#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CCreateChaScene.h"
#include "scene/CSelectChaScene.h"

#include <map>
#include <string>

namespace {

// The second password's create form, whose Esc gives up the account as its
// "Cancel" does and goes back to the login (played at the gate).
constexpr const char* kGivesUpTheAccount = "(the login)";

// Each form of the three scenes' templates, with the form it comes over
// (empty: it stands on its own and must stay through Esc). The second
// password's forms close with their pad and note, down to the list.
const std::map<std::string, std::string> kBeneath = {
    {"frmArea", ""},
    {"frmServer", ""},
    {"frmAccount", ""},
    {"frmKeyboard", "frmAccount"},
    {"frmPathLogo", "frmArea"},
    {"frmConnect", ""},
    {"frmSelect", ""},
    {"frmWelcomeNotice", "frmSelect"},
    {"frmCreateOKNotice", "frmSelect"},
    {"frmDoublePwdCreate", kGivesUpTheAccount},
    {"frmDoublePwdInfo", "frmSelect"},
    {"frmDoublePwdAlter", "frmSelect"},
    {"frmDoublePwd", "frmSelect"},
    {"frmDoublePwdInput", "frmSelect"},
    {"frmRoleInfo", ""},
    {"frmLanchInfo", ""},
    {"frmCaxiusInfo", ""},
    {"frmFelierInfo", ""},
    {"frmAimiInfo", ""},
    {"frmRoleAllInfo", ""},
    {"frmFound", ""},
    {"frmCity", ""},
    {"frmQuit", ""},
};

class EscapeOnAccountScenesTest : public AccountSceneFixture {
protected:
    // Every form of the current scene's template, shown in turn over the one
    // it comes over, then Esc.
    void EscapeOnEveryForm()
    {
        const int templete = CGameApp::GetCurScene()->GetSceneDesc().nUITemplete;
        GUI::CFormMgr& forms = GUI::CFormMgr::I();
        int tried = 0;
        for (GUI::CForm* form : forms.GetAllForms()) {
            if (forms.FindInTemplete(form->GetName().c_str(), templete) != form)
                continue;
            SCOPED_TRACE(form->GetName());
            const auto entry = kBeneath.find(form->GetName());
            if (entry == kBeneath.end()) {
                ADD_FAILURE() << "a form of template " << templete << " the table does not list";
                continue;
            }
            if (entry->second == kGivesUpTheAccount)
                continue;
            HideEverything();
            GUI::CForm* beneath =
                entry->second.empty() ? nullptr : forms.FindInTemplete(entry->second.c_str(), templete);
            if (beneath)
                beneath->Show();
            form->Show();
            PressKey("escape");
            GUI::CForm* wayOn = beneath ? beneath : form;
            EXPECT_TRUE(wayOn->GetIsShow()) << wayOn->GetName() << " is left to lead on";
            ++tried;
        }
        EXPECT_GT(tried, 0);
    }

    static void HideEverything()
    {
        GUI::CFormMgr& forms = GUI::CFormMgr::I();
        while (forms.GetModalCount() > 0)
            forms.GetModals().back()->Close();
        forms.HideAll();
    }
};

} // namespace

TEST_F(EscapeOnAccountScenesTest, EveryFormLeavesAWayOn)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    {
        SCOPED_TRACE("login");
        EscapeOnEveryForm();
    }

    g_Config.m_bDoublePwd = 1;
    CGameApp::LoadSceneScript(2);
    CSelectChaScene* select = CSelectChaScene::GetCurrScene();
    ASSERT_NE(select, nullptr);
    {
        SCOPED_TRACE("selection");
        EscapeOnEveryForm();
    }

    HideEverything();
    GUI::CForm* bar = GUI::CFormMgr::I().FindInTemplete("frmSelect", select->GetSceneDesc().nUITemplete);
    bar->Show();
    ClickFormButton(bar, "btnCreate");
    ASSERT_NE(CCreateChaScene::GetCurrScene(), nullptr);
    {
        SCOPED_TRACE("creation");
        EscapeOnEveryForm();
    }
}

// The road as the player walks it: Esc twice on each step of the login,
// whose buttons still lead on afterwards.
TEST_F(EscapeOnAccountScenesTest, EscTwiceOnTheLoginRoadKeepsItsStep)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Scene(), nullptr);
    GUI::CForm* area = GUI::CFormMgr::I().Find("frmArea");
    GUI::CForm* account = GUI::CFormMgr::I().Find("frmAccount");
    GUI::CForm* keyboard = GUI::CFormMgr::I().Find("frmKeyboard");
    ASSERT_TRUE(area->GetIsShow());
    PressKey("escape");
    PressKey("escape");
    EXPECT_TRUE(area->GetIsShow());

    ClickFormButton(GUI::CFormMgr::I().Find("frmServer"), "btnYes");
    area->Close();
    Scene()->ShowAccountForm();
    ASSERT_TRUE(keyboard->GetIsShow());
    PressKey("escape");
    PressKey("escape");
    EXPECT_TRUE(account->GetIsShow());
    EXPECT_TRUE(keyboard->GetIsShow()) << "the soft keyboard closes by its own \"Close\"";
    ClickFormButton(account, "btnNo");
    EXPECT_TRUE(GUI::CFormMgr::I().Find("frmServer")->GetIsShow()) << "\"Back\" still steps back";
}
