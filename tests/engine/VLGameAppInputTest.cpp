/*
 * Feeds made-up SDL keyboard, mouse and window events to the engine and checks the two ways an
 * application sees them: as window messages, and as state and notices updated once per frame. The
 * Push helpers queue events, DispatchAll turns them into messages, and m_app.Frame then brings the
 * polled state up to date. Messages therefore arrive at once, while a press and release that fall
 * between two frames are spread over two of them. Messages and notices pile up until a test clears
 * them, so many of the expected counts cover several steps.
 */
#include "EngineTestApp.h"

#include "engine/VLKeys.h"
#include "platform/EditControl.h"
#include "platform/Tick.h"

#include <gtest/gtest.h>

using namespace enginetest;
using namespace Vexlor;
using namespace platform;

namespace {

class VLGameAppInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClass();
        ASSERT_TRUE(m_app.Init(nullptr, kClassName, 320, 240, 32, 0));
        DispatchAll();
        // Opening the window leaves messages behind, and the first frame may leave notices. Both
        // lists are emptied so that tests see just what their own events cause.
        Messages().clear();
        m_app.Frame(m_tick.Now());
        m_app.notices.clear();
    }
    void TearDown() override { m_app.End(); }

    // Dispatches what arrived and runs one frame.
    void Step()
    {
        DispatchAll();
        // The clock moves before the frame runs, so successive frames see ticks 33 ms apart.
        m_tick.clock.Advance(33);
        m_app.Frame(m_tick.Now());
    }

    // The manual clock starts at 1000 and GetTickCount reads it, so time passes only when a test
    // advances it. Being declared before m_app, it is in place when the application is constructed
    // and outlives it.
    struct Clock {
        ScopedManualTick clock{1000};
        uint32_t Now() const { return GetTickCount(); }
    } m_tick;
    TestApp m_app;
};

// Keeps the order of arrival, so comparing with a list checks order and count together; no message
// gives an empty list.
std::vector<WPARAM> WParams(uint32_t message)
{
    std::vector<WPARAM> values;
    for (const MSG& m : MessagesOf(message))
        values.push_back(m.wParam);
    return values;
}

} // namespace

TEST_F(VLGameAppInput, KeyPressArrivesAsKeyDownCharAndKeyUpAndAsAPolledEdge)
{
    PushKey(SDLK_a, true, 'a');
    PushKey(SDLK_a, false);
    DispatchAll();
    const auto downs = MessagesOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, WPARAM('A'));
    // Bits 16 to 23 of lParam carry the scan code, which has to equal the DIK code used for
    // polling. wParam carries the virtual key, the capital letter, while WM_CHAR carries the typed
    // 'a'.
    EXPECT_EQ((downs[0].lParam >> 16) & 0xff, DIK_A);
    EXPECT_EQ(downs[0].lParam & KF_UP_BIT, 0);
    EXPECT_EQ(WParams(WM_CHAR), std::vector<WPARAM>{'a'});
    const auto ups = MessagesOf(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE(ups[0].lParam & KF_UP_BIT, 0);

    // Pressed and let go before the frame: held in the frame that sees the
    // press, up in the next.
    m_app.Frame(2000);
    EXPECT_TRUE(m_app.IsKeyDown(DIK_A));
    EXPECT_TRUE(m_app.IsKeyContinue(DIK_A));
    EXPECT_EQ(m_app.notices, (std::vector<std::string>{"keydown 0"}));
    m_app.notices.clear();
    // The release was dispatched before the first frame but shows up only here. Applying it at
    // once would have hidden the press from anything that polls.
    m_app.Frame(2033);
    EXPECT_FALSE(m_app.IsKeyDown(DIK_A));
    EXPECT_FALSE(m_app.IsKeyContinue(DIK_A));
    EXPECT_EQ(m_app.notices, (std::vector<std::string>{"keyup 0"}));
}

