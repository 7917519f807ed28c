/*
 * Exercises window classes, creation, messages, subclassing, visibility and destruction through
 * the platform calls. The procedures below write what they receive into file-level globals, and
 * the tests read these back once a call has returned. This works without a lock because the
 * messages that get recorded are sent and handled on the test's own thread.
 */
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

struct Seen {
    HWND hwnd;
    uint32_t message;
};

// SetUp empties this before each test. Entries hold bare handles, so they can still be counted
// after their window is destroyed.
std::vector<Seen> g_seen;
// Taken from the latest WM_CREATE and not reset by SetUp, so a test has to create a window before
// reading it.
HINSTANCE g_createInstance = nullptr;

LRESULT RecordingProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    g_seen.push_back({hwnd, message});
    if (message == WM_CREATE)
        g_createInstance = reinterpret_cast<const CREATESTRUCT*>(lparam)->hInstance;
    // The default handling has to run: it is what turns WM_CLOSE into the window's destruction in
    // the close test.
    return DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT RefusingProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // A result of -1 here makes CreateWindow give up and return null.
    if (message == WM_CREATE)
        return -1;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

int g_subclassCalls = 0;
// Must hold the former procedure before SubclassProc gets its first message, as each one is
// forwarded through it.
WNDPROC g_saved = nullptr;

LRESULT SubclassProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    ++g_subclassCalls;
    return CallWindowProc(g_saved, hwnd, message, wparam, lparam);
}

class WindowFixture : public ::testing::Test {
protected:
    // The result is dropped because the same class name is registered again before each test and
    // nothing here unregisters it.
    void SetUp() override
    {
        (void)RegisterClass(WindowClass{"WindowTestMain", &RecordingProc, CS_DBLCLKS});
        g_seen.clear();
    }
    int Count(HWND hwnd, uint32_t message) const
    {
        int n = 0;
        for (const Seen& s : g_seen)
            n += s.hwnd == hwnd && s.message == message;
        return n;
    }
};

} // namespace

TEST_F(WindowFixture, CreateSendsWmCreateWithTheInstanceAndFindsTheClassInAnyCase)
{
    int instance = 0;
    HWND main = CreateWindow("windowtestMAIN", "caption", 0, 0, 0, 10, 10, nullptr, 0, &instance);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Count(main, WM_CREATE), 1);
    EXPECT_EQ(g_createInstance, &instance);
    EXPECT_EQ(GetClassStyle(main), CS_DBLCLKS);
    char text[32];
    EXPECT_EQ(GetWindowText(main, text, sizeof(text)), 7);
    EXPECT_STREQ(text, "caption");
    RECT client{7, 7, 7, 7};
    ASSERT_TRUE(GetClientRect(main, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, 10);
    EXPECT_EQ(client.bottom, 10);
    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(GetClientRect(main, &client)) << "a destroyed window has no client area";
    EXPECT_EQ(client.right, 10);
}

TEST_F(WindowFixture, UnknownClassMissingParentAndRefusedCreationGiveNoWindow)
{
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(CreateWindow("WindowTestMain", "", 0, 0, 0, 0, 0, reinterpret_cast<HWND>(999999), 0, nullptr), nullptr);
    (void)RegisterClass(WindowClass{"WindowTestRefusing", &RefusingProc, 0});
    EXPECT_EQ(CreateWindow("WindowTestRefusing", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_FALSE(RegisterClass(WindowClass{"edit", &RecordingProc, 0}));
}

TEST_F(WindowFixture, CloseDestroysTheWindowAndItsChildrenWithOneWmDestroyEach)
{
    HWND main = CreateWindow("WindowTestMain", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    HWND child = CreateWindow("WindowTestMain", "", WS_CHILD, 0, 0, 0, 0, main, 1000, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), main);
    // The focus sits on the child so that the null focus below shows its destruction gave the
    // focus up.
    SetFocus(child);
    SendMessage(main, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Count(main, WM_DESTROY), 1);
    EXPECT_EQ(Count(child, WM_DESTROY), 1);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(DestroyWindow(main));
    // A dead handle yields 0 and reaches no procedure, so the count of WM_DESTROY stays at one.
    EXPECT_EQ(SendMessage(main, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Count(main, WM_DESTROY), 1);
}

TEST_F(WindowFixture, SubclassSeesEveryMessageAndPassesOnToTheSavedProcedure)
{
    HWND main = CreateWindow("WindowTestMain", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    g_subclassCalls = 0;
    g_saved = SetWindowProc(main, &SubclassProc);
    EXPECT_EQ(g_saved, &RecordingProc);
    EXPECT_EQ(GetWindowProc(main), &SubclassProc);
    SendMessage(main, WM_USER + 1, 0, 0);
    EXPECT_EQ(g_subclassCalls, 1);
    EXPECT_EQ(Count(main, WM_USER + 1), 1);
    DestroyWindow(main);
}

TEST_F(WindowFixture, SendMessageFromAnotherThreadIsRefused)
{
    HWND main = CreateWindow("WindowTestMain", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    // Starts at 1 so that the 0 below can only come from SendMessage.
    LRESULT result = 1;
    std::thread other([&] { result = SendMessage(main, WM_USER + 2, 0, 0); });
    // Joining first lets result and g_seen be read without a race.
    other.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Count(main, WM_USER + 2), 0);
    DestroyWindow(main);
}

TEST_F(WindowFixture, VisibilityStartsFromTheStyleAndFollowsShowWindow)
{
    HWND shown = CreateWindow("WindowTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 1, nullptr);
    HWND hidden = CreateWindow("WindowTestMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, 2, nullptr);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    // ShowWindow returns the visibility before the call, so hiding gives true here and showing the
    // hidden window below gives false.
    EXPECT_TRUE(ShowWindow(shown, SW_HIDE)) << "it was visible";
    EXPECT_FALSE(IsWindowVisible(shown));
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hidden));
    DestroyWindow(hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOW)) << "a destroyed window stays gone";
    DestroyWindow(shown);
}
