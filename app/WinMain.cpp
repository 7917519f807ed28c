/*
 * Takes the program from its arguments to its exit status. WinMain chooses the font, checks the
 * device version, registers the running copy and parses the command line, then hands over to the
 * object trimming tool or to RunGame. RunGame in turn runs the pack tool, the table tool or the
 * game itself with its main loop. The parsed CommandLine decides the branch, while g_Config and
 * g_pGameApp are shared with the rest of the program. An exception from any of this ends in
 * WinMain's handlers, which report it and return -1.
 */
#include "app/WinMain.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "app/InstanceCounter.h"
#include "app/LoginPassword.h"
#include "app/printpipe/LuaPrintPipe.h"
#include "app/SystemFont.h"
#include "app/WinWindow.h"
#include "base/CPackFile.h"
#include "base/CrashHandler.h"
#include "base/CStopWatch.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "engine/CVLFont.h"
#include "engine/VLDisplayWatch.h"
#include "engine/VLObjectFactory.h"
#include "engine/VLRender.h"
#include "net/CUdpQueryMgr.h"
#include "net/NetIF.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "scene/GameSDK.h"
#include "tables/ServerGroup.h"
#include "tables/TableBinMode.h"
#include "ui/CSystemMgr.h"
#include "world/CSceneObjFile.h"

#include <cstring>
#include <exception>
#include <memory>

namespace {

constexpr const char* kWindowClass = "Gix";
constexpr uint32_t kMinDeviceVersion = 0x80100;
constexpr uint32_t kBackgroundColor = 0xff0a0a7d;
constexpr int kNetPing = 40;
// The exit status of a run that could not start or whose input script failed.
constexpr int kExitFailed = 1;

// The values are the numbers Text() looks messages up by, so each must stay in step with the
// message table.
enum EntryText {
    kTextErrorCaption = 185,
    kTextUnknownError = 186,
    kTextOldDevice = 187,
    kTextPackDone = 188,
    kTextPackFailed = 189,
    kTextNoStartGame = 190,
    kTextEngineInitFailed = 191,
};

bool CheckDirectXVersion()
{
    std::unique_ptr<Vexlor::lwIDeviceInfo> info;
    // A missing device object or an unreadable version counts as good enough; the check fails only
    // for a version that was read and is below the minimum.
    if (Vexlor::lwGUIDCreateObject(&info, Vexlor::kClassDeviceInfo) < 0 || !info)
        return true;
    uint32_t version = 0;
    return info->GetVersion(&version) < 0 || version >= kMinDeviceVersion;
}

LGInfo MakeLGInfo(const std::string& folder)
{
    LGInfo info{};
    info.bCloseAll = g_Config.m_btConsole == 0;
    info.bEraseMode = true;
    info.bMsgBox = g_Config.m_bEnableLGMsg != 0;
    info.bEnableAll = g_Config.m_bEnableLG != 0;
    // A folder name longer than szDir is cut, and the result is still terminated.
    std::snprintf(info.szDir, sizeof(info.szDir), "%s", folder.c_str());
    return info;
}

void ConfigurePrograms()
{
    // Without a configured program, a restart runs this same executable through Linux's
    // /proc/self/exe link.
    const char* restart = g_Config.m_szRestartProgram[0] ? g_Config.m_szRestartProgram : "/proc/self/exe";
    platform::SetProgramCommand("gix.exe", restart);
    platform::SetProgramCommand("system/errorreport.exe", g_Config.m_szErrorReportProgram);
    platform::SetProgramCommand("notepad", g_Config.m_szLogViewerProgram);
    platform::SetProgramCommand(GameConfig::kBrowserProgram, g_Config.m_szBrowserProgram);
    // Reads back the command registered above for errorreport.exe, so it has to come after that
    // registration.
    SetCrashReporter(platform::GetProgramCommand("system/errorreport.exe").c_str());
}

// The map name comes from the command line: it names one folder below
// "texture\minimap", never a path that leads elsewhere.
bool IsPlainMapName(const std::string& map)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    return !map.empty() && map != "." && map.find("..") == std::string::npos &&
        map.find_first_of("/\\") == std::string::npos;
}

int RunPackTool(const std::string& map)
{
    // For the map "abc" the bitmaps in texture\minimap\abc are packed into abc.pk in that same
    // folder.
    const std::string folder = "texture\\minimap\\" + map;
    CPackFile pack;
    bool packed = false;
    if (!IsPlainMapName(map))
        LG("ok", "pack: map name [%s] is not a plain folder name\n", map.c_str());
    else
        packed = pack.Pack(folder.c_str(), (folder + "\\" + map + ".pk").c_str(), "*.bmp");
    LG("ok", "%s\n", FormatMessageText(Text(packed ? kTextPackDone : kTextPackFailed), map).c_str());
    // The status is 0 even when packing failed; the outcome is told in the "ok" log.
    return 0;
}

