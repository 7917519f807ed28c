/*
 * Runs the program for a window probe, from the static start-up to the exit code. The font, the
 * caller's declarations and the scene hook must be in place before WinMain, which returns only
 * when the program ends.
 */
#include "ProbeStart.h"

#include "app/CGameApp.h"
#include "app/GameModules.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "gui/draw/CGuiFont.h"

#include <SDL.h>

#include <cstring>
#include <unistd.h>

namespace guitest {

bool EndWithoutRealWindow(int& result)
{
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    if (std::strcmp(driver, "dummy") != 0)
        return false;
    result = 3;
    g_pGameApp->SetIsRun(false);
    return true;
}

int RunProbe(int argc, char** argv, const char* counterPrefix, std::string& shot, const int& result,
             const std::function<void()>& declare, const std::function<void()>& createScene)
{
    if (argc < 2)
        return 2;
    shot = argv[1];
    RunStaticStartUp();
    GUI::CGuiFont::I().AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    declare();
    g_GameModules.createRenderStates = createScene;
    WinMainOptions options;
    options.counterName = counterPrefix + std::to_string(::getpid());
    char name[] = "gix";
    char start[] = "startgame";
    char* args[] = {name, start};
    // `result` is a reference read after WinMain has returned, so what the scene wrote during the
    // run counts.
    return WinMain(2, args, options) != 0 ? 4 : result;
}

} // namespace guitest
