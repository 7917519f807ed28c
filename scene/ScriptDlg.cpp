/*
 * Builds a small Lua console from a popup window with child parts and answers its messages.
 * CreateScriptDlg makes the window; its WM_CREATE reaches OnCreate, which publishes the handle,
 * resets the shared state and makes the parts, so that later helpers can find them by id. Presses
 * arrive as WM_COMMAND, sent by the mouse handling or by InputProc for Enter and Escape, and
 * OnCommand then runs, clears, hides or swaps the pages. Script text travels from the input
 * through a file into the Lua state.
 */
#include "scene/ScriptDlg.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "platform/EditControl.h"
#include "platform/Path.h"
#include "scene/GameSDK.h"
#include "scene/ScriptDlgLayout.h"

#include <cstdio>
#include <string>

platform::HWND g_hScriptDlg = nullptr;

namespace {

constexpr int kDialogId = 138;
// The input's text goes to the script file through a buffer of this size.
constexpr int kMaxScriptText = 8192;
constexpr const char* kScriptFile = "tmp.txt";
constexpr int kCornerOffset = 300;

// The edit control's own procedure, saved when OnCreate puts InputProc in its place; InputProc
// passes on to it whatever it does not take.
platform::WNDPROC g_inputEditProc = nullptr;

bool RegisterClasses()
{
    // The initialiser of a local static runs once, so making the console again does not register
    // the classes a second time.
    static const bool s_registered = [] {
        (void)platform::RegisterClass(platform::WindowClass{kScriptDlgClass, &ScriptDlgProc, 0});
        (void)platform::RegisterClass(platform::WindowClass{kScriptDlgButtonClass, &platform::DefWindowProc, 0});
        return true;
    }();
    return s_registered;
}

// Enter presses execute and Escape exit, as in a dialog; every other key
// edits the line.
platform::LRESULT InputProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    if (message == platform::WM_KEYDOWN && (wparam == platform::VK_RETURN || wparam == platform::VK_ESCAPE)) {
        const int part = wparam == platform::VK_RETURN ? kScriptDlgExecute : kScriptDlgExit;
        // Takes the same WM_COMMAND path as a mouse press, so a key and its button cannot behave
        // differently.
        platform::SendMessage(g_hScriptDlg, platform::WM_COMMAND, platform::MAKEWPARAM(part, 0),
                              reinterpret_cast<platform::LPARAM>(GetScriptDlgPart(part)));
        return 0;
    }
    // The key was already acted on at WM_KEYDOWN; its character (13 or 27) is dropped so that it
    // does not reach the text as well.
    if (message == platform::WM_CHAR && (wparam == '\r' || wparam == 27))
        return 0;
    return platform::CallWindowProc(g_inputEditProc, hwnd, message, wparam, lparam);
}

std::string HelpPageText()
{
    std::string text;
    // The line break after each entry is what PageLines splits on when the page is drawn.
    for (const std::string& entry : GetGameSDKHelpList())
        text += entry + "\r\n";
    return text;
}

void OnCreate(platform::HWND hwnd)
{
    // The handle is stored here and not in CreateScriptDlg, so it is already valid while the parts
    // are being made.
    g_hScriptDlg = hwnd;
    ScriptDlgState& state = GetScriptDlgState();
    // Drops the part handles, help check, keyboard flag and scroll position of an earlier console.
    state = ScriptDlgState{};
    for (const ScriptDlgPlace& place : kScriptDlgPlaces) {
        const platform::HWND part = platform::CreateWindow(place.className, place.text, platform::WS_CHILD |
                                                           platform::WS_VISIBLE, place.x, place.y, place.width,
                                                           place.height, hwnd, place.id, nullptr);
        // A failed part leaves a null slot, which GetScriptDlgPart reports as null; the remaining
        // parts are still made.
        if (!part)
            LG("error", "script console: part %d not made\n", place.id);
        state.parts[place.index] = part;
    }
    if (platform::HWND input = GetScriptDlgPart(kScriptDlgInput))
        g_inputEditProc = platform::SetWindowProc(input, InputProc);
    platform::HWND helpPage = GetScriptDlgPart(kScriptDlgHelpPage);
    platform::SetWindowText(helpPage, HelpPageText().c_str());
    // Both pages cover the same area, so one has to start hidden; this matches the unchecked help
    // box of the fresh state.
    platform::ShowWindow(helpPage, platform::SW_HIDE);
}

