#include "AppFixture.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/Path.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void AppFixture::SetUp()
{
    const fs::path source = fs::path(GIX_SOURCE_DIR) / "gamedata/scripts/table";
    m_dir = std::string("app_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_dir);
    fs::create_directories(fs::path(m_dir) / "scripts/table");
    for (const char* name : {"TerrainInfo.txt", "ResourceInfo.txt"})
        fs::copy_file(source / name, fs::path(m_dir) / "scripts/table" / name);
    fs::current_path(m_dir);
    g_StringSet.LoadTxt((source / "StringSet.txt").c_str());
    g_Config.SetDefaults();
    g_GameModules = GameModules{};
    LG_SetDir("log");
    LG_EnableMsgBox(false);
    (void)RegisterWndClass("Gix");
}

void AppFixture::TearDown()
{
    g_GameModules = GameModules{};
    CGameApp::SetCurScene(nullptr);
    LG_CloseAll();
    fs::current_path("..");
}

std::string AppFixture::ReadLog(const char* channel) const
{
    // Channels differing only in case share the file of the first one opened.
    std::ifstream in(platform::ResolvePath(LG_GetDir() + "/" + channel + ".log"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CountingScene::FrameMove(uint32_t)
{
    ++frames;
    if (onFrame)
        onFrame();
    if (quitAfter && frames == quitAfter && g_pGameApp)
        g_pGameApp->SetIsRun(false);
}