int RunObjTrimTool(bool backup)
{
    TrimObjFiles("map", backup);
    return 0;
}

void ReadLaunchRecords(const CommandLine& cl)
{
    if (cl.hasDirect)
        DirectLoginInfo = ParseDirectLogin(cl.directValue);
    // Reset first, so that without a login argument SetServerGroup below gets the default kind and
    // not an earlier one.
    WebLoginInfo = SWebLoginInfo{};
    g_bCmdLineLogin = cl.hasLogin;
    if (cl.hasLogin)
        WebLoginInfo = ParseWebLogin(cl.loginValue, g_Config.m_LoginKey);
    SetServerGroup(WebLoginInfo.kind);
}

void ChooseVideoMode(int& width, int& height, int& depth)
{
    g_stSystemMgr.LoadSystemSetting();
    const SystemSetting& options = g_stSystemMgr.GetSystemSetting();
    // RunGame passes this flag to app->Init, so the saved system setting overrides the one from
    // the configuration file.
    g_Config.m_bFullScreen = options.fullScreen;
    width = options.pixel1024 ? 1024 : 800;
    height = options.pixel1024 ? 768 : 600;
    depth = options.depth32 ? 32 : 16;
    int desktopWidth = 0;
    int desktopHeight = 0;
    // Full screen takes the desktop's size if it can be had: with pixel1024 set on a 1920 x 1080
    // desktop the result is 1920 x 1080, otherwise 1024 x 768. The depth follows the option in
    // both cases.
    if (options.fullScreen && Vexlor::VLGameApp::GetDesktopSize(&desktopWidth, &desktopHeight)) {
        width = desktopWidth;
        height = desktopHeight;
    }
}

// Stops the threads of the scripts' print pipe and of the sound manager when
// the game is left by an exception: a thread still running when the process
// ends would abort it. The normal end stops both itself (the pipe right after
// the loop, before a restarted program could inherit it as its output).
struct WorkerThreadsStopper {
    WorkerThreadsStopper() = default;
    WorkerThreadsStopper(const WorkerThreadsStopper&) = delete;
    WorkerThreadsStopper& operator=(const WorkerThreadsStopper&) = delete;
    ~WorkerThreadsStopper()
    {
        // Harmless after a normal end: the pipe is stopped by then and a second stop returns at
        // once.
        StopLuaPrintPipe();
        if (std::uncaught_exceptions() > 0)
            mus_mgr_exit();
    }
};

// The tools draw nothing; the game cannot start without a font to draw with.
int RunGame(const CommandLine& cl, InstanceCounter& counter, const LGInfo& lgInfo, bool fontReadable)
{
    // Packing needs neither the SDK nor the application object, so it is handled before both are
    // made.
    if (cl.pack)
        return RunPackTool(cl.packMap);
    if (!cl.startGame) {
        LG("Error", "%s\n", Text(kTextNoStartGame));
        return 0;
    }
    ReadLaunchRecords(cl);
    InitGameSDK();

    CStopWatch watch;
    watch.Begin();
    auto app = std::make_unique<CGameApp>();
    // A plain pointer to what app owns. Each return below clears it first, so that no one can
    // reach the destroyed object through it.
    g_pGameApp = app.get();
    app->LG_Config(lgInfo);
    // Comes before the font check because the table tool must also work on a machine without a
    // usable font.
    if (cl.tableBin) {
        // The tool reports every table problem, so its logs and boxes are on.
        LGInfo toolInfo = app->GetLGConfig();
        toolInfo.bMsgBox = true;
        toolInfo.bEnableAll = true;
        app->LG_Config(toolInfo);
        const int code = RunTableBinMode();
        g_pGameApp = nullptr;
        return code;
    }

    if (!fontReadable) {
        std::fprintf(stderr, "gix: the game did not start: no font can be drawn with (the system's %s, nor "
                             "Font/simsun.ttc in the game folder); see %s\n",
                     Vexlor::CVLFont::SystemFaceFile(), LG_GetChannelPath("init").c_str());
        g_pGameApp = nullptr;
        return kExitFailed;
    }

    int width = 800;
    int height = 600;
    int depth = 16;
    ChooseVideoMode(width, height, depth);
    Vexlor::VLD3DCreateParamAdjustInfo adjust;
    // The antialiasing and background settings are handed to the renderer ahead of app->Init, so
    // they are in place when it runs.
    adjust.multiSampleType = static_cast<uint32_t>(g_Config.m_nFullScreenAntialias);
    Vexlor::g_Render.SetD3DCreateParamAdjustInfo(adjust);
    Vexlor::g_Render.SetBackgroundColor(kBackgroundColor);

    if (!app->Init(nullptr, kWindowClass, width, height, depth, g_Config.m_bFullScreen)) {
        LG("init", "%s\n", Text(kTextEngineInitFailed));
        // Whoever started the program sees why it ended at once.
        std::fprintf(stderr, "gix: the game did not start: its window or its start failed; see %s\n",
                     LG_GetChannelPath("init").c_str());
        app->End();
        g_pGameApp = nullptr;
        return kExitFailed;
    }
    Vexlor::SetWindowLostHandler(EndAtLostWindow);
    // Declared after app and therefore destroyed before it: when an exception passes through, the
    // reader thread is stopped while the application it posts to still exists. It also has to
    // precede StartLuaPrintPipe to cover a failure right after the start.
    const WorkerThreadsStopper workerThreadsStopper;
    if (g_Config.m_bEditor)
        StartLuaPrintPipe(app->GetHWND(), APP_MSG_LUA_PRINT);
    LG("init", "init use time = %d ms\n", static_cast<int>(watch.End()));
    if (g_pNetIF)
        g_pNetIF->SetLatestPing(kNetPing);
    if (!cl.inputScript.empty()) {
        auto script = std::make_unique<CInputScript>();
        if (script->Load(cl.inputScript.c_str()))
            app->SetInputScript(std::move(script));
    }

    app->MainLoop();
    // Read while app still exists; it is destroyed a few lines below.
    const int code = app->InputScriptFailed() ? kExitFailed : 0;
    StopLuaPrintPipe();
    app->End();
    g_pGameApp = nullptr;
    app.reset();
    // This copy gives up its place in the counter before gix.exe is started again, so the new copy
    // does not count the old one.
    counter.Close();
    CUdpQueryMgr::Instance().Clear();
    if (g_RunLauncherOnExit && !platform::StartProgram("gix.exe"))
        LG("end", "restart of the program failed\n");
    return code;
}

} // namespace

