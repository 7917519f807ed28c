#include "tables/TableBinMode.h"

#include "app/GameConfig.h"
#include "app/LG.h"
#include "tables/GameTables.h"

int RunTableBinMode()
{
    g_bBinaryTable = false;
    LG_Enable(true);
    LG_EnableMsgBox(true);
    LoadGameTables();
    return 0;
}
