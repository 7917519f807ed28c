#include "app/CGameApp.h"

#include "app/ClientVersion.h"
#include "devtools/CTerrainEditor.h"
#include "devtools/ConsoleCommand.h"
#include "base/CStopWatch.h"
#include "base/CrashHandler.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "engine/CVLResManger.h"
#include "engine/VLMessageBox.h"
#include "engine/VLRender.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "scene/ScriptDlg.h"
#include "scene/CRenderStateSet.h"
#include "platform/MessageBox.h"
#include "platform/Tick.h"
#include "tables/GameTables.h"
#include "ui/CSystemMgr.h"
#include "ui/GameUI.h"
#include "ui/social/CCozeForm.h"
#include "world/CharacterActionTable.h"
#include "world/CNavArrow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

CGameApp* g_pGameApp = nullptr;
int g_nLogNo = 0;
std::unique_ptr<CGameScene> CGameApp::s_pCurScene;
uint32_t CGameApp::s_dwCurTick = 0;
bool CGameApp::s_bSoundValid = false;

namespace {

// Texts of the message table the start-up reports with.
enum InitText {
    kTextSoundFailed = 65,
    kTextSmallFontFace = 66,
    kTextLargeFontFace = 67,
    kTextScriptFailed = 68,
    kTextGuiFailed = 69,
    kTextTableScriptFailed = 70,
    kTextCaption = 77,
};

// The configuration's run mode switch tells the player in the chat, through
// whichever application runs.
void ShowRunModeNotice(int textId)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(textId));
}

} // namespace

// The main thread is not pinned to a processor here: threads made later
// would inherit the mask and all run on one core.
CGameApp::CGameApp()
{
    // A new application starts with no mouse button held.
    std::fill(std::begin(s_nMouseHold), std::end(s_nMouseHold), 0);
    _InitNoticeBox();
    SetRunModeNoticeHook(ShowRunModeNotice);
}

CGameApp::~CGameApp()
{
    if (m_pInputScript)
        Vexlor::SetBoxAnswerer({});
    m_smallFont.ReleaseFont();
    m_largeFont.ReleaseFont();
}

void CGameApp::SetInputScript(std::unique_ptr<CInputScript> script)
{
    // Boxes are the script's to answer while it runs; without one, whoever
    // answered before (the player) answers again.
    if (m_pInputScript)
        Vexlor::SetBoxAnswerer({});
    m_pInputScript = std::move(script);
    if (CInputScript* answering = m_pInputScript.get())
        Vexlor::SetBoxAnswerer(
            [answering](const char* text, const char* caption) { return answering->AnswerBox(text, caption); });
}

bool CGameApp::_InitFail(int textId)
{
    LG("init", "%s\n", Text(textId));
    return false;
}

