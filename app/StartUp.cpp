#include "app/StartUp.h"

#include "base/CrashHandler.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"

void RunStaticStartUp()
{
    // The configuration and the counter of running copies choose the log
    // folder; until then every line waits for it (applying the log settings
    // releases them).
    LG_HoldUntilReleased();
    g_Config.Load(GameConfig::kDefaultPath);
    // The message table needs the configuration's key, and the earliest error
    // boxes need the message table.
    g_StringSet.Load(StringSet::kBinPath, StringSet::kTxtPath);
    InstallCrashHandler();
}
