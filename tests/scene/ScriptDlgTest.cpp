/*
 * Drives the script console the way its main window would: presses go in through
 * ScriptDlgMouseMsg, keys through SendMessage to the window that GetScriptDlgKeyboard names. Each
 * test first calls Make, which picks the mode in g_Config and creates the console behind the
 * global g_hScriptDlg. Results are read back from window visibility and text, and from the files
 * that a run leaves behind: tmp.txt, the named logs and lua_err.txt. Those files are why the
 * fixture builds on the scene test directory.
 */
#include "support/SceneTestDir.h"

#include "base/GameConfig.h"
#include "platform/Window.h"
#include "scene/GameSDK.h"
#include "scene/ScriptDlg.h"
#include "support/SavedValue.h"

#include <string>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

constexpr int kMainWidth = 800;
constexpr int kMainHeight = 600;

platform::LRESULT MainProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

// A console made for a main window of 800 x 600 pixels, in the mode the
// test names, over a fresh built-in state.
class ScriptDlgTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        (void)platform::RegisterClass(platform::WindowClass{"ScriptDlgTestMain", &MainProc, 0});
        m_main = platform::CreateWindow("ScriptDlgTestMain", "", platform::WS_VISIBLE, 0, 0, kMainWidth,
                                        kMainHeight, nullptr, 0, nullptr);
        ASSERT_NE(m_main, nullptr);
        InitGameSDK();
    }
    void TearDown() override
    {
        platform::DestroyWindow(m_main);
        SceneTestDir::TearDown();
    }

    // Has to run before any helper that uses g_hScriptDlg. The mode goes into g_Config first
    // because CreateScriptDlg is not given it as an argument.
    void Make(bool editor)
    {
        g_Config.m_bEditor = editor ? 1 : 0;
        CreateScriptDlg(nullptr, m_main);
        ASSERT_TRUE(platform::IsWindow(g_hScriptDlg));
    }
    // A left press at the middle of a part, as the main window hears it.
    bool Press(int id)
    {
        int dialogX = 0;
        int dialogY = 0;
        int x = 0;
        int y = 0;
        platform::RECT size{};
        platform::GetWindowPos(g_hScriptDlg, dialogX, dialogY);
        platform::GetWindowPos(GetScriptDlgPart(id), x, y);
        platform::GetClientRect(GetScriptDlgPart(id), &size);
        // Part positions count from 20 pixels below the console's top. With the console at (500,
        // 300) and a part of 80 x 20 at (10, 30), the press lands at (550, 360).
        return Click(dialogX + x + size.right / 2, dialogY + 20 + y + size.bottom / 2);
    }
    static bool Click(int x, int y)
    {
        return ScriptDlgMouseMsg(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                                 platform::MAKELPARAM(uint16_t(x), uint16_t(y)));
    }
    static bool Shown(int id) { return platform::IsWindowVisible(GetScriptDlgPart(id)); }
    static std::string TextOf(int id)
    {
        // The help page is compared whole, so its text has to fit in this buffer together with the
        // closing zero.
        char text[9000] = {};
        platform::GetWindowText(GetScriptDlgPart(id), text, sizeof(text));
        return text;
    }

    platform::HWND m_main = nullptr;
    // Make overwrites m_bEditor in the global, so the fixture holds this member on g_Config for
    // the length of each test.
    testsupport::SavedValue<GameConfig> m_config{g_Config};
};

} // namespace

TEST_F(ScriptDlgTest, ShowsAtOnceOnlyInEditorModeNearTheBottomRightCorner)
{
    Make(false);
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg));
    Make(true);
    EXPECT_TRUE(platform::IsWindowVisible(g_hScriptDlg));
    int x = 0;
    int y = 0;
    platform::GetWindowPos(g_hScriptDlg, x, y);
    // 800 - 300 = 500 and 600 - 300 = 300, so the other tests can press at fixed points inside or
    // outside the console.
    EXPECT_EQ(x, kMainWidth - 300);
    EXPECT_EQ(y, kMainHeight - 300);
    EXPECT_TRUE(IsScriptDlgAt(x + 5, y + 5));
    EXPECT_FALSE(IsScriptDlgAt(x - 1, y + 5));

    EXPECT_TRUE(Shown(kScriptDlgInput));
    EXPECT_FALSE(Shown(kScriptDlgHelpPage));
    std::string help;
    for (const std::string& entry : GetGameSDKHelpList())
        help += entry + "\r\n";
    EXPECT_EQ(TextOf(kScriptDlgHelpPage), help);
    EXPECT_NE(help.find("[camera]\r\ncamGetCenter\r\n"), std::string::npos);
}

