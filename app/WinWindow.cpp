/*
 * Feeds the main window's messages to the game object and keeps a child EDIT control subclassed,
 * so that keys reach the game before the field edits with them. WM_CREATE builds the child and
 * swaps in EditWndProc, which passes key messages to WndProc or the game's handler and the rest to
 * the saved procedure. A destroyed window and EndAtLostWindow both end in OnDestroy, which a flag
 * lets run once for each created window.
 */
#include "app/WinWindow.h"

#include "app/CGameApp.h"
#include "app/printpipe/LuaPrintPipe.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CEditWnd.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/CUdpQueryMgr.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "ui/GameUI.h"

namespace {

constexpr int kEditControlId = 1000;
constexpr int kEditCaptionText = 192;
constexpr platform::WPARAM kCloseCommand = 105;
constexpr int kDisconnectReason = 0xfffe;

platform::HWND g_hEdit = nullptr;
platform::WNDPROC g_oldEditProc = nullptr;
bool g_destroyDone = false;

bool IsAltOrF10(platform::WPARAM key) { return key == platform::VK_MENU || key == platform::VK_F10; }

void OnCreate(platform::HWND hwnd, const platform::CREATESTRUCT* create)
{
    // Without this reset, the flag left by an earlier window would make OnDestroy skip the end of
    // this one.
    g_destroyDone = false;
    // The control is WS_VISIBLE but 0 by 0 in size, so it takes messages without covering any of
    // the game's picture.
    g_hEdit = platform::CreateWindow("EDIT", g_StringSet.GetString(kEditCaptionText),
                                     platform::WS_CHILD | platform::WS_VISIBLE, 0, 0, 0, 0, hwnd, kEditControlId,
                                     create ? create->hInstance : nullptr);
    if (!g_hEdit)
        return;
    // The old procedure is kept because EditWndProc ends in it and OnDestroy puts it back.
    g_oldEditProc = platform::SetWindowProc(g_hEdit, EditWndProc);
    GUI::CEditWnd::SetHwnd(g_hEdit);
}

// Runs once however the quit started: the logout is a synchronous request,
// skipped when the network interface is gone already.
void OnDestroy()
{
    if (g_destroyDone)
        return;
    // Set before the logout, so that a second call arriving while the synchronous request runs
    // returns at once.
    g_destroyDone = true;
    if (g_pNetIF)
        CS_Logout();
    CS_Disconnect(kDisconnectReason);
    if (g_hEdit && g_oldEditProc)
        platform::SetWindowProc(g_hEdit, g_oldEditProc);
    platform::PostQuitMessage(0);
    if (g_pGameApp)
        g_pGameApp->SetIsRun(false);
}

} // namespace

platform::HWND GetEditWindow() { return g_hEdit; }

void EndAtLostWindow()
{
    // Does nothing when WM_DESTROY was already handled; then only the game windows remain to be
    // ended.
    OnDestroy();
    if (!ClearGameUI())
        LG("end", "the game windows did not end whole; the options may not be saved\n");
}

bool RegisterWndClass(const char* className)
{
    platform::WindowClass wc;
    wc.name = className;
    wc.proc = WndProc;
    wc.style = platform::CS_HREDRAW | platform::CS_VREDRAW | platform::CS_DBLCLKS;
    return platform::RegisterClass(wc);
}

platform::LRESULT WndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    if (g_pGameApp) {
        // The game's handler sees the message first and its result is dropped here; the query
        // manager may then end the handling by returning true.
        g_pGameApp->MsgProc(hwnd, message, wparam, lparam);
        if (CUdpQueryMgr::Instance().OnMessage(message, wparam, lparam))
            return 0;
    }
    switch (message) {
    case platform::WM_CREATE:
        OnCreate(hwnd, reinterpret_cast<const platform::CREATESTRUCT*>(lparam));
        break;
    case platform::WM_DESTROY:
        OnDestroy();
        break;
    case platform::WM_ACTIVATEAPP:
    case platform::WM_NCACTIVATE:
        // Both messages carry a nonzero wparam for activation and zero for its loss, so one test
        // serves them.
        if (g_pGameApp && g_pGameApp->IsInit())
            g_pGameApp->SetInputActive(platform::LOWORD(wparam) != 0);
        break;
    case platform::WM_SYSKEYUP:
        if (IsAltOrF10(wparam))
            return 0;
        break;
    case platform::WM_COMMAND:
        if (platform::LOWORD(wparam) == kCloseCommand) {
            platform::DestroyWindow(hwnd);
            return 0;
        }
        break;
    case APP_MSG_STEP_FRAME:
        if (g_pGameApp)
            g_pGameApp->StepFrame();
        return 0;
    case APP_MSG_LUA_PRINT:
        // One message is posted per chunk, but the first one handled takes all waiting chunks, so
        // a later one may find none.
        for (const std::string& chunk : TakeLuaPrintText())
            if (g_pGameApp)
                g_pGameApp->SysInfo("lua printf:%s", chunk.c_str());
        return 0;
    case APP_MSG_MUSIC_FINISHED:
        if (g_pGameApp)
            g_pGameApp->PlayBkgMusic(0);
        break;
    default:
        break;
    }
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

// The EDIT child must never swallow the game's keys: the main procedure sees
// them first, then the edit field applies its own editing.
platform::LRESULT EditWndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    switch (message) {
    case platform::WM_GETDLGCODE:
        return platform::DLGC_WANTALLKEYS;
    case platform::WM_KEYDOWN:
        // The handle passed on is the child's, so the main procedure must not take its hwnd for
        // the main window.
        WndProc(hwnd, message, wparam, lparam);
        if (wparam == platform::VK_UP || wparam == platform::VK_DOWN)
            return 0;
        break;
    case platform::WM_CHAR: {
        // A character the console took, or the focused edit box refused (a
        // letter in a digits box, or one its handler swallowed), never
        // reaches the field. The main procedure does nothing more with a
        // character than the game's handler does.
        const bool consoleTook = g_pGameApp && g_pGameApp->MsgProc(hwnd, message, wparam, lparam);
        // TakeRefusedChar stands first so that it is called for each character; the other way
        // round, the short circuit would skip it whenever the console took one.
        if (GUI::CEdit::TakeRefusedChar() || consoleTook)
            return 0;
        break;
    }
    case platform::WM_SYSKEYDOWN:
        WndProc(hwnd, message, wparam, lparam);
        break;
    case platform::WM_SYSKEYUP:
        if (IsAltOrF10(wparam))
            return 0;
        WndProc(hwnd, message, wparam, lparam);
        break;
    default:
        break;
    }
    return platform::CallWindowProc(g_oldEditProc, hwnd, message, wparam, lparam);
}
