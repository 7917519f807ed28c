#include "tables/TableBinMode.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLTableSets.h"
#include "platform/MessageBox.h"
#include "tables/GameTables.h"

#include <cstdio>

namespace {

// The message-table text that reports the finished conversion.
constexpr int kDoneText = 193;

// The engine's resource table is read once more into an engine set of its
// own, as the engine reads it for its resource manager when it starts; a
// bad row of it is named in the engine's log.
void ReloadResourceTable()
{
    Vexlor::VLResourceSet resources(g_Config.m_nMaxResource);
    resources.Load(kResourceTable);
}

// Whoever ran the conversion (by hand or from ./run.sh) learns at once which
// table and row to mend; the log keeps the same lines.
void ReportFailedTables()
{
    for (const GameTableFailure& failure : GameTableFailures()) {
        LG("table", "table_bin: %s; its binary form is left as it was\n", failure.text.c_str());
        std::fprintf(stderr, "gix table_bin: %s; its binary form is left as it was\n", failure.text.c_str());
    }
    const size_t count = GameTableFailures().size();
    LG("table", "table_bin: %zu table(s) not converted\n", count);
    std::fprintf(stderr, "gix table_bin: %zu table(s) not converted; mend what is named above and run it again\n",
                 count);
}

} // namespace

int RunTableBinMode()
{
    g_bBinaryTable = false;
    LG_Enable(true);
    LG_EnableMsgBox(true);
    const bool converted = LoadGameTables();
    // The resource table was read in the pass above; a fault of it is named there.
    ReloadResourceTable();
    if (!converted) {
        ReportFailedTables();
        return kTableBinFailedExitCode;
    }
    platform::MessageBox(g_StringSet.GetString(kDoneText), "Info", platform::MB_OK);
    return 0;
}