// Ctrl+L typed quickly lets both keys go before the next frame: the frame
// that sees the L finds the Ctrl held, and the next one sees both go up.
TEST_F(VLGameAppInput, QuickCtrlCombinationWithinOneFrameFindsTheCtrlHeld)
{
    PushKey(SDLK_LCTRL, true);
    // 0x0C is the control character of Ctrl+L: 'L' is 0x4C, and its low five bits are 0x0C.
    PushKey(SDLK_l, true, 0x0C, KMOD_LCTRL);
    PushKey(SDLK_l, false, 0, KMOD_LCTRL);
    PushKey(SDLK_LCTRL, false);
    m_app.notices.clear();
    Step();
    EXPECT_TRUE(m_app.IsKeyDown(DIK_L));
    EXPECT_TRUE(m_app.IsCtrlPress());
    // Ctrl and L both went down in this frame, yet a single notice is expected.
    EXPECT_EQ(m_app.notices, std::vector<std::string>{"keydown 0"});
    m_app.notices.clear();
    Step();
    EXPECT_FALSE(m_app.IsKeyContinue(DIK_L));
    EXPECT_FALSE(m_app.IsCtrlPress());
    EXPECT_EQ(m_app.notices, std::vector<std::string>{"keyup 0"});
}

TEST_F(VLGameAppInput, HeldKeyIsAnEdgeOnceAndContinuesUntilReleased)
{
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_LEFT, true);
    Step();
    EXPECT_TRUE(m_app.IsKeyDown(DIK_LEFT));
    EXPECT_TRUE(m_app.IsCtrlPress());
    EXPECT_FALSE(m_app.IsShiftPress());
    PushKey(SDLK_LEFT, true);  // the key repeats while held
    Step();
    // The repeat brings a message but no new edge: IsKeyDown answers for the frame that first sees
    // the press, IsKeyContinue for as long as the key is held.
    EXPECT_FALSE(m_app.IsKeyDown(DIK_LEFT));
    EXPECT_TRUE(m_app.IsKeyContinue(DIK_LEFT));
    const auto downs = MessagesOf(WM_KEYDOWN);
    // The messages of both steps are still listed: Ctrl, the first press of the arrow, then its
    // repeat.
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[1].wParam, WPARAM(VK_LEFT));
    EXPECT_EQ(downs[1].lParam & KF_REPEAT_BIT, 0);
    EXPECT_NE(downs[2].lParam & KF_REPEAT_BIT, 0);
    EXPECT_NE(downs[2].lParam & KF_EXTENDED_BIT, 0);
    PushKey(SDLK_LEFT, false);
    PushKey(SDLK_LCTRL, false);
    Step();
    EXPECT_FALSE(m_app.IsKeyContinue(DIK_LEFT));
    EXPECT_FALSE(m_app.IsCtrlPress());
}

TEST_F(VLGameAppInput, AltCombinationsAndF10AreSystemKeysWithoutCharacters)
{
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_m, true, 'm', KMOD_LALT);
    PushKey(SDLK_m, false, 0, KMOD_LALT);
    PushKey(SDLK_LALT, false);
    PushKey(SDLK_F10, true);
    PushKey(SDLK_F10, false);
    DispatchAll();
    // Alt turns M into a system key, while F10 is one by itself, with Alt already released. M was
    // pushed with the character 'm', and no WM_CHAR may come of it.
    EXPECT_EQ(WParams(WM_SYSKEYDOWN), (std::vector<WPARAM>{VK_MENU, 'M', VK_F10}));
    EXPECT_EQ(WParams(WM_SYSKEYUP), (std::vector<WPARAM>{'M', VK_MENU, VK_F10}));
    EXPECT_TRUE(MessagesOf(WM_KEYDOWN).empty());
    EXPECT_TRUE(MessagesOf(WM_CHAR).empty());
    // Index 1 is M, the key pressed while Alt was down.
    EXPECT_NE(MessagesOf(WM_SYSKEYDOWN)[1].lParam & KF_ALTDOWN_BIT, 0);
}

TEST_F(VLGameAppInput, CtrlCombinationsTypeOnlyControlCharacters)
{
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_l, true, 0x0C, KMOD_LCTRL);
    // With Ctrl held, '1' is no control character, so the key press is reported but nothing is
    // typed. The same key types '1' once Ctrl is up.
    PushKey(SDLK_1, true, '1', KMOD_LCTRL);
    PushKey(SDLK_LCTRL, false);
    PushKey(SDLK_1, true, '1');
    DispatchAll();
    EXPECT_EQ(WParams(WM_KEYDOWN), (std::vector<WPARAM>{VK_CONTROL, 'L', '1', '1'}));
    EXPECT_EQ(WParams(WM_CHAR), (std::vector<WPARAM>{0x0C, '1'}));
}

