/*
 * Keeps the registered classes, the windows and the focus in process-wide tables under one mutex.
 * CreateWindow copies a class's procedure and style into a new window, enters it in the table and
 * sends WM_CREATE; SendMessage later looks the procedure up and calls it, and DefWindowProc
 * answers what that procedure passes on. DestroyWindow takes a window and its children out again.
 * Functions that call a procedure first copy its pointer under the lock and release the lock,
 * because the procedure may call back into this layer and the mutex is not recursive.
 */
#include "platform/Window.h"

#include "platform/EditControl.h"
#include "platform/LogSink.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Window {
    uintptr_t id = 0;
    uint32_t classStyle = 0;
    bool visible = false;
    WNDPROC proc = nullptr;
    uintptr_t parent = 0;
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::thread::id owner;
    bool destroying = false;
    // Set only for windows of the EDIT class, and freed together with the window.
    std::unique_ptr<EditBuffer> edit;
};

constexpr const char* kEditClass = "EDIT";

// The registry is locked only while it is read or changed; procedures are
// always called without the lock, since they create and destroy windows.
std::mutex g_lock;
std::vector<WindowClass> g_classes{{kEditClass, &EditControlProc, 0}};
std::map<uintptr_t, std::unique_ptr<Window>> g_windows;
// Ids start at 1 and only count up, so 0 can stand for no window and the handle of a destroyed
// window does not come to mean a newer one.
uintptr_t g_nextId = 1;
uintptr_t g_focus = 0;

uintptr_t IdOf(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }
HWND HandleOf(uintptr_t id) { return reinterpret_cast<HWND>(id); }

// The caller holds g_lock. The result points into the g_classes vector, so it must not be kept
// once the lock is released: adding or erasing a class can move the elements.
WindowClass* FindClassLocked(const char* name)
{
    for (auto& c : g_classes)
        if (strcasecmp(c.name.c_str(), name) == 0)
            return &c;
    return nullptr;
}

// The caller holds g_lock, and the pointer is good only while the window stays in the table. A
// null handle has id 0 and is not found.
Window* FindLocked(HWND hwnd)
{
    auto it = g_windows.find(IdOf(hwnd));
    return it == g_windows.end() ? nullptr : it->second.get();
}

// Checks that the window exists and belongs to the calling thread, and hands out its procedure in
// the same locked step. On false, proc is left untouched.
bool IsOwnerThread(HWND hwnd, WNDPROC* proc)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return false;
    if (w->owner != std::this_thread::get_id()) {
        LogLine("window", "SendMessage to window %zu from another thread refused\n", size_t(w->id));
        return false;
    }
    *proc = w->proc;
    return true;
}

} // namespace

bool RegisterClass(const WindowClass& windowClass)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (windowClass.name.empty() || !windowClass.proc) {
        LogLine("window", "RegisterClass: a class needs a name and a procedure\n");
        return false;
    }
    // The comparison ignores case, so registering "edit" fails because of the built-in EDIT.
    if (FindClassLocked(windowClass.name.c_str())) {
        LogLine("window", "RegisterClass: class [%s] exists already\n", windowClass.name.c_str());
        return false;
    }
    g_classes.push_back(windowClass);
    return true;
}

bool UnregisterClass(const char* name)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!name || strcasecmp(name, kEditClass) == 0)
        return false;
    auto it = std::find_if(g_classes.begin(), g_classes.end(),
                           [name](const WindowClass& c) { return strcasecmp(c.name.c_str(), name) == 0; });
    if (it == g_classes.end())
        return false;
    // Existing windows of the class go on working, since each holds its own copy of the procedure
    // and style.
    g_classes.erase(it);
    return true;
}

