#include "app/StartUp.h"

#include "base/CrashHandler.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"

void RunStaticStartUp()
{
    g_Config.Load(GameConfig::kDefaultPath);
    // The message table needs the configuration's key, and the earliest error
    // boxes need the message table.
    g_StringSet.Load(StringSet::kBinPath, StringSet::kTxtPath);
    InstallCrashHandler();
}
