/*
 * Puts mouse events into SDL's queue and runs the program through WinMain with "startgame". The
 * font and the scene hook are set before WinMain, which uses both while it starts and returns only
 * when the program ends.
 */
#include "ProbeProgram.h"

#include "app/GameModules.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "gui/draw/CGuiFont.h"

#include <SDL.h>

#include <string>
#include <unistd.h>

namespace guitest {

void PushMouse(int x, int y, uint8_t type)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    SDL_PushEvent(&event);
}

int RunProgram(const char* counterPrefix, const std::function<void()>& makeScene)
{
    GUI::CGuiFont::I().AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    g_GameModules.createRenderStates = makeScene;
    WinMainOptions options;
    // The process id keeps the counter names of probes that run side by side apart.
    options.counterName = counterPrefix + std::to_string(::getpid());
    char name[] = "gix";
    char start[] = "startgame";
    char* args[] = {name, start};
    return WinMain(2, args, options);
}

} // namespace guitest
