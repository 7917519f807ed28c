#include "tables/TableBinMode.h"

#include "app/GameConfig.h"
#include "app/LG.h"
#include "app/StringSet.h"
#include "platform/MessageBox.h"
#include "tables/GameTables.h"

namespace {

// The message-table text that reports the finished conversion.
constexpr int kDoneText = 193;

} // namespace

int RunTableBinMode()
{
    g_bBinaryTable = false;
    LG_Enable(true);
    LG_EnableMsgBox(true);
    LoadGameTables();
    platform::MessageBox(g_StringSet.GetString(kDoneText), "Info", platform::MB_OK);
    return 0;
}
