#pragma once
// Windows as the game uses them: a registered class names the window
// procedure, a window has a parent, an id, a text and a procedure that can be
// replaced (subclassed), and every message reaches it through that procedure.
// There is no native window here; the engine draws the main window's content
// and feeds its input in as messages.
//
// All of it belongs to the main thread (the thread that creates the windows):
// SendMessage and the procedures run there. Other threads use PostMessage.
#include "platform/WinMsg.h"

#include <cstdint>
#include <string>

namespace platform {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    uint32_t style = 0;
};

// Class names are compared without letter case. The class "EDIT" exists from
// the start: a one-line text field (platform/EditControl.h).
[[nodiscard]] bool RegisterClass(const WindowClass& windowClass);
bool UnregisterClass(const char* name);

// The record WM_CREATE carries in its lparam.
struct CREATESTRUCT {
    HINSTANCE hInstance = nullptr;
    HWND hwndParent = nullptr;
    int id = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    uint32_t style = 0;
    const char* lpszName = "";
    const char* lpszClass = "";
};

// Creates the window and sends it WM_CREATE; a procedure that answers -1
// refuses, and the window is destroyed again. Null when the class is unknown,
// the parent does not exist or the creation is refused.
HWND CreateWindow(const char* className, const char* text, uint32_t style, int x, int y, int width, int height,
                  HWND parent, int id, HINSTANCE instance);

// Sends WM_DESTROY once to the window and then to its children, and forgets
// them. False for a handle that is not (or no longer) a window.
bool DestroyWindow(HWND hwnd);

bool IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
uint32_t GetClassStyle(HWND hwnd);

// Calls the window's procedure at once. Only on the thread that created the
// window; from another thread it logs and returns 0 without calling.
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam);

// The answers every window gives unless its procedure answers first: WM_CLOSE
// destroys the window, WM_SETTEXT and WM_GETTEXT keep its text, others give 0.
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam);

// Replaces the window's procedure and returns the one it had (null for a
// handle that is not a window), so that a subclass can call it on.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
WNDPROC GetWindowProc(HWND hwnd);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam);

// The window that receives key and character messages. Returns the previous one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The window's client area: from (0, 0) to the width and height it was
// created with. False for a handle that is not a window; the rectangle is
// then left as it was.
bool GetClientRect(HWND hwnd, RECT* rect);
// Moves and sizes a window within its parent (the z order and drawing are
// not kept); false for a handle that is not a window.
bool SetWindowPos(HWND hwnd, int x, int y, int width, int height);
bool GetWindowPos(HWND hwnd, int& x, int& y);

// Shown or hidden, as the window was created (WS_VISIBLE) or last set; the
// layer keeps the flag, drawing it is the caller's. ShowWindow answers whether
// the window was visible before (false for a handle that is not a window).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);

bool SetWindowText(HWND hwnd, const char* text);
// Copies at most size - 1 bytes and a terminating zero; returns the bytes copied.
int GetWindowText(HWND hwnd, char* buffer, int size);

} // namespace platform