HWND CreateWindow(const char* className, const char* text, uint32_t style, int x, int y, int width, int height,
                  HWND parent, int id, HINSTANCE instance)
{
    const char* caption = text ? text : "";
    HWND hwnd = nullptr;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const WindowClass* windowClass = className ? FindClassLocked(className) : nullptr;
        if (!windowClass) {
            LogLine("window", "CreateWindow: class [%s] is not registered\n", className ? className : "");
            return nullptr;
        }
        if (parent && !FindLocked(parent)) {
            LogLine("window", "CreateWindow: parent window %zu does not exist\n", size_t(IdOf(parent)));
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        w->id = g_nextId++;
        w->classStyle = windowClass->style;
        w->visible = (style & WS_VISIBLE) != 0;
        w->proc = windowClass->proc;
        w->parent = IdOf(parent);
        w->text = caption;
        w->x = x;
        w->y = y;
        w->width = width;
        w->height = height;
        w->owner = std::this_thread::get_id();
        if (strcasecmp(windowClass->name.c_str(), kEditClass) == 0) {
            w->edit = std::make_unique<EditBuffer>();
            w->edit->SetText(caption);
        }
        hwnd = HandleOf(w->id);
        proc = w->proc;
        // The window enters the table before WM_CREATE is sent, so that its procedure can already
        // use the handle, for instance to create children or set the text.
        g_windows.emplace(w->id, std::move(w));
    }
    // This record lives on the stack, so the procedure may use the pointer in lparam only during
    // WM_CREATE and must copy what it wants to keep.
    CREATESTRUCT create;
    create.hInstance = instance;
    create.hwndParent = parent;
    create.id = id;
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    create.style = style;
    create.lpszName = caption;
    create.lpszClass = className;
    if (proc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        LogLine("window", "CreateWindow: the procedure of class [%s] refused the window\n", className);
        // A refused window is destroyed in the normal way, so its procedure still receives
        // WM_DESTROY after answering -1.
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

bool DestroyWindow(HWND hwnd)
{
    std::vector<uintptr_t> children;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        Window* w = FindLocked(hwnd);
        if (!w || w->destroying)
            return false;
        // Marked under the lock before any message goes out: a DestroyWindow for the same handle
        // from within the WM_DESTROY handler returns false instead of recursing.
        w->destroying = true;
        proc = w->proc;
        for (const auto& [childId, child] : g_windows)
            if (child->parent == w->id)
                children.push_back(childId);
    }
    // The window is still in the table here and until its children are gone, so handlers can still
    // read its text, parent or edit buffer.
    proc(hwnd, WM_DESTROY, 0, 0);
    // The ids were copied because each call changes g_windows. A child that the handler has
    // destroyed already is not found, and its call just returns false.
    for (uintptr_t child : children)
        DestroyWindow(HandleOf(child));
    // Declared outside the locked block so that the Window is freed after the lock is released.
    std::unique_ptr<Window> gone;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_windows.find(IdOf(hwnd));
        if (it != g_windows.end()) {
            gone = std::move(it->second);
            g_windows.erase(it);
        }
        if (g_focus == IdOf(hwnd))
            g_focus = 0;
    }
    return true;
}

bool IsWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return FindLocked(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    return w ? HandleOf(w->parent) : nullptr;
}

uint32_t GetClassStyle(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    return w ? w->classStyle : 0;
}

LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC proc = nullptr;
    if (!IsOwnerThread(hwnd, &proc))
        return 0;
    // The procedure is looked up for each message, so one set by SetWindowProc gets the next
    // message, while a call already running finishes in the old one.
    return proc(hwnd, message, wparam, lparam);
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
        // No lock may be held here, since DestroyWindow takes it itself.
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        std::lock_guard<std::mutex> guard(g_lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return 0;
        const char* text = reinterpret_cast<const char*>(lparam);
        w->text = text ? text : "";
        return 1;
    }
    case WM_GETTEXT: {
        std::lock_guard<std::mutex> guard(g_lock);
        const Window* w = FindLocked(hwnd);
        char* buffer = reinterpret_cast<char*>(lparam);
        if (!w || !buffer || wparam == 0)
            return 0;
        // One byte is kept for the terminator: for the text "hello" and a wparam of 4, n is min(5,
        // 3) = 3, the buffer gets "hel" and a zero, and the answer is 3. The check above for a
        // wparam of 0 keeps the subtraction from wrapping.
        const size_t n = std::min(w->text.size(), size_t(wparam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard<std::mutex> guard(g_lock);
        const Window* w = FindLocked(hwnd);
        return w ? LRESULT(w->text.size()) : 0;
    }
    default:
        return 0;
    }
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Window* w = FindLocked(hwnd);
    if (!w || !proc)
        return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

WNDPROC GetWindowProc(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    return w ? w->proc : nullptr;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

HWND SetFocus(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const uintptr_t previous = g_focus;
    // Null clears the focus, while a handle that is not a window leaves it where it was. No
    // WM_SETFOCUS or WM_KILLFOCUS is sent from here.
    if (!hwnd || FindLocked(hwnd))
        g_focus = IdOf(hwnd);
    return HandleOf(previous);
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return HandleOf(g_focus);
}

bool GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    if (!w || !rect)
        return false;
    *rect = RECT{0, 0, w->width, w->height};
    return true;
}

bool SetWindowPos(HWND hwnd, int x, int y, int width, int height)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return false;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    return true;
}

bool ShowWindow(HWND hwnd, int command)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return false;
    const bool wasVisible = w->visible;
    // Any command other than SW_HIDE shows the window.
    w->visible = command != SW_HIDE;
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    return w && w->visible;
}

bool GetWindowPos(HWND hwnd, int& x, int& y)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const Window* w = FindLocked(hwnd);
    if (!w)
        return false;
    x = w->x;
    y = w->y;
    return true;
}

bool SetWindowText(HWND hwnd, const char* text)
{
    // Goes through the window's procedure, so a subclass sees the change first; from a thread
    // other than the owner it is refused and gives false.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // SendMessage can return without calling the procedure, and the caller then still finds an
    // empty string.
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

// The window keeps ownership of the buffer, so the pointer ends with it. The lock covers only the
// lookup, not the later use of the buffer.
EditBuffer* GetEditBuffer(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Window* w = FindLocked(hwnd);
    return w ? w->edit.get() : nullptr;
}

} // namespace platform
