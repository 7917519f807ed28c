/*
 * Queues messages under a lock and lets a thread sleep until there is something to do. A post or a
 * wake first changes the state under g_lock and then writes to an event descriptor, which
 * WaitForMessage polls together with the input descriptor. PeekMessage runs the pump before it
 * searches the queue, so input becomes messages there and not in the wait.
 */
#include "platform/MessageQueue.h"

#include "platform/LogSink.h"
#include "platform/Tick.h"
#include "platform/Window.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {

std::mutex g_lock;
std::deque<MSG> g_queue;
// Guarded by g_lock. The event descriptor counts posts and wakes alike, so this flag is what marks
// a real wake.
bool g_woken = false;
std::atomic<int> g_inputDescriptor{-1};

// Counts posts and wakes since the waiting thread last looked, so that one
// poll can wait for them and for the input source together.
int WakeDescriptor()
{
    static const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return descriptor;
}

void SignalWake()
{
    const uint64_t one = 1;
    // EAGAIN means the counter is full; the descriptor is then readable already and the wait ends
    // anyway.
    if (::write(WakeDescriptor(), &one, sizeof(one)) < 0 && errno != EAGAIN)
        LogLine("platform", "the message wait cannot be woken (errno %d); it ends at its timeout\n", errno);
}

void TakeWakes()
{
    uint64_t count = 0;
    // The first read takes the whole count and resets it to 0; the next one fails at once, because
    // the descriptor does not block, and ends the loop.
    while (::read(WakeDescriptor(), &count, sizeof(count)) > 0) {
    }
}

std::mutex g_pumpLock;
std::function<void()> g_pump;
std::thread::id g_pumpThread;

void RunPump()
{
    std::function<void()> pump;
    {
        std::lock_guard<std::mutex> guard(g_pumpLock);
        if (!g_pump || g_pumpThread != std::this_thread::get_id())
            return;
        // Copied so that it runs without g_pumpLock; a pump that calls SetMessagePump would
        // otherwise deadlock.
        pump = g_pump;
    }
    pump();
}

bool Matches(const MSG& msg, HWND hwnd, uint32_t first, uint32_t last)
{
    // A message posted without a window, such as WM_QUIT, does not pass a window filter and stays
    // queued.
    if (hwnd && msg.hwnd != hwnd)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

} // namespace

bool PostMessage(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (hwnd && !IsWindow(hwnd))
        return false;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    msg.time = GetTickCount();
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_queue.push_back(msg);
    }
    SignalWake();
    return true;
}

// The code is widened with its sign, so -1 is -1 again when the wparam is cast back to int.
void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, WPARAM(intptr_t(exitCode)), 0); }

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t removeFlags)
{
    // Must come before g_lock is taken: the pump may call PostMessage, which locks the same
    // non-recursive mutex.
    RunPump();
    std::lock_guard<std::mutex> guard(g_lock);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, hwnd, first, last))
            continue;
        if (msg)
            *msg = *it;
        if (removeFlags & PM_REMOVE)
            g_queue.erase(it);
        // Leaves at once because erase has invalidated the iterator. Without PM_REMOVE the next
        // call finds the same message again.
        return true;
    }
    return false;
}

bool WaitForMessage(uint32_t timeoutMs)
{
    // Wakes taken here came before the look below; a later one stays counted
    // and ends the poll at once.
    TakeWakes();
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (!g_queue.empty() || g_woken) {
            g_woken = false;
            return true;
        }
    }
    pollfd watched[2] = {{WakeDescriptor(), POLLIN, 0}, {g_inputDescriptor.load(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    // A signal can interrupt the poll, so the time left is worked out from a fixed deadline. If
    // 100 ms were asked and a signal comes after 30.4 ms, the remaining 69.6 is rounded up to 70,
    // so the wait does not end early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int ready = 0;
    for (auto left = std::chrono::milliseconds(timeoutMs); left.count() >= 0;
         left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) {
        ready = ::poll(watched, count, static_cast<int>(left.count()));
        if (ready >= 0 || errno != EINTR)
            break;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    // Any event on the input descriptor counts, a hang-up or an error included. The event
    // descriptor alone does not: the queue and g_woken say whether its signal still matters.
    const bool woken = !g_queue.empty() || g_woken || (count == 2 && ready > 0 && watched[1].revents != 0);
    g_woken = false;
    return woken;
}

void WakeMessageWait()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_woken = true;
    }
    SignalWake();
}

void SetInputDescriptor(int descriptor) { g_inputDescriptor.store(descriptor); }

bool TranslateMessage(const MSG*) { return false; }

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd || !IsWindow(msg->hwnd))
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void SetMessagePump(std::function<void()> pump)
{
    std::lock_guard<std::mutex> guard(g_pumpLock);
    g_pump = std::move(pump);
    g_pumpThread = std::this_thread::get_id();
}

} // namespace platform
