#include "app/GameConfig.h"
#include "app/LG.h"
#include "app/StartUp.h"
#include "app/WinMain.h"

int main(int argc, char** argv)
{
    RunStaticStartUp();
    const int code = WinMain(argc, argv);
    // The exit marker is written, never shown: no box may hold up the end.
    LG_EnableMsgBox(false);
    LG("exit", "msgCExitTest\n");
    return code;
}
