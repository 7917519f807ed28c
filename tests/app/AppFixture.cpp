/*
 * Gives an application test its own working folder and sets the engine's global state to a known
 * start. SetUp enters the folder; TearDown drops forms, hooks, scene and open logs before leaving
 * it. ReadLog reads back what the tested code logged there, and CountingScene counts frames so
 * that a test can end the main loop after a chosen number.
 */
#include "AppFixture.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/Path.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"

#include <filesystem>
#include <fstream>
#include <strings.h>
#include <sstream>

namespace fs = std::filesystem;

void AppFixture::SetUp()
{
    // The message table is read through this path after the folder change below, so GIX_SOURCE_DIR
    // has to be absolute.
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
    // Channels opened by earlier tests reopen in this folder.
    LG_CloseAll();
    DeclareFont();
    LG_SetDir("log");
    LG_EnableMsgBox(false);
    (void)RegisterWndClass("Gix");
}

void AppFixture::DeclareFont()
{
    GUI::CGuiFont::I().Reset();
    GUI::CGuiFont::I().AddFont("font", 0, 12, 12);
}

void AppFixture::TearDown()
{
    GUI::CFormMgr::I().Clear();
    g_GameModules = GameModules{};
    CGameApp::SetCurScene(nullptr);
    LG_CloseAll();
    fs::current_path("..");
}

// Channels that differ only in letter case share one file, named as the
// first of them was spelt.
std::string AppFixture::ReadLog(const char* channel) const
{
    const std::string wanted = std::string(channel) + ".log";
    std::error_code ec;
    // A missing log folder sets ec and gives an empty range, so the result is an empty string, not
    // an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(LG_GetDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (::strcasecmp(name.c_str(), wanted.c_str()) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return {};
}

void CountingScene::FrameMove(uint32_t)
{
    ++frames;
    if (onFrame)
        onFrame();
    // A quitAfter of 0 sets no limit; with 5, the fifth call runs onFrame first and then stops the
    // loop.
    if (quitAfter && frames == quitAfter && g_pGameApp)
        g_pGameApp->SetIsRun(false);
}