// An input that cannot be written to the file runs nothing.
void Execute()
{
    // Mode "w" empties the file, so no tail of a longer earlier script stays behind the new text.
    FILE* file = platform::OpenFile(kScriptFile, "w");
    if (!file) {
        LG("error", "script console: %s not opened for writing; nothing run\n", kScriptFile);
        return;
    }
    char text[kMaxScriptText] = {};
    // The length leaves out the terminating zero, so only the text itself is written.
    const int length = platform::GetWindowText(GetScriptDlgPart(kScriptDlgInput), text, sizeof(text));
    std::fwrite(text, 1, static_cast<size_t>(length), file);
    // Closed before the run, so that the buffered text is in the file when Lua reads it.
    std::fclose(file);
    if (lua_State* state = GetGameSDKState())
        GameSDKDoFile(state, kScriptFile);
}

void ShowHelp(bool show)
{
    platform::ShowWindow(GetScriptDlgPart(kScriptDlgInput), show ? platform::SW_HIDE : platform::SW_SHOW);
    platform::ShowWindow(GetScriptDlgPart(kScriptDlgHelpPage), show ? platform::SW_SHOW : platform::SW_HIDE);
}

void OnCommand(platform::HWND hwnd, int id)
{
    switch (id) {
    case kScriptDlgExecute:
        Execute();
        break;
    case kScriptDlgExit:
        // Hiding keeps the window, its text and its state for the next showing.
        platform::ShowWindow(hwnd, platform::SW_HIDE);
        break;
    case kScriptDlgClear:
        platform::SetWindowText(GetScriptDlgPart(kScriptDlgInput), "");
        break;
    case kScriptDlgHelp:
        ShowHelp(IsScriptDlgHelpChecked());
        break;
    default:
        break;
    }
}

} // namespace

void CreateScriptDlg(platform::HINSTANCE instance, platform::HWND mainWindow)
{
    if (!RegisterClasses())
        return;
    if (g_hScriptDlg)
        platform::DestroyWindow(g_hScriptDlg);
    // Cleared so that a failed creation leaves null and not the destroyed window's handle;
    // OnCreate sets the new one.
    g_hScriptDlg = nullptr;
    const uint32_t style = platform::WS_POPUP | (g_Config.m_bEditor ? platform::WS_VISIBLE : 0);
    const platform::HWND hwnd = platform::CreateWindow(kScriptDlgClass, "脚本调试", style, 0, 0, kScriptDlgWidth,
                                                       kScriptDlgHeight, mainWindow, kDialogId, instance);
    if (!hwnd) {
        LG("error", "script console not made\n");
        return;
    }
    platform::RECT main{};
    platform::GetClientRect(mainWindow, &main);
    // In a client area of 1024 by 768 the corner lands at (724, 468). It is worked out once, here.
    platform::SetWindowPos(hwnd, main.right - kCornerOffset, main.bottom - kCornerOffset, kScriptDlgWidth,
                           kScriptDlgHeight);
}

void ToggleScriptDlg()
{
    // Covers both a console not made yet and a handle whose window is gone.
    if (!platform::IsWindow(g_hScriptDlg))
        return;
    platform::ShowWindow(g_hScriptDlg, platform::IsWindowVisible(g_hScriptDlg) ? platform::SW_HIDE
                                                                               : platform::SW_SHOW);
}

// What the console does not handle itself (its caption text, a close) gets
// the default answers, as a dialog's messages do.
platform::LRESULT ScriptDlgProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam,
                                platform::LPARAM lparam)
{
    if (message == platform::WM_CREATE)
        OnCreate(hwnd);
    else if (message == platform::WM_COMMAND)
        OnCommand(hwnd, platform::LOWORD(wparam));
    else
        return platform::DefWindowProc(hwnd, message, wparam, lparam);
    return 0;
}
