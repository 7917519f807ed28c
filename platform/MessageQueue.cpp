#include "platform/MessageQueue.h"

#include "platform/Tick.h"
#include "platform/Window.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex g_lock;
std::deque<MSG> g_queue;
std::condition_variable g_changed;
bool g_woken = false;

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
        pump = g_pump;
    }
    pump();
}

bool Matches(const MSG& msg, HWND hwnd, uint32_t first, uint32_t last)
{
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
    g_changed.notify_all();
    return true;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, WPARAM(intptr_t(exitCode)), 0); }

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t removeFlags)
{
    RunPump();
    std::lock_guard<std::mutex> guard(g_lock);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, hwnd, first, last))
            continue;
        if (msg)
            *msg = *it;
        if (removeFlags & PM_REMOVE)
            g_queue.erase(it);
        return true;
    }
    return false;
}

bool WaitForMessage(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_lock);
    const bool ready = g_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                          [] { return !g_queue.empty() || g_woken; });
    g_woken = false;
    return ready;
}

void WakeMessageWait()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_woken = true;
    }
    g_changed.notify_all();
}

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
