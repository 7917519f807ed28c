/*
 * Drives a real application object in a 320 by 240 window and checks who hears each key,
 * character, press and wheel step: the GUI, the scene, the terrain editor or a console. Input goes
 * in by three ways: Send hands a message straight to MsgProc, PushKey and MoveMouse queue SDL
 * events that Frame drains before it steps the engine, and InputApp lets a test call the mouse
 * slots itself. The recording handlers and ListeningScene write to g_Heard, whose order the tests
 * compare. Debug keys work only after Ctrl+F1 has switched them on. A second fixture adds the
 * harbour map for the scene's own keys.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "devtools/CTerrainEditor.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "platform/WinMsg.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "scene/CWorldBigMap.h"
#include "scene/GameSDK.h"
#include "scene/ScriptDlg.h"
#include "world/CCharacter.h"

#include <SDL.h>
#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Who received what, in order.
std::vector<std::string> g_Heard;

// The false lets the key go on: the scene hears "scene key 75" after "gui key 75" in a test below.
bool GuiKeyDown(int& key)
{
    g_Heard.push_back("gui key " + std::to_string(key));
    return false;
}

bool GuiChar(char& ch)
{
    g_Heard.push_back(std::string("gui char ") + ch);
    return false;
}

// A scene that tells what reached it.
class ListeningScene : public CGameScene {
public:
    ListeningScene() : CGameScene(SceneDesc{}) {}
    bool MouseDown(int button) override { return Heard("scene down " + std::to_string(button)); }
    bool MouseUp(int button) override { return Heard("scene up " + std::to_string(button)); }
    bool MouseWheel(int delta) override { return Heard("scene wheel " + std::to_string(delta)); }
    void OnKeyDown(int key) override { Heard("scene key " + std::to_string(key)); }

private:
    // The true comes back through the application's mouse slots, so a test can tell a press the
    // scene took from one that a form held, where the slot gives false.
    static bool Heard(const std::string& what)
    {
        g_Heard.push_back(what);
        return true;
    }
};

// The application with its input slots open to the test.
class InputApp : public CGameApp {
public:
    using CGameApp::HandleKeyDown;
    using CGameApp::OnMouseDblClick;
    using CGameApp::OnMouseDown;
    using CGameApp::OnMouseHold;
    using CGameApp::OnMouseMove;
    using CGameApp::OnMouseUp;
    using CGameApp::OnMouseWheel;
};

class InputRoutingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        g_Heard.clear();
        // GoogleTest builds the fixture anew for each test, so the global has to be pointed at the
        // new application, and that before Init runs.
        g_pGameApp = &m_app;
        ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0));
        // The form manager is reached through one shared instance. Tests that compare the whole of
        // g_Heard also rely on each handler being there once: a second copy would show as a
        // doubled entry.
        GUI::CFormMgr::I().AddKeyDownEvent(GuiKeyDown);
        GUI::CFormMgr::I().AddKeyCharEvent(GuiChar);
        SceneDesc desc;
        desc.nType = 1;
        apptest::EnterScene(std::make_unique<CGameScene>(desc));
        // The first move only tells where the mouse is; the second moves it.
        MoveMouse(10, 10);
        MoveMouse(12, 12);
    }

    void TearDown() override
    {
        // The terrain editor is a global that outlives the fixture, and some tests switch it on or
        // give it a preview. The application ends before the base fixture takes down what it
        // stands on.
        g_TerrainEditor.Init();
        m_app.End();
        AppFixture::TearDown();
    }

    bool Send(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam = 0)
    {
        // The message is handled before this returns, so a test can look at g_Heard on its next
        // line without running a frame.
        return m_app.MsgProc(m_app.GetHWND(), message, wparam, lparam);
    }

    // Keys as the engine polls them: pushed, then one frame.
    void PressKeys(std::initializer_list<SDLKey> keys)
    {
        for (SDLKey key : keys)
            PushKey(key, true);
        // All the keys are down together in this frame, which is what a chord such as Ctrl+F1
        // needs.
        Frame();
        for (SDLKey key : keys)
            PushKey(key, false);
        // The releases get a frame of their own. Queued along with the presses, they would be
        // drained before the engine step, which would then find no key held. The next call also
        // starts with these keys up.
        Frame();
    }

    void Frame()
    {
        platform::MSG msg{};
        // The queue is emptied before the step, so the step sees the input pushed since the last
        // frame.
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
        // The clock is the test's own, 33 more each frame whatever the machine's speed: the two
        // moves of SetUp leave it at 1066. The application's tick and the engine's step get the
        // same value.
        m_tick += 33;
        CGameApp::SetCurTick(m_tick);
        // The qualified name calls the base class's step itself, even where CGameApp has one of
        // its own.
        m_app.VLGameApp::FrameMove(m_tick);
    }

    // The GUI looks at where the mouse is only when it moves or presses.
    void MoveMouse(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<uint16_t>(x);
        event.motion.y = static_cast<uint16_t>(y);
        SDL_PushEvent(&event);
        Frame();
    }

    // Only queues the event; nothing happens until Frame runs. Tests use it in place of PressKeys
    // when a key has to stay down over several frames, and must then push the release themselves.
    static void PushKey(SDLKey key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    InputApp m_app;
    uint32_t m_tick = 1000;
};

} // namespace

TEST_F(InputRoutingTest, ButtonsRepeatAfterTwelveHoldsAndAReleaseAlwaysClearsTheCount)
{
    EXPECT_FALSE(CGameApp::IsMouseContinue(0));
    // The count has to pass twelve: after these holds the button does not repeat yet, the
    // thirteenth hold below makes it do so. Each button has its own count, so button 1 stays
    // still.
    for (int i = 0; i < 12; ++i)
        m_app.OnMouseHold(0);
    EXPECT_FALSE(CGameApp::IsMouseContinue(0));
    m_app.OnMouseHold(0);
    EXPECT_TRUE(CGameApp::IsMouseContinue(0));
    EXPECT_FALSE(CGameApp::IsMouseContinue(1));
    EXPECT_FALSE(CGameApp::IsMouseContinue(3)) << "no such button";

    // With no scene there is nobody to hand the release to. The count must be cleared all the
    // same, or the button would go on repeating in the next scene.
    apptest::LeaveScene();
    m_app.OnMouseUp(0);
    EXPECT_FALSE(CGameApp::IsMouseContinue(0)) << "even without a scene";
}

TEST_F(InputRoutingTest, WhileLoadingKeysCharactersAndMousePositionsAreDropped)
{
    m_app.SetInputReady(false);
    Send(platform::WM_KEYDOWN, 'A');
    Send(platform::WM_CHAR, 'a');
    Send(platform::WM_SYSKEYDOWN, 'H', platform::KF_ALTDOWN_BIT);
    // A known position, so that a dropped move shows: x stays 5 where the message says 100.
    m_app.SetMouseXY(5, 6);
    Send(platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(100, 120));
    EXPECT_TRUE(g_Heard.empty());
    EXPECT_EQ(m_app.GetMouseX(), 5);

    m_app.SetInputReady(true);
    Send(platform::WM_KEYDOWN, 'A');
    Send(platform::WM_CHAR, 'a');
    Send(platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(100, 120));
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"gui key 65", "gui char a"}));
    EXPECT_EQ(m_app.GetMouseX(), 100);
    EXPECT_EQ(m_app.GetMouseY(), 120);
}

TEST_F(InputRoutingTest, ACharacterTheConsoleTakesGoesNoFurtherAndNoCharacterIsLogged)
{
    g_Config.m_btConsole = 1;
    m_app.GetConsole()->Show(true);
    Send(platform::WM_CHAR, 'x');
    EXPECT_EQ(m_app.GetConsole()->GetEditLine(), "x");
    EXPECT_TRUE(g_Heard.empty());

    // The console is still shown; only the switch has changed. So the switch decides that 'y'
    // passes the console by and reaches the GUI.
    g_Config.m_btConsole = 0;
    Send(platform::WM_CHAR, 'y');
    EXPECT_EQ(m_app.GetConsole()->GetEditLine(), "x") << "the console is closed to players";
    EXPECT_EQ(g_Heard, std::vector<std::string>{"gui char y"});
    EXPECT_EQ(ReadLog("key").find("keychar"), std::string::npos);
}

TEST_F(InputRoutingTest, KeyCodesAreLoggedOnlyInEditorModeAndNeverWhileAControlHasTheFocusOrTheConsoleShows)
{
    Send(platform::WM_KEYDOWN, 'P', 7);
    EXPECT_EQ(ReadLog("key"), "");
    g_Config.m_bEditor = 1;
    // 'Q' is 81 and the 7 is the message's lparam, which gives "keydown:81, 7". The line stays in
    // the log, so the check for 'R' below looks for 82 and not for an empty log.
    Send(platform::WM_KEYDOWN, 'Q', 7);
    EXPECT_NE(ReadLog("key").find("keydown:81, 7"), std::string::npos);
    m_app.GetConsole()->Show(true);
    Send(platform::WM_KEYDOWN, 'R', 7);
    EXPECT_EQ(ReadLog("key").find("keydown:82"), std::string::npos) << "the console may be taking a password";
}

TEST_F(InputRoutingTest, CtrlF1SwitchesTheDebugKeysOnlyWithTheConsoleSwitch)
{
    PressKeys({SDLK_LCTRL, SDLK_F1});
    EXPECT_FALSE(m_app.IsDebugKey());
    g_Config.m_btConsole = 1;
    PressKeys({SDLK_LCTRL, SDLK_F1});
    EXPECT_TRUE(m_app.IsDebugKey());
    // Asserted and not just expected, since back() on an empty list is undefined.
    ASSERT_FALSE(m_app.GetTips().empty());
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(102));
    PressKeys({SDLK_LCTRL, SDLK_F1});
    EXPECT_FALSE(m_app.IsDebugKey());
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(103));
}

TEST_F(InputRoutingTest, DebugKeysFlipFollowTheGuiAndTheTipList)
{
    g_Config.m_btConsole = 1;
    PressKeys({SDLK_LCTRL, SDLK_F1});
    ASSERT_TRUE(m_app.IsDebugKey());
    PressKeys({SDLK_c});
    EXPECT_TRUE(m_app.IsCameraFollow());
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(106));
    // These switches are flipped, not set, so each test reads the state first and checks that it
    // changed, whatever it was before.
    const bool guiOn = GUI::CFormMgr::I().GetEnabled();
    PressKeys({SDLK_LCTRL, SDLK_F4});
    EXPECT_NE(GUI::CFormMgr::I().GetEnabled(), guiOn);
    const bool tipsShown = m_app.IsShowTipList();
    PressKeys({SDLK_LCTRL, SDLK_t});
    EXPECT_NE(m_app.IsShowTipList(), tipsShown);
    PressKeys({SDLK_LCTRL, SDLK_k});
    EXPECT_TRUE(m_app.IsChaPhotoBatch());
}

TEST_F(InputRoutingTest, CtrlPSwitchesTheMainCharactersDebugMarkInEditorModeAndCtrlCarriesItToThePick)
{
    // A world scene with room for one character, the main one.
    auto owned = scenetest::MakeScene(scenetest::MakeDesc("", 1, 0, 0, 0));
    // EnterScene takes the ownership; this pointer is good as long as the scene stays the current
    // one.
    CGameScene* scene = owned.get();
    apptest::EnterScene(std::move(owned));
    scene->SetMainCha(0);
    CCharacter* main = CGameScene::GetMainCha();
    ASSERT_NE(main, nullptr);
    main->SetPos(1200, 3400);
    g_Config.m_btConsole = 1;
    PressKeys({SDLK_LCTRL, SDLK_F1});
    ASSERT_TRUE(m_app.IsDebugKey());

    PressKeys({SDLK_LCTRL, SDLK_p});
    EXPECT_EQ(main->GetMarkX(), 0) << "editor mode only";
    // Without the console switch only a game master's character flips the
    // debug keys.
    g_Config.m_btConsole = 0;
    // The debug keys are on already, so a chord that is refused leaves them on. The refusal works
    // both ways: without the switch or the rank they cannot be turned off either.
    PressKeys({SDLK_LCTRL, SDLK_F1});
    EXPECT_TRUE(m_app.IsDebugKey());
    main->SetGMLevel(1);
    PressKeys({SDLK_LCTRL, SDLK_F1});
    EXPECT_FALSE(m_app.IsDebugKey());
    // Back on again, since the presses of Ctrl+P that follow are made with the debug keys on.
    PressKeys({SDLK_LCTRL, SDLK_F1});
    ASSERT_TRUE(m_app.IsDebugKey());
    g_Config.m_bEditor = 1;
    PressKeys({SDLK_LCTRL, SDLK_p});
    EXPECT_EQ(main->GetMarkX(), 1200);
    EXPECT_EQ(main->GetMarkY(), 3400);

    // The mark counts in hundredths of the pick's unit: 15.5 becomes 1550 and 7.25 becomes 725.
    scene->SetPickPos(D3DXVECTOR3(15.5f, 7.25f, 0.0f));
    PushKey(SDLK_LCTRL, true);
    MoveMouse(20, 20);
    EXPECT_EQ(main->GetMarkX(), 1550);
    EXPECT_EQ(main->GetMarkY(), 725);
    PushKey(SDLK_LCTRL, false);
    Frame();

    PressKeys({SDLK_LCTRL, SDLK_p});
    EXPECT_EQ(main->GetMarkX(), 0);
    // A new pick, which would put the mark at 300 if it were still carried; 0 stands for no mark.
    scene->SetPickPos(D3DXVECTOR3(3.0f, 3.0f, 0.0f));
    PushKey(SDLK_LCTRL, true);
    MoveMouse(24, 24);
    EXPECT_EQ(main->GetMarkX(), 0) << "a mark switched off stays off";
    PushKey(SDLK_LCTRL, false);
    Frame();
}

TEST_F(InputRoutingTest, ShiftLeftStartsATimedTurnAndWithDebugKeysTurnsTheCameraInTheSameFrame)
{
    g_Config.m_btConsole = 1;
    PressKeys({SDLK_LCTRL, SDLK_F1});
    ASSERT_TRUE(m_app.IsDebugKey());
    CCameraCtrl& cam = *m_app.GetMainCam();
    cam.EnableRotate(true);
    // With the eye at the origin and the point looked at 10 ahead along y, a turn of 0.4 radians
    // can be read off directly: the point comes to about (-3.894, 9.211).
    cam.m_EyePos = D3DXVECTOR3(0, 0, 0);
    cam.m_RefPos = D3DXVECTOR3(0, 10, 0);
    PressKeys({SDLK_LSHIFT, SDLK_LEFT});
    EXPECT_TRUE(cam.IsTimedTurn());
    // Without camera follow the debug turn goes about the eye, once.
    EXPECT_NEAR(cam.m_RefPos.x, -10.0f * std::sin(0.4f), 1e-4f);
    EXPECT_NEAR(cam.m_RefPos.y, 10.0f * std::cos(0.4f), 1e-4f);
}

TEST_F(InputRoutingTest, WheelZoomsUnlessTheEditorPreviewsAPlacement)
{
    CCameraCtrl& cam = *m_app.GetMainCam();
    g_Config.m_bEditor = 1;
    g_TerrainEditor.SetEnable(1);
    g_TerrainEditor.m_nPreviewType = 5;
    EXPECT_FALSE(m_app.OnMouseWheel(120));
    EXPECT_TRUE(g_Heard.empty()) << "the editor takes the wheel instead of the scene";
    EXPECT_FALSE(cam.IsTimedZoom()) << "the wheel turns the preview instead";

    // The editor stays enabled; only the preview is gone, and that is enough to give the wheel
    // back to the camera.
    g_TerrainEditor.m_nPreviewType = 0;
    m_app.OnMouseWheel(-120);
    EXPECT_TRUE(cam.IsTimedZoom());
}

TEST_F(InputRoutingTest, TheEditorTakesTheMouseBeforeTheScene)
{
    g_Config.m_bEditor = 1;
    g_TerrainEditor.SetEnable(1);
    EXPECT_FALSE(m_app.OnMouseDown(0));
    EXPECT_FALSE(m_app.OnMouseUp(0));
    EXPECT_TRUE(g_Heard.empty()) << "the scene gets neither press nor release";
}

TEST_F(InputRoutingTest, ScreenSwitchRenewsTheCaptionOnlyWhenItSucceeds)
{
    const auto caption = [&] {
        char text[512] = {};
        platform::GetWindowText(m_app.GetHWND(), text, sizeof(text));
        return std::string(text);
    };
    // The caption pads the version with 140 blanks on a 1024-pixel screen.
    const std::string wide(140, ' ');
    ASSERT_TRUE(m_app.SetScreen(1024, 768, 80, false));
    EXPECT_EQ(Vexlor::g_Render.GetScrWidth(), 1024);
    EXPECT_NE(caption().find(wide), std::string::npos);
    EXPECT_NE(ReadLog("video").find("GetRender SetScreen w = 1024, h = 768"), std::string::npos);

    // A video driver that cannot start refuses every mode.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("SDL_VIDEODRIVER", "none", 1);
    EXPECT_FALSE(m_app.SetScreen(640, 480, 80, false));
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_NE(ReadLog("video").find("[MSG]ToggleFullScreen error"), std::string::npos);
    // A refused switch leaves the caption of the 1024-pixel screen, blanks and all, and writes no
    // line for the 640-pixel size.
    EXPECT_NE(caption().find(wide), std::string::npos) << "the caption stays";
    EXPECT_EQ(ReadLog("video").find("w = 640"), std::string::npos);
    // Video was shut down above to make the switch fail. It has to run again with a screen of the
    // first size before the fixture is taken down.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_TRUE(Vexlor::g_Render.OpenScreen(320, 240, 32, false));
}

TEST_F(InputRoutingTest, KeysReachTheGuiThenTheSceneAndTheMouseReachesTheSceneOnlyOffTheForms)
{
    apptest::EnterScene(std::make_unique<ListeningScene>());
    Send(platform::WM_KEYDOWN, 'K');
    EXPECT_TRUE(m_app.OnMouseDown(0));
    EXPECT_TRUE(m_app.OnMouseUp(0));
    m_app.OnMouseWheel(120);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"gui key 75", "scene key 75", "scene down 0", "scene up 0",
                                                 "scene wheel 120"}));

    g_Heard.clear();
    auto* form = new GUI::CForm("frmCover");
    // As large as the window, so the mouse is over the form wherever it stands.
    form->SetSize(320, 240);
    // A ground, as the scripts give a window: the form takes the mouse
    // between its controls.
    form->GetFrameImage()->SetImage(GUI::CFramePic::ppCenter, 0, 0, 0, 8, 8);
    form->Refresh();
    form->Show();
    // Showing a form under a resting mouse is not enough: the GUI finds out what lies beneath it
    // on a move, so the state is asserted only after one.
    MoveMouse(30, 30);
    ASSERT_EQ(GUI::CFormMgr::GetMouseState(), 1);
    // Thirteen holds make the button repeat, so the false at the end shows that the count was
    // cleared although the form kept the release from the scene.
    for (int i = 0; i < 13; ++i)
        m_app.OnMouseHold(0);
    EXPECT_FALSE(m_app.OnMouseDown(0));
    EXPECT_FALSE(m_app.OnMouseUp(0));
    EXPECT_TRUE(g_Heard.empty()) << "the form holds the mouse";
    EXPECT_FALSE(CGameApp::IsMouseContinue(0)) << "the release still clears the hold count";
}

TEST_F(InputRoutingTest, CtrlDShowsOrHidesTheScriptConsoleInEditorModeOnlyAndTheConsoleKeepsItsPresses)
{
    ASSERT_TRUE(platform::IsWindow(g_hScriptDlg)) << "the start-up makes the console";
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg)) << "hidden outside editor mode";
    PressKeys({SDLK_LCTRL, SDLK_d});
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg));

    g_Config.m_bEditor = 1;
    PressKeys({SDLK_LCTRL, SDLK_d});
    ASSERT_TRUE(platform::IsWindowVisible(g_hScriptDlg));
    // The console's corner lies 300 pixels left of and above the window's
    // bottom-right corner: (20, -60) here.
    apptest::EnterScene(std::make_unique<ListeningScene>());
    g_Heard.clear();
    MoveMouse(40, 100);
    // The point lies 20 right of and 160 below the console's corner, so inside it. The press is
    // sent as a message because that is the way to the console's controls; the file it leaves is
    // the trace of it.
    Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MAKELPARAM(40, 100));
    EXPECT_TRUE(std::filesystem::exists("tmp.txt")) << "the press reached the execute part";
    EXPECT_FALSE(m_app.OnMouseDown(0));
    EXPECT_TRUE(g_Heard.empty()) << "the scene hears nothing of it";

    PressKeys({SDLK_LCTRL, SDLK_d});
    EXPECT_FALSE(platform::IsWindowVisible(g_hScriptDlg));
}

TEST_F(InputRoutingTest, TheScriptKeyTestReadsTheLowByteOfTheKeyNumber)
{
    InitGameSDK();
    lua_State* L = GetGameSDKState();
    const auto keyDown = [L](int key) {
        lua_getglobal(L, "IsKeyDown");
        lua_pushnumber(L, key);
        lua_call(L, 1, 1);
        const int held = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return held;
    };
    PushKey(SDLK_w, true);
    Frame();
    EXPECT_EQ(keyDown(0x11), 1);
    // Only the low byte counts: 0x111 & 0xFF is 0x11, the key W held here. 0x12 shows that a
    // neighbouring key is not taken for it.
    EXPECT_EQ(keyDown(0x111), 1);
    EXPECT_EQ(keyDown(0x12), 0);
    PushKey(SDLK_w, false);
    Frame();
    EXPECT_EQ(keyDown(0x111), 0);
}

TEST_F(InputRoutingTest, AltMAndAltMinusOnTheNumberPadFlipTheMinimap)
{
    CGameScene* scene = CGameApp::GetCurScene();
    // The cases share one scene, so each expected value builds on the one before: shown, hidden,
    // then two keys that must change nothing, then shown again. Changing their order changes the
    // values.
    const struct {
        platform::WPARAM key;
        bool alt;
        int shown;
    } kCases[] = {
        {'M', true, 1}, {platform::VK_SUBTRACT, true, 0}, {'H', true, 0}, {'M', false, 0}, {'M', true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        // Alt is read from the bit in lparam, so the same message without it leaves the minimap
        // alone.
        Send(platform::WM_SYSKEYDOWN, c.key, c.alt ? platform::KF_ALTDOWN_BIT : 0);
        EXPECT_EQ(scene->IsMinimapShow(), c.shown);
    }
}

TEST_F(InputRoutingTest, TheScenesDeveloperKeysActInTheirOrderOnePerFrame)
{
    g_Config.m_btConsole = 1;
    PressKeys({SDLK_LCTRL, SDLK_F1});
    ASSERT_TRUE(m_app.IsDebugKey());
    CGameScene* scene = CGameApp::GetCurScene();
    const bool path = CGameScene::IsShowPath();
    PressKeys({SDLK_x});
    EXPECT_NE(CGameScene::IsShowPath(), path);
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(338));

    // V comes before F8 in the table: only the draw mode flips.
    const int drawMode = scene->GetObjDrawMode();
    const int objects = scene->IsShowSceneObj();
    // Both keys go down in one frame, and the first match in the table ends the search. F8 is
    // therefore pressed alone afterwards to show that it does work.
    PressKeys({SDLK_v, SDLK_F8});
    EXPECT_NE(scene->GetObjDrawMode(), drawMode);
    EXPECT_EQ(scene->IsShowSceneObj(), objects);
    PressKeys({SDLK_F8});
    EXPECT_NE(scene->IsShowSceneObj(), objects);
    // The tip tells the new state: 337 if the objects were shown before the press, 336 if they
    // were not.
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(objects ? 337 : 336));

    PressKeys({SDLK_m});
    EXPECT_FALSE(CGameScene::GetWorldBigMap().IsLoaded()) << "no map: the big map does not load";
}

namespace {

// The developer keys again, in a scene on the sample harbour map.
class SceneKeysTest : public InputRoutingTest {
protected:
    void SetUp() override
    {
        InputRoutingTest::SetUp();
        std::filesystem::create_directories("map");
        // The copy throws if the map is there already, so each test needs a working folder without
        // it.
        std::filesystem::copy_file(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/map/harbor.map",
                                   "map/harbor.map");
        SceneDesc desc;
        desc.strMapName = "harbor";
        auto scene = std::make_unique<CGameScene>(desc);
        ASSERT_TRUE(scene->_InitScene());
        // Replaces the scene without a map that the base fixture entered.
        apptest::EnterScene(std::move(scene));
        g_Config.m_btConsole = 1;
        // The debug keys are on from here in every test of this fixture; another Ctrl+F1 would
        // switch them off.
        PressKeys({SDLK_LCTRL, SDLK_F1});
        ASSERT_TRUE(m_app.IsDebugKey());
    }
    void TearDown() override
    {
        // A test that stops at a failed check may leave a capture state on, so both are ended
        // while the application still runs.
        m_app.EnableSprintAvi(0);
        m_app.EnableSprintSmMap(0);
        InputRoutingTest::TearDown();
    }

    // Asks the current scene anew at each call, so no pointer is kept past a change of scene.
    static Vexlor::VLMap* Map() { return CGameApp::GetCurScene()->GetTerrain(); }
    // Counts the pictures lying directly in the folder, and gives 0 while there is no folder.
    // Nothing is removed between presses, so the tests expect running totals.
    static int ShotCount()
    {
        int count = 0;
        if (std::filesystem::exists("screenshot"))
            for (const auto& entry : std::filesystem::directory_iterator("screenshot"))
                count += entry.path().extension() == ".bmp";
        return count;
    }
};

TEST_F(SceneKeysTest, NineShrinksTheShownTilesDownToEightAndZeroGrowsThem)
{
    Map()->SetShowSize(10, 12);
    // 10 by 12 becomes 9 by 11, then 8 by 10. The last two presses change nothing, since the width
    // is no longer above 8, and this holds the height at 10 too.
    for (int i = 0; i < 4; ++i)
        PressKeys({SDLK_9});
    EXPECT_EQ(Map()->GetShowWidth(), 8);
    EXPECT_EQ(Map()->GetShowHeight(), 10) << "both shrink only while both are above 8";
    PressKeys({SDLK_0});
    EXPECT_EQ(Map()->GetShowWidth(), 9);
    EXPECT_EQ(Map()->GetShowHeight(), 11);

    // The keys are read in a frame where some key went down. 0 held while
    // another key goes down counts no more; F11 is tested held, and
    // switches the kind lists again.
    PushKey(SDLK_0, true);
    Frame();
    PushKey(SDLK_q, true);
    Frame();
    PushKey(SDLK_0, false);
    PushKey(SDLK_q, false);
    Frame();
    // From 9 to 10 for the press of 0 itself and nothing for Q's frame; a key tested as held would
    // have given 11.
    EXPECT_EQ(Map()->GetShowWidth(), 10);
    CGameScene* scene = CGameApp::GetCurScene();
    const int lists = scene->IsShowTypeLists();
    PushKey(SDLK_F11, true);
    Frame();
    EXPECT_NE(scene->IsShowTypeLists(), lists);
    EXPECT_STREQ(m_app.GetTips().back().szText, g_StringSet.GetString(lists ? 216 : 215));
    PushKey(SDLK_q, true);
    Frame();
    // Two flips, one for F11's own press and one for Q's, bring the first state back. The releases
    // below flip nothing, as no key goes down in that frame.
    EXPECT_EQ(scene->IsShowTypeLists(), lists) << "still held";
    PushKey(SDLK_F11, false);
    PushKey(SDLK_q, false);
    Frame();
    EXPECT_EQ(scene->IsShowTypeLists(), lists);
}

TEST_F(SceneKeysTest, PrintScreenShootsCtrlStartsTheVideoStateAndShiftAlsoTheMinimapCapture)
{
    // The application takes its own shot of every Print Screen as well.
    PressKeys({SDLK_PRINT});
    // One shot from the application and one from the scene.
    EXPECT_EQ(ShotCount(), 2);
    EXPECT_FALSE(m_app.IsEnableSpAvi());
    EXPECT_FALSE(m_app.IsEnableSpSmMap());

    PressKeys({SDLK_LSHIFT, SDLK_PRINT});
    EXPECT_EQ(ShotCount(), 4);
    EXPECT_TRUE(m_app.IsEnableSpSmMap()) << "a map is loaded";

    PressKeys({SDLK_LCTRL, SDLK_PRINT});
    EXPECT_TRUE(m_app.IsEnableSpAvi());
    EXPECT_EQ(ShotCount(), 5) << "the scene starts the video capture instead of a shot";
    PressKeys({SDLK_PRINT});
    EXPECT_FALSE(m_app.IsEnableSpAvi()) << "a running capture stops first";
    // Only the application's shot is added: the scene spends this press on stopping the capture.
    EXPECT_EQ(ShotCount(), 6);
    EXPECT_FALSE(std::filesystem::exists("screenshot/avi")) << "no video is written";

    // Still on from the Shift press above. It is cleared so that the false at the end can only
    // come from the scene without a map, which still takes its shot: 6 and 2 make 8.
    m_app.EnableSprintSmMap(0);
    apptest::EnterScene(std::make_unique<CGameScene>(SceneDesc{}));
    PressKeys({SDLK_LSHIFT, SDLK_PRINT});
    EXPECT_EQ(ShotCount(), 8);
    EXPECT_FALSE(m_app.IsEnableSpSmMap()) << "no map, no minimap capture";
}

} // namespace