namespace {

// The options were read before the window opened (or by the system menu's
// start); the texture level, the volumes and the run mode take effect now.
void ApplyPlayerOptions()
{
    g_stSystemMgr.LoadSystemSetting();
    const SystemSetting& setting = g_stSystemMgr.GetSystemSetting();
    if (CGameScene* scene = CGameApp::GetCurScene())
        scene->SetTextureLOD(setting.texture);
    GUI::CGuiRender::I().SetEnable(true);
    setting.ApplyAudio();
    setting.ApplyRunMode();
}

// Names the tables that are there but could not be read whole once, at
// start, so that a player who misses items, characters or places knows why.
// A table file that is missing altogether is only logged by its reader.
void ReportDamagedTables()
{
    constexpr size_t kNamedAtMost = 8;
    std::vector<std::string> failures;
    for (const GameTableFailure& failure : GameTableFailures())
        if (!failure.missing)
            failures.push_back(failure.text);
    if (failures.empty())
        return;
    std::string text = "Some game data could not be read whole, so parts of the game may be missing:\n";
    for (size_t i = 0; i < failures.size() && i < kNamedAtMost; ++i)
        text += "- " + failures[i] + "\n";
    if (failures.size() > kNamedAtMost)
        text += "- and " + std::to_string(failures.size() - kNamedAtMost) + " more (log/table.log)\n";
    text += "Install the game folder again to mend it.";
    LG("init", "%s\n", text.c_str());
    platform::MessageBox(text.c_str(), "Damaged game data", platform::MB_OK | platform::MB_ICONWARNING);
}

// A real write, not the permission bits: a read-only disk or mount refuses
// writes that the bits (and a superuser) would allow.
bool CanWriteInFolder(const std::string& folder)
{
    std::string probe = folder + "/.gix-write-probe-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// The options, the account, the logs and the screenshots are all written
// into the game folder; where that cannot be done the player hears it once,
// at start, instead of finding later that nothing was kept.
void ReportUnwritableGameFolder()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error || CanWriteInFolder(folder))
        return;
    const std::string text = "The game folder " + folder +
        " cannot be written: your options, account, logs and screenshots will not be saved. Copy the game "
        "folder to a place you can write to and start the game there.";
    LG("init", "%s\n", text.c_str());
    // The logs are in that folder too, so whoever started the program reads it here as well.
    std::fprintf(stderr, "gix: %s\n", text.c_str());
    platform::MessageBox(text.c_str(), "Game folder not writable", platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace

bool CGameApp::_Init()
{
    // The chat box joins the game windows' managers before the GUI starts.
    GUI::CCozeForm::GetInstance();
    CreateScriptDlg(nullptr, GetHWND());

    if (!LoadTerrainSet("scripts/table/TerrainInfo", 0) ||
        !LoadResourceSet("scripts/table/ResourceInfo", g_Config.m_nMaxResource, 0) || !LoadResource()) {
        LG("init", "engine terrain or resource set not loaded\n");
        return false;
    }
    // The texture set comes with the engine's resources: the scene scripts
    // started below name their pictures (the chat faces) before the tables.
    CreateTextureSet();

    m_bInit = false;
    Vexlor::VLInterfaceMgr* engine = Vexlor::g_Render.GetInterfaceMgr();
    engine->GetResourceMgr()->SetOption(1, g_Config.m_bMThreadRes & 0xff);
    engine->GetResourceMgr()->SetOption(2, 0);
    engine->GetResourceMgr()->SetOption(5, 1);
    engine->GetSystem()->SetOption(0, g_Config.m_bEditor);

    s_bSoundValid = mus_mgr_init(g_Config.m_nMusic != 0);
    if (!s_bSoundValid && g_Config.m_nMusic)
        LG("init", "%s\n", Text(kTextSoundFailed));

    GetConsole()->SetCmdFN(&ConsoleCommandProc);
    GetConsole()->SetEchoFN(&MaskConsoleLine);
    Vexlor::g_Render.EnablePrint(4, 1);

    m_smallFont.CreateFont(&Vexlor::g_Render, Text(kTextSmallFontFace), 12, 3, 0);
    m_largeFont.CreateFont(&Vexlor::g_Render, Text(kTextLargeFontFace), 16, 3, 1);
    m_smallFont.BindingRes(&Vexlor::ResMgr);
    m_largeFont.BindingRes(&Vexlor::ResMgr);

    std::memset(m_szCenterText, 0, sizeof(m_szCenterText));
    m_dwCenterTextEnd = 0;

    if (!m_Script.Init())
        return _InitFail(kTextScriptFailed);

    ReportUnwritableGameFolder();
    if (!LoadGameTables())
        ReportDamagedTables();
    m_Cursor3D.Create();
    LoadChaActionTable();

    CStopWatch watch;
    watch.Begin();
    RegisterModelFiles(&Vexlor::ResMgr);
    LG("init", "RegisterModelFiles use time = %u ms\n", watch.End());

    GUI::CFormMgr::I().AddFormInit(InitGameUI);
    if (!GUI::CFormMgr::I().Init())
        return _InitFail(kTextGuiFailed);
    GUI::CGuiRender::I().RegisterDeviceProc();
    GUI::CFormMgr::I().SetEnabled(true);

    if (!m_Script.LoadTableScript("scripts/lua/table/scripts.lua"))
        return _InitFail(kTextTableScriptFailed);

    m_pNetIF = std::make_unique<NetIF>();
    g_TerrainEditor.Init();
    LoadSceneScript(g_Config.m_nCreateScene);
    GUI::CGuiRender::I().Init();
    platform::SetFocus(GetHWND());

    if (g_Config.m_bEditor)
        m_bShowTipList = true;
    m_pRenderStateSet = std::make_unique<CRenderStateSet>();
    m_pRenderStateSet->Create(engine->GetDeviceObject());
    m_bInit = true;
    _SetCaptionText();

    if (!CGameScene::InitStatic()) {
        LG("init", "msgCGameScene::_InitScene() return false");
        return false;
    }
    engine->GetSystem()->SetOption(1, 1);
    ApplyPlayerOptions();

    LG("threadid", "%d:%s\n", static_cast<int>(::syscall(SYS_gettid)), "WinMain");
    return true;
}

void CGameApp::_SetCaptionText()
{
    const std::string blanks(GetWindowWidth() == 1024 ? 140 : 40, ' ');
    const std::string caption = FormatMessageText(Text(kTextCaption), kClientVersion / 100.0, blanks);
    SetCaption(caption.c_str());
}

void CGameApp::SetIsRun(bool run)
{
    if (run == m_bIsRun)
        return;
    m_bIsRun = run;
    if (!run && GetHWND())
        platform::SendMessage(GetHWND(), platform::WM_DESTROY, 0, 0);
}

void CGameApp::Release()
{
    ReleaseGui();
    _ReleaseScene();
    LG("end", "NetIF release start\n");
    m_pNetIF.reset();
    LG("end", "NetIF release end\n");
    UnloadResourceSet();
    UnloadTerrainSet();
    mus_mgr_exit();
}

void CGameApp::_ReleaseScene() { s_pCurScene.reset(); }

void CGameApp::ReleaseGui()
{
    ClearGameUI();
    GUI::CFormMgr::I().SetEnabled(false);
    GUI::CFormMgr::I().Clear();
}

void CGameApp::End()
{
    m_bInit = false;
    m_Cursor3D.Destroy();
    GetChaActionTable().Clear();
    _ReleaseScene();
    CGameScene::ClearStatic();
    g_NavArrow.Release();
    ReleaseGameTables();
    m_Script.Exit();
    m_smallFont.ReleaseFont();
    m_largeFont.ReleaseFont();
    m_pRenderStateSet.reset();
    VLGameApp::End();
}

void CGameApp::OnLostDevice() { m_MarkerList.OnLostDevice(); }

void CGameApp::OnResetDevice() { m_MarkerList.OnResetDevice(); }

void CGameApp::LG_Config(const LGInfo& info)
{
    LGInfo copy = info;
    if (g_Config.m_bEditor) {
        copy.bMsgBox = true;
        copy.bEnableAll = true;
    }
    VLGameApp::LG_Config(copy);
    if (copy.bCloseAll)
        LG_CloseAll();
    LG_SetEraseMode(copy.bEraseMode);
    LG_SetDir(copy.szDir);
    SetCrashReportDir(copy.szDir);
    LG_Enable(copy.bEnableAll);
    LG_EnableMsgBox(copy.bMsgBox);
    LG_ReleaseHeld();
}

void CGameApp::SetFrameRate(int rate)
{
    if (rate != 0)
        GetFramePacer().SetFPS(rate);
}
