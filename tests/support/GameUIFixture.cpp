/*
 * Copies the game folder, starts and ends the application in the copy, and takes screenshots of
 * it. Edits to the copied files belong between SetUp and Start. CaptureScreen and
 * ColoursInRealWindow are two ends of one exchange: the repeated test copies its shot to the path
 * in the environment variable, and the outer run reads the pixels there.
 */
#include "support/GameUIFixture.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"

#include "engine/VLRender.h"

#include "support/Pictures.h"
#include "support/Xvfb.h"

#include <SDL.h>

#include <cstdlib>
#include <set>

#include <filesystem>

namespace fs = std::filesystem;

void GameUIFixture::SetUp()
{
    testsupport::CopyCheckoutGameFolder();
    g_Config.SetDefaults();
    g_Config.m_nCreateScene = 0;
    // The path is relative, so the folder must have been copied first.
    ASSERT_TRUE(g_StringSet.LoadTxt("scripts/table/StringSet.txt"));
}

bool GameUIFixture::Start()
{
    (void)RegisterWndClass("Gix");
    m_app = std::make_unique<CGameApp>();
    g_pGameApp = m_app.get();
    return m_app->Init(nullptr, "Gix", 1024, 768, 32, 0);
}

void GameUIFixture::Stop()
{
    // Without an application there is nothing to end, so a test may call Stop itself before
    // TearDown does.
    if (!m_app)
        return;
    m_app->End();
    GUI::CFormMgr::I().Clear();
    GUI::CGuiData::ClearAllGui();
    GUI::CGuiFont::I().Clear();
    g_pGameApp = nullptr;
    m_app.reset();
    // Messages still queued are dropped, or the next test in this process could receive them.
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
    }
}

void GameUIFixture::EditSample(const char* file, const std::string& from, const std::string& to)
{
    std::string text = testsupport::ReadFile(file);
    const size_t at = text.find(from);
    // A missing text fails the test here, but the assertion leaves only this function; the caller
    // runs on.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    testsupport::WriteFile(file, text);
}

void GameUIFixture::CaptureScreen(const char* file, const char* variable)
{
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen(file));
    const char* copy = std::getenv(variable);
    if (!copy)
        return;
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    EXPECT_NE(std::string(driver), "dummy") << "the run for the real window had no display";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
}

size_t GameUIFixture::ColoursInRealWindow(const char* filter, const char* variable, int left, int top, int right,
                                          int bottom, int step)
{
    const std::string shot = (fs::current_path() / "window.bmp").string();
    int code = -1;
    RunTestInRealWindow(filter, variable, shot, code);
    // A skip or fatal failure inside the call returns only from that call, so it is checked again
    // here.
    if (IsSkipped() || HasFailure())
        return 0;
    EXPECT_EQ(code, 0);
    const testsupport::BmpImage window(shot);
    EXPECT_TRUE(window.IsLoaded());
    std::set<uint32_t> colours;
    // Right and bottom are outside: from 0 to 10 with step 4, the columns read are 0, 4 and 8. The
    // step must be positive.
    for (int y = top; window.IsLoaded() && y < bottom; y += step)
        for (int x = left; x < right; x += step)
            colours.insert(window.At(x, y));
    return colours.size();
}
