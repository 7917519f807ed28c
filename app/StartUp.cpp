#include "app/StartUp.h"

#include "app/GameConfig.h"

void RunStaticStartUp()
{
    g_Config.Load(GameConfig::kDefaultPath);
}
