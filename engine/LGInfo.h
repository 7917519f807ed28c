#pragma once
// The log settings the start-up code fills and hands to the engine, which
// keeps them for its own logs and gives them back (VLGameApp::GetLGConfig);
// the application's log facility applies the same record.
#include <cstdint>

struct LGInfo {
    bool bCloseAll;
    bool bEraseMode;
    bool bMsgBox;
    bool bEnableAll;
    char szDir[260];
};
static_assert(sizeof(LGInfo) == 264);