TEST_F(VLGameAppInput, ChineseCharacterReachesTheFocusedEditChildAsTwoGbkBytes)
{
    const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_app.GetHWND(), 1000, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    PushKey(SDLK_UNKNOWN, true, 0x4E2D);  // typed through an input method
    PushKey(SDLK_x, true, 'x');
    DispatchAll();
    // The character becomes the GBK bytes D6 D0, lead byte first. The final x is the typed letter;
    // as it is no hex digit, it does not extend the escape before it.
    EXPECT_EQ(GetEditBuffer(edit)->GetText(), "\xD6\xD0x");
    EXPECT_TRUE(MessagesOf(WM_CHAR).empty());  // they went to the child, not the main window
    SetFocus(m_app.GetHWND());
    // A character without a GBK form must vanish completely. The next one, 0x6587, arrives as CE
    // C4 in two WM_CHAR messages of one byte each.
    PushKey(SDLK_UNKNOWN, true, 0x0E01);  // a Thai letter: GBK does not have it
    PushKey(SDLK_UNKNOWN, true, 0x6587);
    DispatchAll();
    EXPECT_EQ(WParams(WM_CHAR), (std::vector<WPARAM>{0xCE, 0xC4}));
}

TEST_F(VLGameAppInput, MouseMovesAndClicksArriveAsMessagesNoticesAndKeyBits)
{
    PushMotion(10, 20);
    PushMotion(15, 22);
    PushButton(SDL_BUTTON_LEFT, true, 15, 22);
    Step();
    EXPECT_EQ(m_app.GetMouseX(), 15);
    EXPECT_EQ(m_app.GetMouseY(), 22);
    EXPECT_TRUE(m_app.IsMouseButtonPress(0));
    EXPECT_EQ(m_app.lastMouseKeyBits, uint32_t(VL_MOUSE_LDOWN | VL_MOUSE_DOWN | VL_MOUSE_MOVE));
    // Two motions before the frame are merged into one move notice, and it comes before the press.
    EXPECT_EQ(m_app.notices, (std::vector<std::string>{"move 5002", "down 0"}));
    const auto down = MessagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, MK_LBUTTON);
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 22);

    m_app.notices.clear();
    Step();
    // A button that stays down with no new event is reported as held, not as pressed again.
    EXPECT_EQ(m_app.notices, std::vector<std::string>{"hold 0"});
    m_app.notices.clear();
    PushButton(SDL_BUTTON_LEFT, false, 15, 22);
    PushButton(SDL_BUTTON_RIGHT, true, 15, 22);
    Step();
    EXPECT_EQ(m_app.notices, (std::vector<std::string>{"up 0", "down 1"}));
    // The general down bit accompanies the right button too. The move bit is gone because the
    // pointer stayed where it was.
    EXPECT_EQ(m_app.lastMouseKeyBits, uint32_t(VL_MOUSE_LUP | VL_MOUSE_RDOWN | VL_MOUSE_DOWN));
    EXPECT_EQ(MessagesOf(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_RBUTTONDOWN).size(), 1u);
}

TEST_F(VLGameAppInput, QuickClickWithinOneFrameIsAPressAndThenARelease)
{
    PushButton(SDL_BUTTON_LEFT, true, 30, 40);
    PushButton(SDL_BUTTON_LEFT, false, 30, 40);
    Step();
    // Both messages have arrived, but the polled bits show the press alone; the release waits for
    // the next frame, as it does for keys.
    EXPECT_EQ(m_app.lastMouseKeyBits & (VL_MOUSE_LDOWN | VL_MOUSE_LUP), uint32_t(VL_MOUSE_LDOWN));
    EXPECT_EQ(MessagesOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_LBUTTONUP).size(), 1u);

    m_app.notices.clear();
    Step();
    EXPECT_EQ(m_app.lastMouseKeyBits, uint32_t(VL_MOUSE_LUP));
    EXPECT_EQ(m_app.notices, std::vector<std::string>{"up 0"});
    EXPECT_FALSE(m_app.IsMouseButtonPress(0));

    m_app.notices.clear();
    Step();
    EXPECT_EQ(m_app.lastMouseKeyBits, 0u);
    EXPECT_TRUE(m_app.notices.empty());
}