TEST_F(ScriptDlgTest, ExecuteWritesTheInputToTmpTxtAndRunsIt)
{
    Make(true);
    platform::SetWindowText(GetScriptDlgPart(kScriptDlgInput), "LG('console', 'ran')");
    EXPECT_TRUE(Press(kScriptDlgExecute));
    EXPECT_EQ(ReadFile("tmp.txt"), "LG('console', 'ran')");
    EXPECT_EQ(ReadLogText("console"), "ran\n");

    // 9002 characters, of which 8191 reach the file: the two dashes and 8189 times "x". The dashes
    // make the text a Lua comment, so the cut leaves a script that still runs without effect.
    const std::string longText = "--" + std::string(9000, 'x');
    platform::SetWindowText(GetScriptDlgPart(kScriptDlgInput), longText.c_str());
    EXPECT_TRUE(Press(kScriptDlgExecute));
    EXPECT_EQ(ReadFile("tmp.txt"), longText.substr(0, 8191));

    EXPECT_TRUE(Press(kScriptDlgClear));
    EXPECT_EQ(TextOf(kScriptDlgInput), "");
    // Emptied beforehand, so that text found after the run could only come from that run.
    WriteFile("lua_err.txt", "");
    EXPECT_TRUE(Press(kScriptDlgExecute));
    EXPECT_EQ(ReadFile("tmp.txt"), "");
    EXPECT_EQ(ReadFile("lua_err.txt"), "") << "an empty input runs without effect";

    platform::SetWindowText(GetScriptDlgPart(kScriptDlgInput), "this is no Lua");
    EXPECT_TRUE(Press(kScriptDlgExecute));
    EXPECT_NE(ReadFile("lua_err.txt").find("tmp.txt"), std::string::npos) << "the error goes to the error file";
}

TEST_F(ScriptDlgTest, HelpSwapsThePagesExitHidesAndTheToggleShowsTheHelpPageAgain)
{
    Make(true);
    EXPECT_TRUE(Press(kScriptDlgHelp));
    EXPECT_TRUE(IsScriptDlgHelpChecked());
    EXPECT_FALSE(Shown(kScriptDlgInput));
    EXPECT_TRUE(Shown(kScriptDlgHelpPage));
    EXPECT_TRUE(Press(kScriptDlgExit));
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg));
    // The point (550, 350) lies inside the area the console covered, so only its being hidden can
    // make it refuse the press.
    EXPECT_FALSE(Click(kMainWidth - 250, kMainHeight - 250)) << "a hidden console takes no press";

    ToggleScriptDlg();
    EXPECT_TRUE(platform::IsWindowVisible(g_hScriptDlg));
    EXPECT_TRUE(Shown(kScriptDlgHelpPage)) << "the help page is still in front";
    EXPECT_TRUE(Press(kScriptDlgHelp));
    EXPECT_TRUE(Shown(kScriptDlgInput));
    EXPECT_FALSE(Shown(kScriptDlgHelpPage));
    ToggleScriptDlg();
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg));
}

TEST_F(ScriptDlgTest, TheInputTakesTheKeyboardUntilAPressElsewhere)
{
    Make(true);
    EXPECT_EQ(GetScriptDlgKeyboard(), nullptr);
    EXPECT_TRUE(Press(kScriptDlgInput));
    platform::HWND input = GetScriptDlgKeyboard();
    ASSERT_EQ(input, GetScriptDlgPart(kScriptDlgInput));
    // The cast keeps a char above 127 from turning into a huge WPARAM through sign extension.
    for (char c : std::string("LG('keys', 'typed')"))
        platform::SendMessage(input, platform::WM_CHAR, static_cast<unsigned char>(c), 0);
    platform::SendMessage(input, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
    EXPECT_EQ(ReadLogText("keys"), "typed\n") << "Enter executes";
    // Enter neither clears the input nor adds a line break to it.
    EXPECT_EQ(TextOf(kScriptDlgInput), "LG('keys', 'typed')");

    // The console starts at (500, 300). It returns false for this press but still gives up the
    // keyboard because of it.
    EXPECT_FALSE(Click(10, 10)) << "a press outside is the game's";
    EXPECT_EQ(GetScriptDlgKeyboard(), nullptr);
    EXPECT_TRUE(Press(kScriptDlgInput));
    platform::SendMessage(GetScriptDlgKeyboard(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg)) << "Escape exits";
    EXPECT_EQ(GetScriptDlgKeyboard(), nullptr);
}
