#include "app/GameConfig.h"
#include "app/LG.h"
#include "app/StartUp.h"

int main(int, char**)
{
    RunStaticStartUp();
    LG_SetDir("log");
    LG("init", "gix started; configuration loaded\n");
    return 0;
}
