#include "tables/TableBinMode.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/MessageBox.h"
#include "tables/CResourceInfoSet.h"
#include "tables/GameTables.h"

#include <cstdio>
#include <memory>

namespace {

// The message-table text that reports the finished conversion.
constexpr int kDoneText = 193;

// The engine's resource table is read once more into a set of its own, as the
// engine reads it for its resource manager when it starts. That set lives
// until the process ends, like the one of the load pass, so the set's
// singleton never points at a deleted set.
void ReloadResourceTable()
{
    static std::unique_ptr<CResourceInfoSet> s_resources;
    auto resources = std::make_unique<CResourceInfoSet>(0, g_Config.m_nMaxResource);
    resources->LoadRawDataInfo(kResourceTable, false);
    s_resources = std::move(resources);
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
