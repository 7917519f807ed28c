#include "ProbeStart.h"

#include "app/GameModules.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "gui/draw/CGuiFont.h"

#include <string>
#include <unistd.h>

namespace guitest {

int RunProgram(const char* counterPrefix, const std::function<void()>& declare,
               const std::function<void()>& createScene)
{
    RunStaticStartUp();
    GUI::CGuiFont::I().AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    declare();
    g_GameModules.createRenderStates = createScene;
    WinMainOptions options;
    options.counterName = counterPrefix + std::to_string(::getpid());
    char name[] = "gix";
    char start[] = "startgame";
    char* args[] = {name, start};
    return WinMain(2, args, options);
}

} // namespace guitest
