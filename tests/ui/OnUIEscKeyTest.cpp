// The world's Esc key: closes the front Esc-closing form, else opens the
// system menu; the login scene, Ctrl and modal forms keep it.
#include "support/GameUIFixture.h"
#include "support/SceneRoad.h"

#include "engine/VLKeys.h"
#include "platform/Tick.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "scene/CWorldScene.h"
#include "ui/CEquipMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/GameUI.h"

#include "engine/VLRender.h"
#include "support/Pictures.h"
#include "support/WaitFor.h"
#include "support/Xvfb.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

using GUI::CForm;
using GUI::CFormMgr;

namespace {

constexpr int kWorldKind = 1;
constexpr int kWorldTemplete = 1;

class OnUIEscKeyTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        ASSERT_TRUE(Start());
        CFormMgr::I().SetEnabled(true);
        m_system = g_stSystemMgr.GetSystemForm();
        ASSERT_NE(m_system, nullptr);
    }

    // The world scene entered as the program enters it: the HUD shows, and
    // none of its windows closes on Esc.
    static void EnterWorld()
    {
        SceneDesc desc;
        desc.nType = kWorldKind;
        desc.nUITemplete = kWorldTemplete;
        ASSERT_NE(apptest::EnterScene(std::make_unique<CWorldScene>(desc)), nullptr);
        ASSERT_EQ(CFormMgr::I().GetTempleteIndex(), kWorldTemplete);
        for (const CForm* form : CFormMgr::I().GetShowForms())
            ASSERT_FALSE(form->GetIsEscClose()) << form->GetName();
    }
    static bool Esc()
    {
        char ch = 27;
        return OnUIEscKey(ch);
    }
    // A game window other than the system menu: the bag.
    static CForm* OtherForm() { return g_stEquipMgr.GetItemForm(); }
    // A left click through the form manager, as the mouse gives it.
    static void ClickAt(int x, int y)
    {
        CFormMgr::I().MouseRun(x, y, 0x01 | 0x08);
        CFormMgr::I().MouseRun(x, y, 0x10);
    }
    static void Click(const GUI::CGuiData& target)
    {
        ClickAt((target.GetX() + target.GetX2()) / 2, (target.GetY() + target.GetY2()) / 2);
    }

    CForm* m_system = nullptr;
};

// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_SYSTEM_MENU_SHOT";

CForm* g_escClosed = nullptr;

void RecordEscClose(CForm* form) { g_escClosed = form; }

} // namespace

TEST_F(OnUIEscKeyTest, NothingShownOpensTheSystemMenuAndTheNextEscClosesIt)
{
    testsupport::WriteFile("scripts/txt/HelpInfo.tx", "Welcome aboard");
    EnterWorld();
    // The first world map's help text comes up in the NPC talk window on the
    // frames that follow; the player closes it with its button.
    CForm* help = CFormMgr::I().Find("frmNPCchat");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] {
        m_app->VLGameApp::FrameMove(platform::GetTickCount());
        return help->GetIsShow();
    })) << "the help text of the first world map";
    const GUI::CGuiData* close = help->Find("btnClose");
    ASSERT_NE(close, nullptr);
    Click(*close);
    ASSERT_FALSE(help->GetIsShow());

    char ch = 27;
    EXPECT_TRUE(CFormMgr::I().OnChar(ch)) << "the start installed the hook in the form manager";
    EXPECT_TRUE(m_system->GetIsShow());

    m_app->VLGameApp::FrameMove(1000);
    m_app->VLGameApp::Render();
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("system.bmp"));
    if (const char* copy = std::getenv(kShotVariable)) {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        EXPECT_NE(std::string(driver), "dummy") << "the run for the real window had no display";
        std::filesystem::copy_file("system.bmp", copy, std::filesystem::copy_options::overwrite_existing);
    }

    EXPECT_TRUE(Esc());
    EXPECT_FALSE(m_system->GetIsShow());
}

