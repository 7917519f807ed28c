#include "LoginSceneFixture.h"

#include "app/WinWindow.h"
#include "engine/VLInjectInput.h"
#include "gui/controls/CEdit.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"
#include "scene/CSelectChaScene.h"
#include "platform/Tick.h"
#include "support/GateLink.h"
#include "support/ShownBox.h"
#include "support/SourceTree.h"
#include "support/SampleGateWorld.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/social/ChatChannels.h"
#include "world/CCharacter.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

void LoginSceneFixture::SetUp()
{
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", ".", fs::copy_options::recursive);
    fs::remove("user/checkid.txt");
    fs::remove("user/username.txt");
    g_Config.SetDefaults();
    // As the start-up sets it for every run but the editor's.
    g_Config.m_nCreateScene = 0;
    ASSERT_TRUE(g_StringSet.LoadTxt("scripts/table/StringSet.txt"));
    CLoginScene::ResetAutoLoginOnce();
    testsupport::CloseMsgBoxes();
    testsupport::CloseSelectBoxes();
}

void LoginSceneFixture::TearDown() { StopProgram(); }

bool LoginSceneFixture::StartProgram()
{
    StopProgram();
    (void)RegisterWndClass("Gix");
    m_app = std::make_unique<CGameApp>();
    g_pGameApp = m_app.get();
    if (!m_app->Init(nullptr, "Gix", 1024, 768, 32, 0))
        return false;
    // As the main loop does when it starts.
    m_app->SetIsRun(true);
    return true;
}

void LoginSceneFixture::StopProgram()
{
    if (!m_app)
        return;
    if (GUI::CDrag* drag = GUI::CDrag::GetDrag())
        drag->EndDrag();
    GUI::CFormMgr::I().Clear();
    GUI::CGuiData::ClearAllGui();
    GUI::CGuiFont::I().Clear();
    m_app->End();
    g_pGameApp = nullptr;
    m_app.reset();
    // The end released the skill table that a world entered at the gate
    // took its default and ready skills from.
    CCharacter::SetDefaultSkill(nullptr);
    CCharacter::ResetReadySkill();
    // A quit or a lost link's notice left in the thread's queue would end
    // the next test's main loop.
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
    }
}

CLoginScene* LoginSceneFixture::Scene() const { return dynamic_cast<CLoginScene*>(CGameApp::GetCurScene()); }

std::string LoginSceneFixture::TakeMsgBox()
{
    std::string text = testsupport::ShownMsgBox().text;
    testsupport::CloseMsgBoxes();
    return text;
}

const char* LoginSceneFixture::Text(int id) { return g_StringSet.GetString(id); }

std::string LoginSceneFixture::ReadLog(const char* channel) const { return testsupport::ReadLog(channel); }

void LoginSceneFixture::ClickFormButton(GUI::CForm* form, const char* control)
{
    auto* sender = dynamic_cast<GUI::CCompent*>(form->Find(control));
    ASSERT_NE(sender, nullptr) << control;
    ASSERT_NE(form->evtEntrustMouseEvent, nullptr);
    form->evtEntrustMouseEvent(sender, 0, 0, 0, 0x01);
}

void LoginSceneFixture::PressKey(const char* name)
{
    const auto frame = [] {
        g_pGameApp->Vexlor::VLGameApp::FrameMove(CGameApp::GetCurTick());
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
    };
    // The modifiers go down a frame before the key and up a frame after it.
    const bool modifiers = Vexlor::InjectModifiers(name, true);
    if (modifiers)
        frame();
    ASSERT_TRUE(Vexlor::InjectKey(name)) << name;
    frame();
    if (modifiers) {
        Vexlor::InjectModifiers(name, false);
        frame();
    }
}

bool LoginSceneFixture::SelectAtGate(uint16_t gatePort, const char* account, const char* password)
{
    g_Config.m_nGatePort = gatePort;
    if (!StartProgram() || !Scene())
        return false;
    Scene()->FillServerList(0);
    Scene()->ShowAccountForm();
    LoginForms::edtID->SetCaption(account);
    LoginForms::edtPassword->SetCaption(password);
    return Scene()->StartLogin() && RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; });
}

bool LoginSceneFixture::EnterWorldAtGate(uint16_t gatePort, const char* account, const char* password,
                                         const char* character)
{
    if (!SelectAtGate(gatePort, account, password))
        return false;
    CS_BeginPlay(character);
    return RunUntil([] { return CGameScene::GetMainCha() != nullptr; });
}

void AccountSceneFixture::SetUp()
{
    LoginSceneFixture::SetUp();
    g_stDoublePwdMgr.CloseAllForm();
    g_stDoublePwdMgr.SetMode(0);
}

void AccountSceneFixture::TearDown()
{
    LoginSceneFixture::TearDown();
    g_stDoublePwdMgr.CloseAllForm();
    g_stDoublePwdMgr.SetMode(0);
}

NetChaListEntry ListEntry(const char* name, int type, uint16_t level, const char* job)
{
    NetChaListEntry entry;
    entry.strName = name;
    entry.strJob = job;
    entry.sLevel = level;
    entry.look.sVer = stNetChangeChaPart::kLookVersion;
    entry.look.sTypeID = static_cast<int16_t>(type);
    return entry;
}

void LoginSceneFixture::EndLoadingScreen()
{
    while (g_pGameApp->GetLoadingCount() > 0)
        g_pGameApp->CountLoading();
}

bool LoginSceneFixture::RunUntil(const std::function<bool()>& condition)
{
    // Entering the world loads the map, its objects and characters, which
    // under the sanitizers on two busy cores can take longer than the usual
    // deadline; the deadline only bounds a test that would hang.
    constexpr std::chrono::seconds kWorldLimit(60);
    return testsupport::PumpLinkUntil(
        [&] {
            if (CGameScene* scene = CGameApp::GetCurScene())
                scene->FrameMove(platform::GetTickCount());
            return condition();
        },
        kWorldLimit);
}

void GateWorldFixture::TearDown()
{
    LoginSceneFixture::TearDown();
    g_stBoatMgr.Reset();
    // The chat lines outlive the program; the next test starts without them.
    ClearChatLines();
}

gixgate::GateOptions GateWorldFixture::SampleWorldWithoutSchedule()
{
    gixgate::GateOptions options = testsupport::SampleGateWorld();
    options.scheduleMs = 0;
    return options;
}

bool GateWorldFixture::EnterWorld(const gixgate::Gate& gate, const char* account, const char* password,
                                  const char* character)
{
    return EnterWorldAtGate(gate.Port(), account, password, character);
}
