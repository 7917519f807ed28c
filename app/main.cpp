// The program's entry: the start-up work in its fixed order, then the entry
// function.
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "base/GameConfig.h"
#include "base/LG.h"

int main(int argc, char** argv)
{
    RunStaticStartUp();
    const int code = WinMain(argc, argv);
    // The tools and the early ends never chose a log folder of their own.
    LG_ReleaseHeld();
    // The exit marker is written, never shown: no box may hold up the end.
    LG_EnableMsgBox(false);
    LG("exit", "msgCExitTest\n");
    return code;
}
