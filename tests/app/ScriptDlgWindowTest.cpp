// The script console drawn over the game by the application's loop:
// headless, and in a real window under a private X server.
#include "support/AppFixture.h"

#include "support/ProbeWindow.h"
#include "support/SceneRoad.h"

#include "engine/VLRender.h"
#include "platform/Window.h"
#include "scene/GameSDK.h"
#include "scene/ScriptDlg.h"
#include "support/GameForms.h"
#include "support/Pictures.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using guitest::Near;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Set for the run in a real window: the folder that run leaves its
// screenshots in.
constexpr const char* kShotVariable = "GIX_SCRIPT_CONSOLE_SHOTS";
// The console's corner: 300 pixels left of and above the bottom-right one.
constexpr int kLeft = kWidth - 300;
constexpr int kTop = kHeight - 300;
constexpr uint32_t kCaptionBar = 0x0a246a;
constexpr uint32_t kPaper = 0xffffff;

// Dark pixels in an area: drawn text.
int InkIn(const testsupport::BmpImage& picture, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ink += (picture.At(x, y) & 0xffffff) < 0x404040;
    return ink;
}

using ScriptDlgWindow = AppFixture;

} // namespace

TEST_F(ScriptDlgWindow, TheLoopDrawsTheConsoleWithItsInputThenItsHelpPage)
{
    g_Config.m_bEditor = 1;
    testsupport::WriteEditorPanel();
    InitGameSDK();
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", kWidth, kHeight, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    scene->quitAfter = 2;
    apptest::EnterScene(std::move(scene));
    ASSERT_TRUE(platform::IsWindowVisible(g_hScriptDlg)) << "shown at once in editor mode";
    platform::SetWindowText(GetScriptDlgPart(kScriptDlgInput), "SysInfo('hello from the console')");
    EXPECT_EQ(app.MainLoop(), 0);
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("input.bmp"));

    // A press on help; the next frame shows the help page in front.
    ScriptDlgMouseMsg(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MAKELPARAM(kLeft + 100, kTop + 160));
    ASSERT_TRUE(IsScriptDlgHelpChecked());
    app.Vexlor::VLGameApp::Render();
    ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("help.bmp"));
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    const std::string videoDriver = driver;
    app.End();
    g_pGameApp = nullptr;

    for (const char* shot : {"input.bmp", "help.bmp"}) {
        SCOPED_TRACE(shot);
        const testsupport::BmpImage picture(shot);
        ASSERT_TRUE(picture.IsLoaded());
        EXPECT_TRUE(Near(picture.At(kLeft + 200, kTop + 8), kCaptionBar)) << "the caption bar";
        EXPECT_TRUE(Near(picture.At(kLeft + 250, kTop + 100), kPaper)) << "the page in front";
        EXPECT_GT(InkIn(picture, kLeft, kTop + 20, kLeft + 256, kTop + 40), 10) << "its first line of text";
        EXPECT_GT(InkIn(picture, kLeft + 8, kTop + 152, kLeft + 66, kTop + 173), 10) << "the execute button's text";
    }
    const testsupport::BmpImage help("help.bmp");
    EXPECT_GT(InkIn(help, kLeft, kTop + 40, kLeft + 256, kTop + 146), 100) << "the help list runs down the page";

    if (const char* folder = std::getenv(kShotVariable)) {
        EXPECT_NE(videoDriver, "dummy") << "the run for the real window had no display";
        for (const char* shot : {"input.bmp", "help.bmp"})
            fs::copy_file(shot, fs::path(folder) / shot, fs::copy_options::overwrite_existing);
    }
}

// The same run in a real window: this test binary runs the test above again
// on a private X server and keeps that window's screenshots.
TEST_F(ScriptDlgWindow, TheConsoleShowsInARealWindow)
{
    int code = -1;
    RunTestInRealWindow("ScriptDlgWindow.TheLoopDrawsTheConsoleWithItsInputThenItsHelpPage", kShotVariable,
                        fs::current_path().string(), code);
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    for (const char* shot : {"input.bmp", "help.bmp"}) {
        const testsupport::BmpImage window(shot);
        EXPECT_TRUE(window.IsLoaded()) << shot;
        EXPECT_TRUE(Near(window.At(kLeft + 200, kTop + 8), kCaptionBar)) << shot;
    }
}