// The system menu opened by Esc, in a real window on a private X server.
TEST_F(OnUIEscKeyTest, TheSystemMenuShowsInARealWindow)
{
    const std::string shot = (std::filesystem::current_path() / "window.bmp").string();
    int code = -1;
    RunTestInRealWindow("OnUIEscKeyTest.NothingShownOpensTheSystemMenuAndTheNextEscClosesIt", kShotVariable, shot,
                        code);
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot);
    ASSERT_TRUE(window.IsLoaded());
    const GUI::CForm& menu = *m_system;
    std::set<uint32_t> colours;
    for (int y = menu.GetY(); y < menu.GetY() + menu.GetHeight(); y += 2)
        for (int x = menu.GetX(); x < menu.GetX() + menu.GetWidth(); x += 2)
            colours.insert(window.At(x, y));
    EXPECT_GT(colours.size(), 3u) << "the menu's panel, buttons and captions";
}

TEST_F(OnUIEscKeyTest, KeptInTheLoginSceneWithCtrlAndOverAModalForm)
{
    EXPECT_FALSE(Esc()) << "the login scene is current";
    EnterWorld();
    char other = 'a';
    EXPECT_FALSE(OnUIEscKey(other));

    m_app->SetInputActive(true);
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, true);
    EXPECT_FALSE(Esc()) << "Ctrl+Esc";
    m_app->GetInput().OnKey(Vexlor::DIK_LCONTROL, false);

    CForm* modal = OtherForm();
    ASSERT_NE(modal, nullptr);
    modal->SetIsEscClose(false);
    modal->ShowModal();
    ASSERT_EQ(CFormMgr::I().GetModalCount(), 1);
    EXPECT_FALSE(Esc());
    EXPECT_FALSE(m_system->GetIsShow());
}

TEST_F(OnUIEscKeyTest, AnEscClosingFormGetsItsCallbackElseItIsDismissed)
{
    EnterWorld();
    CForm* form = OtherForm();
    ASSERT_NE(form, nullptr);
    g_escClosed = nullptr;
    form->evtEscClose = RecordEscClose;
    form->Show();
    EXPECT_TRUE(Esc());
    EXPECT_EQ(g_escClosed, form);
    EXPECT_TRUE(form->GetIsShow()) << "the callback decides";

    form->evtEscClose = nullptr;
    EXPECT_TRUE(Esc());
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_FALSE(m_system->GetIsShow());
}

// Esc closes the front-most thing first: a pop-up menu, then the chat's
// expression grid, then the windows, and the system menu last of all, even
// when the player clicked it to the front.
TEST_F(OnUIEscKeyTest, PopUpsCloseBeforeWindowsAndWindowsBeforeTheSystemMenu)
{
    EnterWorld();
    const auto esc = [] { CFormMgr::I().OnChar(27); };
    esc();
    ASSERT_TRUE(m_system->GetIsShow());
    CForm* bag = OtherForm();
    bag->Show();
    // On the menu's frame, beside its buttons.
    ClickAt(m_system->GetX() + 2, m_system->GetY() + 2);
    ASSERT_EQ(CForm::GetActive(), m_system);

    CForm* chat = CFormMgr::I().Find("frmMain800");
    ASSERT_NE(chat, nullptr);
    chat->Show();
    auto* grid = dynamic_cast<GUI::CCompent*>(chat->Find("grdHeart"));
    auto* brow = dynamic_cast<GUI::CCompent*>(chat->Find("btnBrow"));
    ASSERT_TRUE(grid && brow);
    Click(*brow);
    ASSERT_TRUE(grid->GetIsShow()) << "the expression grid opened";
    GUI::CMenu* menu = GUI::CMenu::FindMenu("selfMouseRight");
    ASSERT_NE(menu, nullptr);
    CForm* portrait = CFormMgr::I().Find("frmDetail");
    portrait->Show();
    portrait->PopMenu(menu, 10, 10);
    ASSERT_TRUE(menu->GetIsShow());

    const struct {
        const char* closed;
        bool menu, grid, bag, system;
    } kSteps[] = {
        {"the pop-up menu", false, true, true, true},
        {"the expression grid", false, false, true, true},
        {"the bag", false, false, false, true},
        {"the system menu", false, false, false, false},
        {"nothing: the system menu opens", false, false, false, true},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.closed);
        esc();
        EXPECT_EQ(menu->GetIsShow(), step.menu);
        EXPECT_EQ(grid->GetIsShow(), step.grid);
        EXPECT_EQ(bag->GetIsShow(), step.bag);
        EXPECT_EQ(m_system->GetIsShow(), step.system);
        EXPECT_TRUE(chat->GetIsShow() && portrait->GetIsShow()) << "the HUD stays";
    }
}