int WinMain(int argc, char** argv, const WinMainOptions& options)
{
    LG("init", "Define __CATCH\n");
    try {
        // A missing font does not end the program here, since the tools can do without one;
        // RunGame checks the result before it opens the window.
        const bool fontReadable = InstallSystemFont(".\\Font", Vexlor::CVLFont::SystemFaceFile()) != kNoReadableFont;
        if (!CheckDirectXVersion()) {
            platform::MessageBox(Text(kTextOldDevice), "error", platform::MB_OK);
            return 0;
        }
        InstanceCounter counter(options.counterName);
        if (!counter.Open())
            return 0;

        // The arguments are joined into line before ScrubPasswordArguments works on argv, so
        // ParseCommandLine still gets them as they were given.
        const std::string line = JoinArguments(argc, argv);
        ScrubPasswordArguments(argc, argv);
        const CommandLine cl = ParseCommandLine(line);
        // The command line has the last word on editor mode: whatever the configuration file says,
        // the mode is off without the switch, and scene creation with it.
        if (cl.editor) {
            g_Config.m_bEditor = 1;
            g_Config.m_btConsole = 1;
        } else {
            g_Config.m_bEditor = 0;
            g_Config.m_nCreateScene = 0;
        }
        g_nLogNo = counter.GetInstanceNumber();
        const LGInfo lgInfo = MakeLGInfo(counter.GetLogFolder());
        ConfigurePrograms();
        platform::RemoveFile("gix_d.exe");

        // Either switch starts the tool; objTrimBackup decides whether a backup is kept. This path
        // never applies the log settings through LG_Config, so the held lines have to be released
        // by hand.
        if (cl.objTrimBackup || cl.objTrim) {
            // The tool logs into the default folder, as it goes.
            LG_ReleaseHeld();
            return RunObjTrimTool(cl.objTrimBackup);
        }
        // A failed registration is logged and the start goes on.
        if (!RegisterWndClass(kWindowClass))
            LG("init", "window class [%s] registered already\n", kWindowClass);
        return RunGame(cl, counter, lgInfo, fontReadable);
    } catch (const std::exception& e) {
        LG("error", "WinMain: exception [%s]; the program ends\n", e.what());
        platform::MessageBox(e.what(), Text(kTextErrorCaption), platform::MB_OK);
    } catch (...) {
        LG("error", "WinMain: unknown exception; the program ends\n");
        platform::MessageBox(Text(kTextUnknownError), Text(kTextErrorCaption), platform::MB_OK);
    }
    // Both handlers arrive here. Unwinding has already destroyed the application object RunGame
    // owned, so g_pGameApp may point at freed memory until it is cleared.
    CGameApp::ReleaseGui();
    g_pGameApp = nullptr;
    return -1;
}
