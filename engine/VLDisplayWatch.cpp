#include "engine/VLDisplayWatch.h"

#include "platform/LogSink.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <utility>

namespace Vexlor {
namespace {

XErrorHandler g_otherErrors = nullptr;
// The game's own windows: SDL's drawing window and its frame window.
Window g_ownWindows[2] = {None, None};

bool IsOwnWindow(XID resource)
{
    return resource != None && (resource == g_ownWindows[0] || resource == g_ownWindows[1]);
}

std::function<void()>& Handler()
{
    static std::function<void()> s_handler;
    return s_handler;
}

// The handler's own calls may meet the lost display again; they end at once.
[[noreturn]] void EndAsClosed(const char* why)
{
    static bool s_ending = false;
    platform::LogLine("engine", "%s; the program ends as a closed window ends\n", why);
    if (!s_ending) {
        s_ending = true;
        if (Handler())
            Handler()();
    }
    std::_Exit(EXIT_SUCCESS);
}

int OnDisplayLost(Display*) { EndAsClosed("the window's X connection is lost"); }

int OnXError(Display* display, XErrorEvent* error)
{
    // A stale id of some other window (a tooltip, a drag) is not the game's
    // end; only an error that names the game's own window is.
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && IsOwnWindow(error->resourceid))
        EndAsClosed("the window was destroyed");
    return g_otherErrors ? g_otherErrors(display, error) : 0;
}

} // namespace

void SetWindowLostHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void WatchWindowDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return;
    g_ownWindows[0] = info.info.x11.window;
    g_ownWindows[1] = info.info.x11.wmwindow;
    XSetIOErrorHandler(OnDisplayLost);
    // Other errors go where they went before: SDL's handler.
    const XErrorHandler before = XSetErrorHandler(OnXError);
    if (before != OnXError)
        g_otherErrors = before;
}

} // namespace Vexlor
