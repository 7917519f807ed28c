/*
 * Posts messages to a test window and checks what comes out of the queue, and in what order. The
 * fixture creates the window and its loop peeks and dispatches; the window procedure then records
 * what it receives in g_dispatched, which the tests inspect. Peeking does not wait, so everything
 * a test expects has to be posted before the loop runs, with the quit message last.
 */
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

using namespace platform;

namespace {

std::vector<MSG> g_dispatched;

LRESULT QueueTestProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Messages below WM_USER are left out, so those the window system sends itself do not disturb
    // the counts.
    if (message >= WM_USER)
        g_dispatched.push_back(MSG{hwnd, message, wparam, lparam, 0});
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class QueueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)RegisterClass(WindowClass{"QueueTest", &QueueTestProc, 0});
        MSG drop;
        // Empties the queue so that nothing left over from an earlier test is dispatched in this
        // one.
        while (PeekMessage(&drop, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_dispatched.clear();
        m_window = CreateWindow("QueueTest", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        // A pump may capture a test's locals by reference, so it must not outlive that test.
        SetMessagePump({});
    }

    // The loop every caller writes: dispatch until the quit message.
    int RunLoop()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return int(intptr_t(msg.wParam));
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Reached when the queue runs dry without a quit message; the value differs from the exit
        // codes the tests post.
        return -1000;
    }

    HWND m_window = nullptr;
};

} // namespace

TEST_F(QueueFixture, MessagesPostedFromOtherThreadsArriveInTheOrderEachThreadPostedThem)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                ASSERT_TRUE(PostMessage(m_window, WM_USER + 1, WPARAM(t), LPARAM(i)));
        });
    // Joining first puts all 2000 messages ahead of the quit message.
    for (auto& thread : threads)
        thread.join();
    PostQuitMessage(0);
    EXPECT_EQ(RunLoop(), 0);
    ASSERT_EQ(g_dispatched.size(), size_t(kThreads * kEach));
    // Maps a thread's number to the index expected next from it, starting at 0. Threads may
    // interleave freely, but a gap or swap within one thread fails.
    std::map<WPARAM, LPARAM> next;
    for (const MSG& msg : g_dispatched) {
        EXPECT_EQ(msg.lParam, next[msg.wParam]);
        next[msg.wParam] = msg.lParam + 1;
    }
}

TEST_F(QueueFixture, QuitMessageEndsTheLoopWithItsWparamAfterTheMessagesBeforeIt)
{
    PostMessage(m_window, WM_USER + 5, 1, 2);
    PostQuitMessage(7);
    // Posted after the quit message, so the loop returns before reaching it.
    PostMessage(m_window, WM_USER + 6, 0, 0);
    EXPECT_EQ(RunLoop(), 7);
    ASSERT_EQ(g_dispatched.size(), 1u);
    EXPECT_EQ(g_dispatched[0].message, WM_USER + 5u);
    EXPECT_EQ(g_dispatched[0].wParam, 1u);
    EXPECT_EQ(g_dispatched[0].lParam, 2);
}

TEST_F(QueueFixture, PeekFiltersByWindowAndRangeAndNoRemoveLeavesTheMessage)
{
    PostMessage(nullptr, WM_USER + 1, 0, 0);
    PostMessage(m_window, WM_USER + 2, 0, 0);
    MSG msg;
    // The window filter skips the older message posted to no window.
    ASSERT_TRUE(PeekMessage(&msg, m_window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    // The remaining message has no window, so the filter on m_window finds nothing.
    EXPECT_FALSE(PeekMessage(&msg, m_window, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(QueueFixture, MessagesOfADestroyedWindowAreDroppedAndPostingToItFails)
{
    HWND gone = CreateWindow("QueueTest", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    // Queued while the window still exists, so it is the destruction that has to discard it.
    PostMessage(gone, WM_USER + 3, 0, 0);
    DestroyWindow(gone);
    EXPECT_FALSE(PostMessage(gone, WM_USER + 4, 0, 0));
    PostQuitMessage(3);
    EXPECT_EQ(RunLoop(), 3);
    EXPECT_TRUE(g_dispatched.empty());
}

TEST_F(QueueFixture, PumpRunsBeforePeekingAndOnlyOnTheThreadThatInstalledIt)
{
    int runs = 0;
    SetMessagePump([&] {
        ++runs;
        PostMessage(m_window, WM_USER + 7, 0, 0);
    });
    MSG msg;
    // The queue was empty, so this succeeds only if the pump posts before the peek looks.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 7u);
    EXPECT_EQ(runs, 1);
    std::thread other([] {
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    });
    other.join();
    EXPECT_EQ(runs, 1);
}
