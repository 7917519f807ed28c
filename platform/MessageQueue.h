#pragma once
// The main thread's message queue. Any thread may post; the main loop takes
// the messages out in the order they were posted and dispatches each to the
// procedure of its window. Before looking, PeekMessage lets the installed
// input pump (the engine's window) turn pending input into messages.
#include "platform/WinMsg.h"

#include <cstdint>
#include <functional>

namespace platform {

struct MSG {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
};

constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;

// A null window posts a message for the thread rather than a window (WM_QUIT
// is one). False when the window does not exist.
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam);
// Posts WM_QUIT with the exit code as its wparam.
void PostQuitMessage(int exitCode);

// The first queued message for the window (null: any) whose number lies in
// [first, last] (0, 0: any number). PM_REMOVE takes it out of the queue.
bool PeekMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t removeFlags);
// Blocks until a message is queued, WakeMessageWait is called, the input
// source's descriptor has input to read or timeoutMs pass, whichever comes
// first: the main loop's wait when it has nothing to do. Input becomes
// messages only in the next PeekMessage. True when a message, a wake or
// input came.
bool WaitForMessage(uint32_t timeoutMs);
// Ends the current (or the next) WaitForMessage at once; any thread may call it.
void WakeMessageWait();
// The descriptor that becomes readable when the input pump has input to take
// (the window system's connection); -1 when there is none. Without one, input
// waits for the wait's timeout or the next wake.
void SetInputDescriptor(int descriptor);

// Characters arrive as WM_CHAR from the input source already, so there is
// nothing to translate; kept so the main loop reads as it always has.
bool TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window; thread messages and messages
// of destroyed windows are dropped (0).
LRESULT DispatchMessage(const MSG* msg);

// Installs the input pump that PeekMessage runs first; it runs only on the
// thread that installed it. An empty function removes it.
void SetMessagePump(std::function<void()> pump);

} // namespace platform
