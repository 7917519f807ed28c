#include "engine/VLDisplayWatch.h"

#include "platform/LogSink.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <utility>

namespace Vexlor {
namespace {

XErrorHandler g_otherErrors = nullptr;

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
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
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
    XSetIOErrorHandler(OnDisplayLost);
    // Other errors go where they went before: SDL's handler.
    const XErrorHandler before = XSetErrorHandler(OnXError);
    if (before != OnXError)
        g_otherErrors = before;
}

} // namespace Vexlor
