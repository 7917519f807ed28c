/*
 * Feeds input to the engine under test and keeps what comes back. The Push functions queue SDL
 * events, DispatchAll empties the platform's message queue into the window procedure, and the
 * procedure saves each message in one list that Messages and MessagesOf read. That list lasts for
 * the whole process and grows until a caller empties it.
 */
#include "EngineTestApp.h"

#include <algorithm>

namespace enginetest {
namespace {

platform::HINSTANCE g_createdInstance = nullptr;

platform::LRESULT TestWndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    Messages().push_back(platform::MSG{hwnd, message, wparam, lparam, 0});
    // The instance is copied out while the message is being handled, because the saved lparam is
    // only a pointer to the creation data.
    if (message == platform::WM_CREATE)
        g_createdInstance = reinterpret_cast<const platform::CREATESTRUCT*>(lparam)->hInstance;
    if (message == platform::WM_DESTROY)
        platform::PostQuitMessage(kQuitCode);
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

// SDL copies the event into its queue, so the callers' local events may end at once.
void Push(SDL_Event& event) { SDL_PushEvent(&event); }

} // namespace

platform::HINSTANCE CreatedInstance() { return g_createdInstance; }

std::vector<platform::MSG>& Messages()
{
    static std::vector<platform::MSG> messages;
    return messages;
}

void RegisterTestClass()
{
    // The initialiser of a static local runs on the first call only, so any number of tests may
    // call this.
    static const bool registered = platform::RegisterClass(
        platform::WindowClass{kClassName, &TestWndProc, platform::CS_DBLCLKS | platform::CS_HREDRAW});
    (void)registered;
}

int DispatchAll()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        // Returns at once, leaving whatever is queued behind the quit message for a later call.
        if (msg.message == platform::WM_QUIT)
            return int(intptr_t(msg.wParam));
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
    return -1;
}

std::vector<platform::MSG> MessagesOf(uint32_t message)
{
    std::vector<platform::MSG> found;
    std::copy_if(Messages().begin(), Messages().end(), std::back_inserter(found),
                 [message](const platform::MSG& m) { return m.message == message; });
    return found;
}

bool TestApp::_Init()
{
    ++initCalls;
    windowExistedAtInit = platform::IsWindow(GetHWND());
    // Searches the whole saved list, so a WM_CREATE kept from an earlier window counts as well.
    wmCreateSeenAtInit = !MessagesOf(platform::WM_CREATE).empty();
    return initResult;
}

void PushKey(SDLKey key, bool down, uint16_t unicode, SDLMod mod)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    Push(event);
}

void PushMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = uint16_t(x);
    event.motion.y = uint16_t(y);
    Push(event);
}

void PushButton(uint8_t button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = uint16_t(x);
    event.button.y = uint16_t(y);
    Push(event);
}

void PushActive(bool gain)
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gain ? 1 : 0;
    // Only the input focus changes; the mouse focus and the minimised state are not part of this
    // event.
    event.active.state = SDL_APPINPUTFOCUS;
    Push(event);
}

void PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

} // namespace enginetest
