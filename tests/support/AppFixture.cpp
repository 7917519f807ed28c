/*
 * Prepares and clears the process-wide state that tests of the program share: string and game
 * tables, GUI fonts and forms, the current scene and the global application pointer. SetUp lays
 * out data files under the working directory, a test may then start an application and open a
 * scene, and TearDown undoes the globals. Helpers at the end count a scene's frames, run the pack
 * command in-process and remove shared memory names.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "app/WinMain.h"
#include "app/WinWindow.h"
#include "base/SoundManager.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "tables/GameTables.h"

#include "support/GameForms.h"
#include "support/LitTables.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

void AppFixture::SetUp()
{
    const fs::path source = fs::path(GIX_SOURCE_DIR) / "gamedata/scripts/table";
    fs::create_directories("scripts/table");
    // copy_file without options throws when the target exists, so each test needs a working
    // directory without these files.
    for (const char* name : {"TerrainInfo.txt", "ResourceInfo.txt"})
        fs::copy_file(source / name, fs::path("scripts/table") / name);
    g_StringSet.LoadTxt((source / "StringSet.txt").c_str());
    testsupport::WriteGameWindowForms();
    testsupport::CopyLitTables();
    g_Config.SetDefaults();
    DeclareFont();
    (void)RegisterWndClass("Gix");
}

void AppFixture::DeclareFont()
{
    GUI::CGuiFont::I().Reset();
    GUI::CGuiFont::I().AddFont("font", 0, 12, 12);
}

bool AppFixture::StartApp(CGameApp& app)
{
    // Only the address is kept, so the caller's app must outlive its use here, up to TearDown.
    g_pGameApp = &app;
    return app.Init(nullptr, "Gix", 320, 240, 32, 0);
}

CGameScene* AppFixture::OpenHarbourScene(SceneDesc desc)
{
    desc.nType = 1;
    desc.strMapName = "harbor";
    auto scene = std::make_unique<CGameScene>(desc);
    // On failure the unique_ptr destroys the scene, and the current scene is left as it was.
    if (!scene->_InitScene())
        return nullptr;
    // Ownership moves away here, so the result is read back from the application.
    apptest::EnterScene(std::move(scene));
    return CGameApp::GetCurScene();
}

void AppFixture::TearDown()
{
    // A loading screen left counting keeps the sound effects off for the process.
    mus_mgr_enable(true);
    GUI::CFormMgr::I().Clear();
    apptest::LeaveScene();
    g_pGameApp = nullptr;
    ReleaseAllGameTables();
}

void CountingScene::FrameMove(uint32_t)
{
    ++frames;
    if (onFrame)
        onFrame();
    // A quitAfter of 0 never stops the loop; with 3, the third call stops it, after onFrame has
    // run.
    if (quitAfter && frames == quitAfter && g_pGameApp)
        g_pGameApp->SetIsRun(false);
}

int RunPackTool(const char* map)
{
    char a0[] = "gix";
    char a1[] = "pack";
    std::string a2 = map;
    char* argv[] = {a0, a1, a2.data()};
    WinMainOptions options;
    // The process id keeps test processes running side by side from sharing one instance counter.
    options.counterName = "GixPackTest" + std::to_string(::getpid());
    return WinMain(3, argv, options);
}

void RemoveInstanceCounter(const std::string& name)
{
    const std::string shared = "/" + name + "." + std::to_string(::getuid());
    ::shm_unlink(shared.c_str());
    ::shm_unlink((shared + ".alive").c_str());
}
