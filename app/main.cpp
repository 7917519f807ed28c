// The program's entry: the start-up work in its fixed order, the hooks of
// every subsystem the application object drives, then the entry function.
#include "app/CommandLine.h"
#include "app/GameConfig.h"
#include "app/GameModules.h"
#include "app/LG.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "tables/GameTables.h"
#include "tables/ServerGroup.h"
#include "tables/TableBinMode.h"

namespace {

void InstallTableHooks()
{
    g_GameModules.loadRawDataSets = [] { return LoadGameTables(); };
    g_GameModules.releaseRawDataSets = [] { ReleaseGameTables(); };
    g_GameModules.runTableBin = [] { return RunTableBinMode(); };
    g_GameModules.setServerGroup = [](int group) { SetServerGroup(group); };
}

} // namespace

int main(int argc, char** argv)
{
    RunStaticStartUp();
    InstallTableHooks();
    const int code = WinMain(argc, argv);
    // The exit marker is written, never shown: no box may hold up the end.
    LG_EnableMsgBox(false);
    LG("exit", "msgCExitTest\n");
    return code;
}