TEST_F(VLGameAppInput, SecondQuickPressIsADoubleClickButASlowOneIsNot)
{
    PushButton(SDL_BUTTON_LEFT, true, 50, 50);
    PushButton(SDL_BUTTON_LEFT, false, 50, 50);
    DispatchAll();
    // 200 ms and a few pixels apart still make a double click. Its second press comes as
    // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, hence one of each.
    m_tick.clock.Advance(200);
    PushButton(SDL_BUTTON_LEFT, true, 52, 51);
    PushButton(SDL_BUTTON_LEFT, false, 52, 51);
    Step();
    EXPECT_EQ(MessagesOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_NE(m_app.lastMouseKeyBits & VL_MOUSE_LDBCLICK, 0u);
    EXPECT_NE(std::find(m_app.notices.begin(), m_app.notices.end(), "dbl 0"), m_app.notices.end());

    m_app.notices.clear();
    // Together with the 33 ms of the step, this press comes 633 ms after the last one and counts
    // as a plain press. The next follows 501 ms later, just over the usual limit of 500, so the
    // plain presses reach three and the double clicks stay at one.
    m_tick.clock.Advance(600);
    PushButton(SDL_BUTTON_LEFT, true, 52, 51);
    PushButton(SDL_BUTTON_LEFT, false, 52, 51);
    DispatchAll();  // SDL events carry no time: a press is timed when the engine takes it
    m_tick.clock.Advance(501);
    PushButton(SDL_BUTTON_LEFT, true, 52, 51);
    Step();
    EXPECT_EQ(MessagesOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_LBUTTONDOWN).size(), 3u);
    EXPECT_EQ(std::find(m_app.notices.begin(), m_app.notices.end(), "dbl 0"), m_app.notices.end());
}

TEST_F(VLGameAppInput, WheelNotchesGiveWheelMessagesAndTheirSumOnce)
{
    PushButton(SDL_BUTTON_WHEELUP, true, 5, 5);
    // The wheel arrives as button presses, and the release that follows a notch must give nothing.
    // Three presses make three messages, and their sum 120 - 120 - 120 = -120 is reported in a
    // single notice.
    PushButton(SDL_BUTTON_WHEELUP, false, 5, 5);
    PushButton(SDL_BUTTON_WHEELDOWN, true, 5, 5);
    PushButton(SDL_BUTTON_WHEELDOWN, true, 5, 5);
    Step();
    const auto wheel = MessagesOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 3u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), -120);
    EXPECT_EQ(m_app.notices, std::vector<std::string>{"wheel -120"});
}

TEST_F(VLGameAppInput, InactiveInputStillSendsMessagesButNothingIsPolled)
{
    // This switch governs the polled state and the notices; dispatching messages goes on
    // regardless.
    m_app.SetInputActive(false);
    PushKey(SDLK_b, true, 'b');
    PushButton(SDL_BUTTON_LEFT, true, 1, 1);
    Step();
    EXPECT_EQ(MessagesOf(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_FALSE(m_app.IsKeyDown(DIK_B));
    EXPECT_FALSE(m_app.IsKeyContinue(DIK_B));
    EXPECT_FALSE(m_app.IsMouseButtonPress(0));
    EXPECT_EQ(m_app.lastMouseKeyBits, 0u);
    EXPECT_TRUE(m_app.notices.empty());
    m_app.SetInputActive(true);
    PushKey(SDLK_c, true, 'c');
    Step();
    EXPECT_TRUE(m_app.IsKeyDown(DIK_C));
}

TEST_F(VLGameAppInput, ActivationAndQuitBecomeActivateAppAndCloseWhichEndsTheLoop)
{
    PushActive(false);
    PushActive(true);
    PushQuit();
    // The quit event goes through WM_CLOSE and WM_DESTROY, and the exit code comes back from the
    // dispatch loop. TearDown then calls End on an application whose window is already gone.
    EXPECT_EQ(DispatchAll(), kQuitCode);
    EXPECT_EQ(WParams(WM_ACTIVATEAPP), (std::vector<WPARAM>{0, 1}));
    EXPECT_EQ(MessagesOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(m_app.GetHWND()));
}
